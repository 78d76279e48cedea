#pragma once
// Everything the game does with the ad-mediation service: after the privacy agreement it
// starts the service, keeps a bottom banner loaded and an interstitial preloaded, and shows
// an interstitial on request with the audio muted while it is on screen. Started by itself;
// the interstitial pacing is the only caller of PlaySceneInterstitial.
#include <cstdint>
#include <string_view>

#include "engine/async/task.hpp"
#include "engine/core/cancellation.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "game/GameSettings.hpp"
#include "game/flow/Singleton.hpp"

class AdvertiseManager : public Singleton<AdvertiseManager> {
public:
    static constexpr std::int32_t MaxRetryCount = 5;
    static constexpr std::string_view MediationAppKey = GameSettings::MediationAppKey;
    // The service's metadata key that makes its children's network treat the app as child-directed.
    static constexpr std::string_view ChildDirectedMetadataKey = "is_child_directed";
    static constexpr std::string_view BannerPlacement = "footer";

    // Set with the scene.
    engine::Ref<engine::SceneObject> advertiseDummy;  // kept for the scene; nothing uses it
    engine::Ref<engine::Canvas> bannerAdsView;        // disabled at start-up

    // Shows one interstitial when ads are on, a stage is cleared, the device is online and one
    // is ready; completes when it is over (at once when none is shown).
    engine::Task<> PlaySceneInterstitial();
    // The same without the cleared-stage gate.
    engine::Task<> PlayRewardInterstitial();

    void ShowBanner();
    void HideBanner();
    bool IsRewardAdWatched() const { return _isRewardAdWatched; }

    // Read by tests and the debug panel; written only by this class.
    bool isInterstitialPlaying = false;
    std::int32_t interstitialRetryCount = 0;
    std::int32_t bannerRetryCount = 0;

    void on_start() override;
    void on_application_pause(bool paused) override;

private:
    engine::Task<> StartUp();
    engine::Task<> PlayInterstitial(bool needsClearedStage);
    engine::Task<> CheckTracking();
    void LoadInterstitial();
    bool IsPreparedMovieInterstitial();
    void HookEvents();

    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent();
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent();
    void InterstitialAdShowFailedEvent();
    void InterstitialAdClosedEvent();

    engine::CancellationToken _ct;
    bool _isRewardAdWatched = false;
};
