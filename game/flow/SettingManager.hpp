/*
 * Keeps one program-wide set of observable settings that code can read, change or subscribe to
 * without an instance. Each starts from its Define constant, and ResetToDefaults writes the same
 * constants back. Nothing here saves or loads a value, so every process starts from the defaults.
 */
#pragma once
#include <cstdint>

#include "engine/reactive/observable.hpp"
#include "game/flow/Define.hpp"

// The app-wide settings as observable values, starting from the constants of Define.
struct SettingManager {
    static inline engine::ObservableValue<std::int32_t> advertisementAreaHeight{Define::AdvertisementAreaHeight};
    static inline engine::ObservableValue<bool> ShowAdvertise{Define::ShowAdvertise};
    static inline engine::ObservableValue<bool> AllStageUnlock{Define::AllStageUnlock};
    // GameManager's loading step does not look here: it reads the tutorial flag from the save
    // data.
    static inline engine::ObservableValue<bool> IsTutorialCompleted{Define::IsTutorialCompleted};
    static inline engine::ObservableValue<std::int32_t> LatestCompleteStageNumber{Define::LatestCompleteStageNumber};
    static inline engine::ObservableValue<std::int32_t> InterstitialLimitStageNumber{
        Define::InterstitialLimitStageNumber};
    static inline engine::ObservableValue<std::int32_t> SelectedStageNumber{Define::SelectedStageNumber};
    static inline engine::ObservableValue<float> DebugStar3Time{Define::DebugStar3Time};
    static inline engine::ObservableValue<float> DebugStar2Time{Define::DebugStar2Time};

    // Back to the defaults, notifying subscribers of what changes (a fresh run in tests).
    static void ResetToDefaults() {
        // The values are written one by one, so a subscriber that runs during an early call still
        // sees the old values of later entries. A new setting needs its own line here, or it keeps
        // its value through a reset.
        advertisementAreaHeight.set_value(Define::AdvertisementAreaHeight);
        ShowAdvertise.set_value(Define::ShowAdvertise);
        AllStageUnlock.set_value(Define::AllStageUnlock);
        IsTutorialCompleted.set_value(Define::IsTutorialCompleted);
        LatestCompleteStageNumber.set_value(Define::LatestCompleteStageNumber);
        InterstitialLimitStageNumber.set_value(Define::InterstitialLimitStageNumber);
        SelectedStageNumber.set_value(Define::SelectedStageNumber);
        DebugStar3Time.set_value(Define::DebugStar3Time);
        DebugStar2Time.set_value(Define::DebugStar2Time);
    }
};
