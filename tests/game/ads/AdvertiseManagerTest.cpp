/*
 * Tests the manager that stands between the game and the ad service, mostly against a scripted
 * service that records calls and delivers events on request. The manager waits for the privacy
 * agreement, then starts the service, loads a banner and an interstitial, and reacts to the
 * service's events with retries, hiding or showing. Playing an interstitial returns a task that
 * stays open while the ad does. The usual course of a test is to build the scene, run the start-up
 * frames, set the settings, play or queue events, run a frame and read the call log. The last test
 * uses the simulated network instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/flow/GameManager.hpp"
#include "tests/game/ads/AdsScene.hpp"

namespace {

using ads_test::AdsScene;
using engine::AdEvent;
using Names = std::vector<std::string>;

// Compared as a whole list, so an extra, missing or reordered call fails. The interstitial load at
// the end is there because the ready test before it says no by default.
const Names kStartUp = {"init", "set_metadata", "load_banner", "is_interstitial_ready", "load_interstitial"};

void ExpectStartUpCalls(const engine::ScriptedAdMediation& ads) {
    // Fatal so that the indexed reads below find their entries. It leaves just this helper; the
    // calling test goes on.
    ASSERT_EQ(ads.call_names(), kStartUp);
    EXPECT_EQ(ads.calls()[0].args, "1a2b3c4d5");
    EXPECT_EQ(ads.calls()[1].args, "is_child_directed,true");
    EXPECT_EQ(ads.calls()[2].args, "Banner,Bottom,footer");
    // The start-up must not be spread over several frames, so the calls are compared with the
    // frame of the first.
    for (const auto& c : ads.calls()) EXPECT_EQ(c.frame, ads.calls().front().frame) << c.name;
}

TEST(AdvertiseManager, NothingReachesTheServiceBeforeTheAgreementThenTheWholeStartUpInOneFrame) {
    AdsScene a(/*agreedAtLaunch=*/false);
    engine::LogCapture log;
    // Sixty frames without an agreement give the manager ample time to make a call too early.
    a.s.h.frames(60);
    EXPECT_TRUE(a.ads->calls().empty());
    EXPECT_FALSE(a.bannerAdsView->enabled());

    a.Agree();
    const std::uint64_t agreedIn = a.Frame();
    a.s.h.frames(2);
    ExpectStartUpCalls(*a.ads);
    // The first per-frame test after the press, never later.
    EXPECT_LE(a.ads->calls().front().frame, agreedIn + 1);
    // A second listener on one of these events would handle it twice, for example asking for two
    // loads after one failure.
    EXPECT_EQ(a.ads->banner_loaded.listener_count(), 1u);
    EXPECT_EQ(a.ads->banner_load_failed.listener_count(), 1u);
    EXPECT_EQ(a.ads->interstitial_ready.listener_count(), 1u);
    EXPECT_EQ(a.ads->interstitial_load_failed.listener_count(), 1u);
    EXPECT_EQ(a.ads->interstitial_show_failed.listener_count(), 1u);
    EXPECT_EQ(a.ads->interstitial_closed.listener_count(), 1u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST(AdvertiseManager, AStoredAgreementIsFirstTestedInTheFrameAfterTheStart) {
    AdsScene a;
    a.s.h.frame();  // before-first-frame steps: the wait is made here
    EXPECT_TRUE(a.ads->calls().empty());
    const std::uint64_t startedIn = a.Frame();
    a.s.h.frame();
    ExpectStartUpCalls(*a.ads);
    // The wait begins in the first frame, and even an agreement that is already stored is not
    // looked at until the next one.
    EXPECT_EQ(a.ads->calls().front().frame, startedIn + 1);
}

TEST(AdvertiseManager, AnInterstitialAlreadyReadyAtStartUpIsNotLoadedAgain) {
    AdsScene a;
    // Set before the start-up runs, so the ready test made there says yes and the load is left
    // out.
    a.ads->set_ready(true);
    a.s.h.frames(2);
    EXPECT_EQ(a.ads->count("load_interstitial"), 0);
    EXPECT_EQ(a.ads->count("init"), 1);
}

TEST(AdvertiseManager, DestroyedBeforeTheAgreementItNeverStartsTheService) {
    AdsScene a(/*agreedAtLaunch=*/false);
    engine::LogCapture log;
    a.s.h.frames(3);
    // The manager is still waiting for the agreement at this point. The wait has to end with it,
    // or the later agreement would start the service for a manager that is gone.
    a.s.h.scene().destroy(*a.manager);
    a.s.h.frame();
    a.Agree();
    a.s.h.frames(10);
    EXPECT_TRUE(a.ads->calls().empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);  // a cancellation is not a failure
}

// The load count includes the one from the start-up, so the least it can be is 1.
struct BannerCase {
    const char* what;
    std::vector<AdEvent> events;  // each delivered in a frame of its own
    int loads;                    // banner loads requested in all, the start-up's included
    int hides;
    int displays;
    int counter;
};

TEST(AdvertiseManager, BannerFailuresAreRetriedFiveTimesThenTheBannerIsHidden) {
    const AdEvent F = AdEvent::BannerLoadFailed, L = AdEvent::BannerLoaded;
    // Failures one to five each ask for another load, which makes 1 + 5 = 6. The sixth hides the
    // banner instead, and the seventh hides it again while the counter goes on rising. A
    // successful load displays the banner and sets the counter to zero, so three failures, a load
    // and a failure give 1 + 3 + 1 = 5 loads and a counter of 1.
    const std::vector<BannerCase> cases = {
        {"loaded at once", {L}, 1, 0, 1, 0},
        {"one failure", {F}, 2, 0, 0, 1},
        {"five failures", {F, F, F, F, F}, 6, 0, 0, 5},
        {"six failures", {F, F, F, F, F, F}, 6, 1, 0, 6},
        {"seven failures", {F, F, F, F, F, F, F}, 6, 2, 0, 7},
        {"a late load after giving up", {F, F, F, F, F, F, L}, 6, 1, 1, 0},
        {"three failures, loaded, failed", {F, F, F, L, F}, 5, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdsScene a;
        // The call log is not cleared here, unlike in the interstitial test, which is why the
        // start-up's banner load is counted.
        a.s.h.frames(2);
        for (AdEvent e : c.events) {
            a.ads->queue(e);
            a.s.h.frame();
        }
        EXPECT_EQ(a.ads->count("load_banner"), c.loads);
        EXPECT_EQ(a.ads->count("hide_banner"), c.hides);
        EXPECT_EQ(a.ads->count("display_banner"), c.displays);
        EXPECT_EQ(a.manager->bannerRetryCount, c.counter);
    }
}

// The load count leaves out the start-up, because the test clears the log after it.
struct InterstitialCase {
    const char* what;
    std::vector<AdEvent> events;
    int loads;    // interstitial loads requested after the start-up
    int counter;  // interstitialRetryCount at the end
};

TEST(AdvertiseManager, InterstitialLoadFailuresRetryWithoutLimitShowFailuresFiveTimes) {
    const AdEvent LF = AdEvent::InterstitialLoadFailed, SF = AdEvent::InterstitialShowFailed,
                  R = AdEvent::InterstitialReady, C = AdEvent::InterstitialClosed;
    // Show failures count up and reload while the counter is at most five, so six of them give 5
    // loads and a counter of 6. A ready event sets it to zero, and the next show failure then
    // reloads for the sixth time with the counter at 1. Load failures and closed ads reload
    // without touching the counter.
    const std::vector<InterstitialCase> cases = {
        {"load failures never stop", std::vector<AdEvent>(12, LF), 12, 0},
        {"a show failure reloads", {SF}, 1, 1},
        {"five show failures reload each time", {SF, SF, SF, SF, SF}, 5, 5},
        {"the sixth show failure does not", {SF, SF, SF, SF, SF, SF}, 5, 6},
        {"a ready event starts the count again", {SF, SF, SF, SF, SF, SF, R, SF}, 6, 1},
        {"closed loads the next one", {C, C}, 2, 0},
        {"load failures leave the show count alone", {SF, SF, LF, LF}, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdsScene a;
        a.ads->set_ready(true);  // so a reload through the ready test would be visible as missing
        a.StartService();
        // One event per frame keeps the reactions apart, so that each is handled before the next
        // arrives.
        for (AdEvent e : c.events) {
            a.ads->queue(e);
            a.s.h.frame();
        }
        EXPECT_EQ(a.ads->count("load_interstitial"), c.loads);
        EXPECT_EQ(a.manager->interstitialRetryCount, c.counter);
    }
}

TEST(AdvertiseManager, PauseNoticesArePassedOn) {
    AdsScene a;
    a.StartService();
    a.s.h.engine().notify_pause(true);
    a.s.h.engine().notify_pause(false);
    // Fatal because the two entries are indexed next. The log was cleared after the start-up, so
    // they are the first in it.
    ASSERT_EQ(a.ads->count("on_pause"), 2);
    EXPECT_EQ(a.ads->calls()[0].args, "true");
    EXPECT_EQ(a.ads->calls()[1].args, "false");
}

// The flag and askedReady show how far a call got before it stopped, which the number of shown ads
// alone could not tell.
struct GateCase {
    const char* what;
    bool showAdvertise;
    int completed;
    engine::NetworkReachability reach;
    bool ready;
    bool reward;  // PlayRewardInterstitial in place of PlaySceneInterstitial
    bool shown;
    bool flag;         // IsRewardAdWatched after the call
    bool askedReady;   // the service's ready test was made
};

TEST(AdvertiseManager, AnInterstitialNeedsAdsOnAClearedStageANetworkAndAReadyAd) {
    using R = engine::NetworkReachability;
    const R lan = R::ReachableViaLocalAreaNetwork, carrier = R::ReachableViaCarrierDataNetwork, none = R::NotReachable;
    // The conditions fall into two groups. With ads off, or no stage cleared for a scene ad, the
    // call stops early and the watched flag stays false. Offline or without a ready ad, the player
    // could not have watched one, and the flag becomes true all the same. Offline stops before the
    // service's ready test, hence askedReady is false there. A reward ad skips the stage condition
    // but not the ads switch.
    const std::vector<GateCase> cases = {
        {"all met", true, 1, lan, true, false, true, true, true},
        {"carrier data is enough", true, 3, carrier, true, false, true, true, true},
        {"ads off", false, 1, lan, true, false, false, false, false},
        {"no stage cleared", true, 0, lan, true, false, false, false, false},
        {"offline", true, 1, none, true, false, false, true, false},
        {"not ready", true, 1, lan, false, false, false, true, true},
        {"reward: no stage needed", true, 0, lan, true, true, true, true, true},
        {"reward: ads off", false, 0, lan, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdsScene a;
        a.ads->set_ready(c.ready);
        a.StartService();
        SettingManager::ShowAdvertise.set_value(c.showAdvertise);
        SettingManager::LatestCompleteStageNumber.set_value(c.completed);
        a.SetReachability(c.reach);
        // Neither silent nor full, so an untouched volume can be told from a muted and from a
        // restored one.
        engine::Application::set_audio_volume(0.4f);

        // Runs up to the wait for the ad at once, so the calls can be checked before a frame has
        // passed.
        engine::Task<> play = c.reward ? a.manager->PlayRewardInterstitial() : a.manager->PlaySceneInterstitial();
        EXPECT_EQ(a.ads->count("show_interstitial"), c.shown ? 1 : 0);
        EXPECT_EQ(a.ads->count("is_interstitial_ready") > 0, c.askedReady);
        // Checked before the ad closes, because closing it loads the next one.
        EXPECT_EQ(a.ads->count("load_interstitial"), 0);  // no load is asked for here
        if (c.shown) {
            EXPECT_FALSE(play.done());
            EXPECT_EQ(engine::Application::audio_volume(), 0.0f);
            EXPECT_TRUE(a.manager->isInterstitialPlaying);
            a.ads->queue(AdEvent::InterstitialClosed);
            a.s.h.frame();
        }
        EXPECT_TRUE(play.done());
        EXPECT_FALSE(play.faulted());
        // After an ad the volume goes to full, not back to the 0.4 it had before. A call that
        // showed nothing must leave it alone.
        EXPECT_EQ(engine::Application::audio_volume(), c.shown ? 1.0f : 0.4f);
        EXPECT_EQ(a.manager->IsRewardAdWatched(), c.flag);
    }
}

TEST(AdvertiseManager, EnteringTheGameClearsTheWatchedFlag) {
    AdsScene a;
    engine::LogCapture log;  // the flow itself stops at once for want of a stage manager
    // Has to exist before the start-up, since that is when the manager looks for it.
    auto& flow = a.s.h.object("GameManager");
    flow.add_component<GameManager>();
    a.StartService();  // the ads manager hooks the in-game action of the one found then
    SettingManager::LatestCompleteStageNumber.set_value(1);
    engine::Task<> play = a.manager->PlaySceneInterstitial();  // none ready: the flag is set
    ASSERT_TRUE(play.done());
    ASSERT_TRUE(a.manager->IsRewardAdWatched());
    // Raises the in-game action directly, as the flow does not get that far here. The flag was
    // true just before, so the change comes from this call.
    GameManager::Instance()->OnInGameAction.invoke();
    EXPECT_FALSE(a.manager->IsRewardAdWatched());
}

TEST(AdvertiseManager, AnOpenAdKeepsTheCallerWaitingMutedUntilItClosesThenPortraitAndFullVolume) {
    AdsScene a;
    a.ads->set_ready(true);
    a.StartService();
    SettingManager::LatestCompleteStageNumber.set_value(1);
    // Both values differ from what the manager sets when the ad ends, so the checks at the end
    // show that it really set them.
    engine::Application::set_audio_volume(0.5f);
    engine::Application::set_orientation(engine::ScreenOrientation::LandscapeLeft);

    engine::Task<> play = a.manager->PlaySceneInterstitial();
    // There is no time limit on an open ad: after 300 frames the caller still waits, the sound is
    // still off and the flag is not yet set.
    a.s.h.frames(300);
    EXPECT_FALSE(play.done());
    EXPECT_EQ(engine::Application::audio_volume(), 0.0f);
    EXPECT_FALSE(a.manager->IsRewardAdWatched());

    a.ads->queue(AdEvent::InterstitialClosed);
    a.s.h.frame();
    EXPECT_TRUE(play.done());
    EXPECT_EQ(engine::Application::audio_volume(), 1.0f);
    EXPECT_EQ(engine::Application::orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_TRUE(a.manager->IsRewardAdWatched());
    EXPECT_FALSE(a.manager->isInterstitialPlaying);
    EXPECT_EQ(a.ads->count("load_interstitial"), 1);  // the next one, without a ready test
}

TEST(AdvertiseManager, AShowFailureEndsTheWaitRestoresTheVolumeAndReloads) {
    AdsScene a;
    a.ads->set_ready(true);
    a.StartService();
    SettingManager::LatestCompleteStageNumber.set_value(1);
    engine::Task<> play = a.manager->PlaySceneInterstitial();
    // No close event follows a failed show, so the failure itself has to end the wait, or the
    // caller would hang with the sound off.
    a.ads->queue(AdEvent::InterstitialShowFailed);
    a.s.h.frame();
    EXPECT_TRUE(play.done());
    // To the caller this looks like an ordinary end, not an error.
    EXPECT_FALSE(play.faulted());
    EXPECT_EQ(engine::Application::audio_volume(), 1.0f);
    EXPECT_EQ(a.ads->count("load_interstitial"), 1);
    // The reload came through the retry path, which counts the failure; a closed ad would have
    // left this at 0.
    EXPECT_EQ(a.manager->interstitialRetryCount, 1);
}

TEST(AdvertiseManager, DestroyedDuringAnAdTheWaitingCallerIsCancelledAndLaterEventsAreIgnored) {
    AdsScene a;
    a.ads->set_ready(true);
    a.StartService();
    SettingManager::LatestCompleteStageNumber.set_value(1);
    engine::Task<> play = a.manager->PlaySceneInterstitial();
    // Destroyed while the ad is open and the caller waits on it.
    a.s.h.scene().destroy(*a.manager);
    a.s.h.frames(2);
    EXPECT_TRUE(play.done());
    // A cancelled task also counts as done, so this is what tells the cancellation from a normal
    // end.
    EXPECT_TRUE(play.cancelled());
    a.ads->raise(AdEvent::InterstitialClosed);  // the hooks stay: they must not reach a gone manager
    a.ads->raise(AdEvent::BannerLoadFailed);
    // A live manager would have answered the two events with a load each, so zero means that
    // neither reached it.
    EXPECT_EQ(a.ads->count("load_interstitial"), 0);
    EXPECT_EQ(a.ads->count("load_banner"), 0);
}

}  // namespace

namespace {

TEST(AdvertiseManager, WithTheSimulatedNetworkTheAdShowsUntilThePlayerClosesIt) {
    AdsScene a;
    auto simulated = std::make_shared<engine::SimulatedAdMediation>();
    // Replaces the scripted service after the scene is built but before its first frame, so the
    // start-up already meets the simulated one. The scripted log in the scene is of no use from
    // here on.
    engine::AdMediationService::set(simulated);
    a.s.h.frames(4);  // started, banner loaded and shown, interstitial ready
    EXPECT_TRUE(simulated->banner_visible());
    // Fatal, because without a ready ad the play call below would end at once and the rest would
    // be meaningless.
    ASSERT_TRUE(simulated->is_interstitial_ready());
    SettingManager::LatestCompleteStageNumber.set_value(1);

    engine::Task<> play = a.manager->PlaySceneInterstitial();
    // The simulated ad does not close by itself within these frames; it takes the player's click.
    a.s.h.frames(60);
    EXPECT_TRUE(simulated->interstitial_showing());
    EXPECT_FALSE(play.done());
    EXPECT_EQ(engine::Application::audio_volume(), 0.0f);

    a.s.Click({820, 1520});  // the overlay's close button
    a.s.h.frame();
    EXPECT_TRUE(play.done());
    EXPECT_EQ(engine::Application::audio_volume(), 1.0f);
    // One frame after the close is enough for the next interstitial to be requested and to become
    // ready.
    a.s.h.frame();
    EXPECT_TRUE(simulated->is_interstitial_ready());  // the next one was loaded
}

}  // namespace
