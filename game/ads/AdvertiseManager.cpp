/*
 * Runs the ad service from one start-up coroutine and a set of event handlers. Start-up waits for
 * the privacy agreement, then initialises the service, hooks its events and requests the first
 * banner and interstitial. After that the handlers keep things going: they display, retry or
 * preload. A play request mutes the sound, shows the ad and waits on isInterstitialPlaying, which
 * the closed and show-failed handlers clear.
 */
#include "game/ads/AdvertiseManager.hpp"

#include "engine/app/application.hpp"
#include "engine/async/async_system.hpp"
#include "engine/services/ad_mediation.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"

namespace {
engine::AdMediation& ads() { return engine::AdMediationService::get(); }
}  // namespace

void AdvertiseManager::on_start() { engine::launch(StartUp(), this); }

engine::Task<> AdvertiseManager::StartUp() {
    const engine::Ref<AdvertiseManager> self(this);
    if (GameManager* game = GameManager::Instance())
        game->OnInGameAction.add_listener([self] {
            if (AdvertiseManager* m = self.get()) m->_isRewardAdWatched = false;
        });
    // Taken before the first wait, since both the agreement wait and the wait during an ad use it.
    _ct = destroy_token();
    if (engine::Canvas* banner = bannerAdsView.get()) banner->set_enabled(false);

    // Nothing goes to the service before the player has agreed. Tested from the next frame
    // on, even when the agreement was stored at an earlier launch.
    auto agreed = engine::wait_until(
        [] {
            // A popup that does not exist counts as not agreed, so the wait goes on until one is
            // found.
            PrivacyAgreement::Popup* popup = PrivacyAgreement::Popup::Instance();
            return popup && popup->IsAgreed();
        },
        _ct);
    co_await agreed;
    co_await CheckTracking();

    ads().init(MediationAppKey);
    ads().set_metadata(ChildDirectedMetadataKey, "true");
    // Hooked before the first requests, so that no result of theirs arrives without a listener.
    HookEvents();
    ShowBanner();
    LoadInterstitial();
}

void AdvertiseManager::HookEvents() {
    // The hooks outlive nothing: a manager that is gone ignores the service's events.
    const engine::Ref<AdvertiseManager> self(this);
    // Turns a member function into a listener that holds only the weak reference; onError does the
    // same and drops the error argument.
    auto on = [self](void (AdvertiseManager::*handler)()) {
        return [self, handler] {
            if (AdvertiseManager* m = self.get()) (m->*handler)();
        };
    };
    auto onError = [self](void (AdvertiseManager::*handler)()) {
        return [self, handler](const engine::AdError&) {
            if (AdvertiseManager* m = self.get()) (m->*handler)();
        };
    };
    engine::AdMediation& service = ads();
    service.banner_loaded.add_listener(on(&AdvertiseManager::BannerAdLoadedEvent));
    service.banner_load_failed.add_listener(onError(&AdvertiseManager::BannerAdLoadFailedEvent));
    service.interstitial_ready.add_listener(on(&AdvertiseManager::InterstitialAdReadyEvent));
    service.interstitial_load_failed.add_listener(onError(&AdvertiseManager::InterstitialAdLoadFailedEvent));
    service.interstitial_show_failed.add_listener(onError(&AdvertiseManager::InterstitialAdShowFailedEvent));
    service.interstitial_closed.add_listener(on(&AdvertiseManager::InterstitialAdClosedEvent));
}

engine::Task<> AdvertiseManager::CheckTracking() { co_return; }

void AdvertiseManager::ShowBanner() {
    ads().load_banner(engine::BannerSize::Banner, engine::BannerPosition::Bottom, BannerPlacement);
}

void AdvertiseManager::HideBanner() { ads().hide_banner(); }

void AdvertiseManager::LoadInterstitial() {
    if (!ads().is_interstitial_ready()) ads().load_interstitial();
}

bool AdvertiseManager::IsPreparedMovieInterstitial() {
    if (engine::Application::internet_reachability() == engine::NetworkReachability::NotReachable) return false;
    return ads().is_interstitial_ready();
}

engine::Task<> AdvertiseManager::PlaySceneInterstitial() { return PlayInterstitial(true); }
engine::Task<> AdvertiseManager::PlayRewardInterstitial() { return PlayInterstitial(false); }

// The two gates leave the watched flag as it was. An ad that is not ready sets it just as a
// finished one does, and OnInGameAction clears it again.
engine::Task<> AdvertiseManager::PlayInterstitial(bool needsClearedStage) {
    if (!SettingManager::ShowAdvertise.value()) co_return;
    if (needsClearedStage && SettingManager::LatestCompleteStageNumber.value() < 1) co_return;
    if (!IsPreparedMovieInterstitial()) {
        _isRewardAdWatched = true;
        co_return;
    }
    engine::Application::set_audio_volume(0);
    // Set before the show call: if the service reported a failure from inside that call, setting
    // it afterwards would overwrite the handler's false and the wait would not end.
    isInterstitialPlaying = true;
    ads().show_interstitial();

    const engine::Ref<AdvertiseManager> self(this);
    // Ends when a handler clears the flag or when the manager is gone.
    auto playing = engine::wait_while([self] { return self && self->isInterstitialPlaying; }, _ct);
    co_await playing;
    engine::Application::set_audio_volume(1);
    _isRewardAdWatched = true;
}

void AdvertiseManager::on_application_pause(bool paused) { ads().on_pause(paused); }

void AdvertiseManager::BannerAdLoadedEvent() {
    bannerRetryCount = 0;
    // Loading and displaying are separate steps; a loaded banner is not visible until this call.
    ads().display_banner();
}

void AdvertiseManager::BannerAdLoadFailedEvent() {
    // Counts failures since the last successful load: the first five, at counts 0 to 4, request
    // the banner again, and the sixth hides it.
    if (bannerRetryCount >= MaxRetryCount)
        HideBanner();
    else
        ShowBanner();
    ++bannerRetryCount;
}

void AdvertiseManager::InterstitialAdReadyEvent() { interstitialRetryCount = 0; }

void AdvertiseManager::InterstitialAdLoadFailedEvent() { ads().load_interstitial(); }

void AdvertiseManager::InterstitialAdShowFailedEvent() {
    // Releases the wait in PlayInterstitial, so the sound returns although no ad was shown.
    isInterstitialPlaying = false;
    if (interstitialRetryCount < MaxRetryCount) ads().load_interstitial();
    ++interstitialRetryCount;
}

void AdvertiseManager::InterstitialAdClosedEvent() {
    isInterstitialPlaying = false;
    // Preloads the next ad at once, so that a later request can find one ready.
    ads().load_interstitial();
    engine::Application::set_orientation(engine::ScreenOrientation::Portrait);
}
