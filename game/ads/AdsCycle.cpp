#include "game/ads/AdsCycle.hpp"

#include "game/ads/AdvertiseManager.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/flow/SettingManager.hpp"

engine::Task<> AdsCycle::PlayCyclicInterstitial() {
    if (CycleInterval == _publicCount) {
        // Reset before the wait, so a press during the ad counts from 1 again.
        _publicCount = 1;
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendAdInterstitialEvent();
        if (AdvertiseManager* ads = AdvertiseManager::Instance()) co_await ads->PlaySceneInterstitial();
        co_return;
    }
    if (SettingManager::LatestCompleteStageNumber.value() >= SettingManager::InterstitialLimitStageNumber.value())
        ++_publicCount;
}
