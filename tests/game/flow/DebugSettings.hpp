/*
 * Bundles the debug settings so that a test can set, compare and print them together. Assign goes
 * through the setters of DebugOptions while Current reads SettingManager directly, so comparing
 * the two also shows that the setters reach the settings.
 */
#pragma once
// The six debug settings, read and written as one value.
#include <cstdint>
#include <ostream>

#include "game/flow/DebugOptions.hpp"
#include "game/flow/SettingManager.hpp"

namespace flow_test {

// The six settings as SettingManager holds them.
struct Six {
    // The initialisers below and Current() fill the fields by position, so a reordering here must
    // be repeated there.
    bool allStageUnlock;
    bool showAdvertise;
    std::int32_t interstitialLimit;
    std::int32_t selectedStage;
    float star3;
    float star2;
    bool operator==(const Six&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Six& s) {
    return os << "{" << s.allStageUnlock << "," << s.showAdvertise << "," << s.interstitialLimit << ","
              << s.selectedStage << "," << s.star3 << "," << s.star2 << "}";
}
constexpr Six kDefaults{false, true, 1, 1, 5, 10};
// Differs from kDefaults in every field, so a setting that was skipped shows up; 2.5 and 3 are
// exact in binary.
constexpr Six kChanged{true, false, 4, 7, 2.5f, 3};

inline Six Current() {
    return {SettingManager::AllStageUnlock.value(),       SettingManager::ShowAdvertise.value(),
            SettingManager::InterstitialLimitStageNumber.value(), SettingManager::SelectedStageNumber.value(),
            SettingManager::DebugStar3Time.value(),       SettingManager::DebugStar2Time.value()};
}
inline void Assign(DebugOptions& o, const Six& s) {
    o.AllStageUnlock(s.allStageUnlock);
    o.ShowAdvertise(s.showAdvertise);
    o.InterstitialLimitStageNumber(s.interstitialLimit);
    o.SelectedStageNumber(s.selectedStage);
    o.DebugStar3Time(s.star3);
    o.DebugStar2Time(s.star2);
}

}  // namespace flow_test
