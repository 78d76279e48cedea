/*
 * Holds compile-time defaults; changing one that SettingManager mirrors moves both its start value
 * and its reset value.
 */
#pragma once
#include <cstdint>

// Constants; the observable settings start from them.
struct Define {
    static constexpr bool ShowAdvertise = true;
    // This and InterstitialAdsCycle have no observable in SettingManager, so they stay fixed at
    // run time.
    static constexpr float SceneFadeTime = 0.22f;
    static constexpr std::int32_t AdvertisementAreaHeight = 100;
    static constexpr bool AllStageUnlock = false;
    static constexpr bool IsTutorialCompleted = false;
    static constexpr std::int32_t InterstitialAdsCycle = 2;
    static constexpr std::int32_t LatestCompleteStageNumber = 0;
    static constexpr std::int32_t InterstitialLimitStageNumber = 1;
    static constexpr std::int32_t SelectedStageNumber = 1;
    static constexpr float DebugStar3Time = 5;
    static constexpr float DebugStar2Time = 10;
};
