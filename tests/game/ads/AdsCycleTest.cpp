/*
 * Tests the counter that decides which button press brings an interstitial. It starts at one and
 * is shared by the AdsCycle objects. A press that finds it at the interval sends the analytics
 * event, sets it back to one and then waits for the ad, if one can be shown; another press raises
 * it, provided enough stages are cleared. The tests press in sequence and compare the counter, the
 * events and the ads shown.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/ads/AdsScene.hpp"

namespace {

using ads_test::AdsScene;

// The three lists must have the same length: the loop runs over counters and uses its index for
// the other two.
struct PressCase {
    const char* what;
    int completed;
    int limit;
    int interval;
    bool showAdvertise;
    bool ready;
    engine::NetworkReachability reach;
    std::vector<int> counters;  // the shared counter after each press
    std::vector<int> events;    // "view_ad_inst" sent so far after each press
    std::vector<int> shows;     // interstitials shown so far after each press
};

// Presses the way the play and next buttons do: the next press waits for the one before.
void Press(AdsScene& a, AdsCycle& cycle) {
    // The task runs at once up to its first wait. It is already done when no ad opens; otherwise
    // it stays open until the service reports the ad closed, which is what the branch below
    // supplies.
    engine::Task<> press = cycle.PlayCyclicInterstitial();
    if (!press.done()) {
        a.ads->queue(engine::AdEvent::InterstitialClosed);
        a.s.h.frame();
    }
    ASSERT_TRUE(press.done());
    a.s.h.frame();
}

TEST(AdsCycle, PressSequences) {
    using R = engine::NetworkReachability;
    const R lan = R::ReachableViaLocalAreaNetwork, none = R::NotReachable;
    // With interval 3 the counter goes 1, 2, 3, and the third press finds it at 3, fires and
    // leaves 1. Events and shows differ because the event depends on the counter alone, while the
    // ad also needs ads switched on, a cleared stage, a network and a ready ad.
    const std::vector<PressCase> cases = {
        {"no stage cleared: nothing counts", 0, 1, 2, true, true, lan, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
        {"a stage cleared: every second press", 1, 1, 2, true, true, lan, {2, 1, 2, 1}, {0, 1, 1, 2}, {0, 1, 1, 2}},
        {"limit above the cleared stages", 2, 3, 2, true, true, lan, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
        {"interval 3", 5, 1, 3, true, true, lan, {2, 3, 1, 2}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"interval 1 fires before any clear", 0, 1, 1, true, true, lan, {1, 1}, {1, 2}, {0, 0}},
        {"ads off: the event still goes", 1, 1, 2, false, true, lan, {2, 1, 2, 1}, {0, 1, 1, 2}, {0, 0, 0, 0}},
        {"not ready: the event still goes", 1, 1, 2, true, false, lan, {2, 1}, {0, 1}, {0, 0}},
        {"offline: the event still goes", 1, 1, 2, true, true, none, {2, 1}, {0, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene per case puts the settings and the shared counter back to their defaults, so
        // the case's values have to be set after it is built.
        AdsScene a;
        a.ads->set_ready(c.ready);
        a.s.h.frames(2);
        SettingManager::LatestCompleteStageNumber.set_value(c.completed);
        SettingManager::InterstitialLimitStageNumber.set_value(c.limit);
        SettingManager::ShowAdvertise.set_value(c.showAdvertise);
        a.SetReachability(c.reach);
        AdsCycle cycle(c.interval);
        for (std::size_t i = 0; i < c.counters.size(); ++i) {
            SCOPED_TRACE("press " + std::to_string(i + 1));
            Press(a, cycle);
            EXPECT_EQ(AdsCycle::PublicCount(), c.counters[i]);
            EXPECT_EQ(a.ViewAdEvents(), c.events[i]);
            EXPECT_EQ(a.ads->count("show_interstitial"), c.shows[i]);
        }
    }
}

TEST(AdsCycle, ThePlayAndNextButtonsShareOneCounter) {
    AdsScene a;
    a.ads->set_ready(true);
    a.s.h.frames(2);
    SettingManager::LatestCompleteStageNumber.set_value(1);
    AdsCycle play(Define::InterstitialAdsCycle), next(Define::InterstitialAdsCycle);
    Press(a, play);
    EXPECT_EQ(AdsCycle::PublicCount(), 2);
    Press(a, next);  // fires though it is the next button's first press
    EXPECT_EQ(AdsCycle::PublicCount(), 1);
    EXPECT_EQ(a.ViewAdEvents(), 1);
    EXPECT_EQ(a.ads->count("show_interstitial"), 1);
}

TEST(AdsCycle, ACounterAtTheIntervalFiresEvenAfterTheLimitIsRaised) {
    AdsScene a;
    a.ads->set_ready(true);
    a.s.h.frames(2);
    SettingManager::LatestCompleteStageNumber.set_value(1);
    AdsCycle cycle(2);
    Press(a, cycle);
    // One cleared stage no longer meets a limit of 5, so this press could not raise the counter.
    // It is already at the interval, though, and that is tested first.
    SettingManager::InterstitialLimitStageNumber.set_value(5);
    Press(a, cycle);
    EXPECT_EQ(AdsCycle::PublicCount(), 1);
    EXPECT_EQ(a.ViewAdEvents(), 1);
    EXPECT_EQ(a.ads->count("show_interstitial"), 1);
}

TEST(AdsCycle, TheEventGoesBeforeTheAdAndAPressDuringTheAdCountsFromOne) {
    AdsScene a;
    a.ads->set_ready(true);
    a.s.h.frames(2);
    SettingManager::LatestCompleteStageNumber.set_value(1);
    AdsCycle cycle(2);
    Press(a, cycle);
    a.ads->clear();
    engine::Task<> firing = cycle.PlayCyclicInterstitial();
    EXPECT_FALSE(firing.done());  // the button waits for the ad
    // Event and reset are both visible while the ad is still open, so they happen before the wait.
    EXPECT_EQ(a.ViewAdEvents(), 1);
    EXPECT_EQ(AdsCycle::PublicCount(), 1);
    // The counter is back at one, so this press just raises it to two and ends without waiting for
    // the open ad.
    engine::Task<> during = cycle.PlayCyclicInterstitial();
    EXPECT_TRUE(during.done());
    EXPECT_EQ(AdsCycle::PublicCount(), 2);
    // Time alone does not end the wait; the close event does.
    a.s.h.frames(30);
    EXPECT_FALSE(firing.done());
    a.ads->queue(engine::AdEvent::InterstitialClosed);
    a.s.h.frame();
    EXPECT_TRUE(firing.done());
}

}  // namespace
