#pragma once
// The ads manager in a scene with the real consent popup, the analytics manager and a
// scripted ad service; the device starts online at full volume in portrait.
#include <filesystem>
#include <memory>

#include "engine/app/application.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/testing/scripted_ad_mediation.hpp"
#include "engine/storage/preference_store.hpp"
#include "game/ads/AdsCycle.hpp"
#include "game/ads/AdvertiseManager.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "tests/game/consent/PopupScene.hpp"

namespace ads_test {

class AdsScene {
public:
    explicit AdsScene(bool agreedAtLaunch = true) {
        SettingManager::ResetToDefaults();
        AdsCycle::ResetPublicCount();
        SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Application::set_audio_volume(1);
        engine::Application::set_orientation(engine::ScreenOrientation::Portrait);
        const std::filesystem::path file = s.data / "preferences.json";
        if (agreedAtLaunch) {
            engine::PreferenceStore before(file);
            before.set_int("PrivacyAgreement", 1);
            (void)before.save();
        }
        engine::PreferenceStore::instance().open(file);
        s.Build();

        auto& managers = s.h.object("Managers");
        auto& bannerView = s.h.object("BannerAdsView");
        bannerAdsView = &bannerView.add_component<engine::Canvas>();
        manager = &managers.add_component_with<AdvertiseManager>(
            [&](AdvertiseManager& m) { m.bannerAdsView = bannerAdsView; });
        analytics = &managers.add_component<AnalyticsManager>();
    }
    ~AdsScene() {
        engine::Application::override_reachability(nullptr);
        engine::Application::set_audio_volume(1);
        engine::Application::set_orientation(engine::ScreenOrientation::Portrait);
        SettingManager::ResetToDefaults();
        AdsCycle::ResetPublicCount();
    }

    void SetReachability(engine::NetworkReachability r) {
        reachability = r;
        engine::Application::override_reachability(&reachability);
    }

    // Agrees through the dialog as the player does.
    void Agree() {
        s.popup->ShowIfNeeded();
        s.h.frames(6);
        s.Click(consent_test::PopupScene::ButtonPoint());
    }

    // Agreed at launch and past the start-up; the call log starts empty.
    void StartService() {
        s.h.frames(2);
        ads->clear();
    }

    std::uint64_t Frame() { return s.h.time().frame_count(); }
    int ViewAdEvents() const {
        int n = 0;
        for (const auto& e : doubles.analytics->events()) n += e.name == "view_ad_inst";
        return n;
    }

    // Destroyed last: the services outlive the scene that hooks them.
    engine::ServiceDoubles doubles;
    engine::AdMediationDouble ads;
    engine::NetworkReachability reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    consent_test::PopupScene s;
    engine::Canvas* bannerAdsView = nullptr;
    AdvertiseManager* manager = nullptr;
    AnalyticsManager* analytics = nullptr;
};

}  // namespace ads_test
