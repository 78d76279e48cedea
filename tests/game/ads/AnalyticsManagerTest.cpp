/*
 * Sends analytics events through the manager and checks what reaches a double of the service, in
 * which frame, and what is logged. A send writes its log line at once; the event goes out within
 * the call if the service exists, and otherwise waits up to one second of game time for it to
 * appear. Sends that overlap share that time-out. The clock moves by fixed steps, so delivery is
 * checked by frame number, and the count of pending coroutines shows that no wait is left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/async_system.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/testing/harness.hpp"
#include "game/ads/AnalyticsManager.hpp"

using engine::EventParams;

namespace {

// A step of 1/8 s is exact in binary, so 1 s is exactly eight frames.
constexpr float kDt = 0.125f;

// One engine with an analytics manager and doubles of the services.
struct AnalyticsRig {
    AnalyticsRig() { manager = &h.object("AnalyticsManager").add_component<AnalyticsManager>(); }

    // "name@frame" of every delivered event.
    std::vector<std::string> Delivered() const {
        std::vector<std::string> out;
        for (const auto& e : services.analytics->events()) out.push_back(e.name + "@" + std::to_string(e.frame));
        return out;
    }
    std::size_t PendingWaits() { return engine::AsyncSystem::get().pending(); }
    // Takes an absolute frame number, not a count of frames to add, and does nothing once that
    // frame has been reached.
    void RunUntilFrame(std::uint64_t frame) {
        while (h.time().frame_count() < frame) h.frame();
    }

    engine::ServiceDoubles services;  // outlives the engine
    // Also declared before the harness, so it is in place while the engine starts and is still
    // there while it is torn down.
    engine::LogCapture log;
    engine::testkit::Harness h{kDt};
    AnalyticsManager* manager = nullptr;
};

// The rig is a separate base so that table tests can build a new one per case, with the clock back
// at frame 0 and no wait carried over.
class AnalyticsFixture : public ::testing::Test, protected AnalyticsRig {};

struct PayloadCase {
    const char* what;
    std::function<void(AnalyticsManager&)> send;
    std::string name;
    // Empty means the event is sent with no parameter map at all, which is told apart from a map
    // without entries.
    std::optional<EventParams> params;
    std::string logLine;
};

TEST_F(AnalyticsFixture, EachEventCarriesItsExactNameValuesAndLogLineAndIsDeliveredWithinTheCall) {
    const std::vector<PayloadCase> cases = {
        {"game start", [](AnalyticsManager& m) { m.SendStageNumberEvent(12); }, "game_start",
         EventParams{{"stage", "12"}}, "Start STAGE 12"},
        {"first stage", [](AnalyticsManager& m) { m.SendStageNumberEvent(1); }, "game_start",
         EventParams{{"stage", "1"}}, "Start STAGE 1"},
        {"score, stage first then score", [](AnalyticsManager& m) { m.SendGetScoreEvent(3, 2); }, "get_score",
         EventParams{{"stage", "3"}, {"score", "2"}}, "Finish STAGE 3, Score: 2"},
        {"plain decimal, minus only when negative", [](AnalyticsManager& m) { m.SendGetScoreEvent(40, -1); },
         "get_score", EventParams{{"stage", "40"}, {"score", "-1"}}, "Finish STAGE 40, Score: -1"},
        {"interstitial: no map at all", [](AnalyticsManager& m) { m.SendAdInterstitialEvent(); }, "view_ad_inst",
         std::nullopt, "インステ広告表示"},
    };
    // Moves the clock off frame 0, so that the frame number 3 recorded with an event is a real
    // reading and not a default.
    h.frames(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services.analytics->clear();
        log.clear();
        c.send(*manager);
        ASSERT_EQ(services.analytics->events().size(), 1u);
        const auto& e = services.analytics->events().front();
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.params.has_value(), c.params.has_value());
        // Reading an empty optional is undefined, so the maps are compared only if both exist; a
        // mismatch in presence has already been reported above.
        if (c.params && e.params) {
            EXPECT_EQ(*e.params, *c.params);
        }
        EXPECT_EQ(e.frame, 3u);  // during the call, before another frame
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Info);
        EXPECT_EQ(log.entries()[0].message, c.logLine);
    }
    EXPECT_EQ(PendingWaits(), 0u);
}

TEST_F(AnalyticsFixture, AnEventWaitsForAServiceThatAppearsAtFourTenthsOfASecondAndGoesOutInThatFrame) {
    engine::testkit::Harness& clock = h;
    clock.set_dt(0.1f);
    services.analytics->set_exists_from(0.4f);
    manager->SendStageNumberEvent(5);
    EXPECT_TRUE(services.analytics->events().empty());
    for (int i = 0; i < 20 && services.analytics->events().empty(); ++i) {
        // The loop ends with the delivery, so on entry to each round the service must still be
        // absent. If it were present here, an earlier frame would have passed without sending the
        // event.
        const bool presentBefore = services.analytics->instance_exists();
        ASSERT_FALSE(presentBefore);
        clock.frame();
        // Steps of 0.1 are not exact in binary, so the branch follows the clock's own time instead
        // of a frame number that rounding could shift by one.
        if (clock.time().time() >= 0.4f) {
            // The first frame in which the service exists delivers the event.
            ASSERT_EQ(services.analytics->events().size(), 1u);
            EXPECT_EQ(services.analytics->events()[0].frame, clock.time().frame_count());
        } else {
            EXPECT_TRUE(services.analytics->events().empty());
        }
    }
    ASSERT_EQ(services.analytics->events().size(), 1u);
    EXPECT_EQ(*services.analytics->events()[0].params, (EventParams{{"stage", "5"}}));
    EXPECT_EQ(PendingWaits(), 0u);
    // Many more frames with the service present show that the event is not sent a second time.
    h.frames(20);
    EXPECT_EQ(services.analytics->events().size(), 1u);
}

struct WaitCase {
    const char* what;
    bool sendInUpdate;           // from a component's update in frame 1, else between frames at frame 0
    std::optional<float> appearsAt;  // scaled time the service first exists
    std::vector<std::string> delivered;
};

// Sends in its update of frame 1, as a button handler would.
struct SendsInUpdate : engine::Component {
    AnalyticsManager* manager = nullptr;
    void on_update() override {
        if (engine::time().frame_count() == 1) manager->SendAdInterstitialEvent();
    }
};

TEST(AnalyticsManager, AWaitingEventIsDroppedOnceOneSecondOfGameTimeHasPassed) {
    // A send at frame 0 runs out at 1 s, frame 8: a service appearing at 0.875 s is met in frame
    // 7, while one appearing at 1 s is too late, because the time-out wins the tie. A send during
    // frame 1, at 0.125 s, runs out at 1.125 s, so frame 8 still delivers.
    const std::vector<WaitCase> cases = {
        {"appears in the last frame of the second", false, 0.875f, {"view_ad_inst@7"}},
        {"appears just as the second runs out", false, 1.0f, {}},
        {"never appears", false, std::nullopt, {}},
        // The second counts from the frame after the send, however early in its frame it is made.
        {"sent during a frame, appears in the last frame of its second", true, 1.0f, {"view_ad_inst@8"}},
        {"sent during a frame, appears as its second runs out", true, 1.125f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnalyticsRig rig;
        auto& m = *rig.manager;
        auto& fresh = rig.services;
        auto& run = rig.h;
        if (c.appearsAt) fresh.analytics->set_exists_from(*c.appearsAt);
        else fresh.analytics->set_exists(false);
        // The manager is set after the component is added but before any frame runs, so the update
        // in frame 1 finds it.
        if (c.sendInUpdate) run.object("Caller").add_component<SendsInUpdate>().manager = &m;
        else m.SendAdInterstitialEvent();
        run.frames(16);
        fresh.analytics->set_exists(true);  // too late for a dropped event
        run.frames(2);
        EXPECT_EQ(rig.Delivered(), c.delivered);
        EXPECT_EQ(rig.PendingWaits(), 0u);
    }
}

TEST_F(AnalyticsFixture, TheNextSendAfterATimeOutWaitsAFreshSecond) {
    services.analytics->set_exists(false);
    manager->SendStageNumberEvent(1);
    RunUntilFrame(8);  // dropped here
    EXPECT_EQ(PendingWaits(), 0u);
    RunUntilFrame(12);
    // This wait ends at 2.5 s, frame 20, and the service appears one frame earlier. A deadline
    // left over from the first send would have dropped the event; the stage number 2 shows which
    // send arrived.
    manager->SendStageNumberEvent(2);  // at 1.5 s
    services.analytics->set_exists_from(2.375f);  // 0.875 s later
    RunUntilFrame(24);
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"game_start@19"}));
    EXPECT_EQ(*services.analytics->events()[0].params, (EventParams{{"stage", "2"}}));
}

TEST_F(AnalyticsFixture, TheWaitStandsStillWhileTheTimeScaleIsZero) {
    services.analytics->set_exists(false);
    h.time().set_time_scale(0);
    manager->SendGetScoreEvent(7, 3);
    // A hundred frames pass but no game time, so the second never runs out. The service is still
    // looked for in every frame, and the event leaves in frame 101 with the time scale at zero.
    h.frames(100);
    EXPECT_EQ(PendingWaits(), 1u);
    services.analytics->set_exists(true);
    h.frame();
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"get_score@101"}));
}

struct OverlapCase {
    const char* what;
    std::optional<float> appearsAt;
    std::vector<std::string> delivered;
};

// The second send, six frames in, moves the deadline from frame 8 to frame 14. A service appearing
// at 1.25 s, frame 10, therefore gets both events, in the order they were sent, and one appearing
// at 1.75 s gets neither.
TEST(AnalyticsManager, OverlappingSendsShareOneTimeOutThatRestartsWithTheLatest) {
    // First send at 0 s, second at 0.75 s: both wait until 1.75 s.
    const std::vector<OverlapCase> cases = {
        {"service after the first send's own second", 1.25f, {"game_start@10", "get_score@10"}},
        {"service in the last frame of the shared wait", 1.625f, {"game_start@13", "get_score@13"}},
        {"service as the shared time-out fires", 1.75f, {}},
        {"service never", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnalyticsRig rig;
        auto& m = *rig.manager;
        auto& fresh = rig.services;
        auto& run = rig.h;
        if (c.appearsAt) fresh.analytics->set_exists_from(*c.appearsAt);
        else fresh.analytics->set_exists(false);
        m.SendStageNumberEvent(4);
        run.frames(6);
        m.SendGetScoreEvent(4, 1);
        run.frames(20);
        EXPECT_EQ(rig.Delivered(), c.delivered);
        EXPECT_EQ(rig.PendingWaits(), 0u);
    }
}

TEST_F(AnalyticsFixture, AFailingSendEndsSilentlyWhetherItWaitedOrNot) {
    services.analytics->set_throw_on_send(true);
    EXPECT_NO_THROW(manager->SendStageNumberEvent(3));
    EXPECT_EQ(services.analytics->failed_sends(), 1);

    // The service is now absent until frame 4, so the next send fails inside a resumed wait and no
    // longer within the call. The frames below have to get through that exception too.
    services.analytics->set_exists_from(0.5f);
    EXPECT_NO_THROW(manager->SendAdInterstitialEvent());
    h.frames(10);
    EXPECT_EQ(services.analytics->failed_sends(), 2);
    EXPECT_TRUE(services.analytics->events().empty());
    EXPECT_EQ(PendingWaits(), 0u);
    // Only the two information lines: the failures themselves leave no trace.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.count(engine::LogLevel::Info), 2u);
    EXPECT_EQ(log.entries()[0].message, "Start STAGE 3");
    EXPECT_EQ(log.entries()[1].message, "インステ広告表示");
}

TEST_F(AnalyticsFixture, TheLogLineIsWrittenEvenWhenTheEventIsLaterDropped) {
    services.analytics->set_exists(false);
    manager->SendStageNumberEvent(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Start STAGE 1"));
    // Twelve frames are 1.5 s, past the time-out; dropping the event adds no log line of its own.
    h.frames(12);
    EXPECT_TRUE(services.analytics->events().empty());
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(AnalyticsFixture, AWaitingSendEndsQuietlyWhenTheManagerIsDestroyed) {
    services.analytics->set_exists(false);
    manager->SendStageNumberEvent(9);
    // Two frames are 0.25 s, so the wait is still under way when its manager is destroyed.
    h.frames(2);
    h.scene().destroy(manager->object());
    h.frames(2);  // the wait notices the manager is gone
    // The service appears within the original second, so a wait that had outlived its manager
    // would send now and show up in the events.
    services.analytics->set_exists(true);
    h.frames(12);
    EXPECT_TRUE(services.analytics->events().empty());
    EXPECT_EQ(PendingWaits(), 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

}  // namespace
