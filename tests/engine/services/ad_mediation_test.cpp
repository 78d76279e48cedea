/*
 * Checks the simulated ad service, which draws its ads into the scene, and the scripted double
 * that tests can install in its place. The simulated tests share a scene with a full-screen game
 * button, scripted pointer input and a journal of events stamped with the frame they arrived in.
 * Requests are made first, the journal is seen to be still empty, then a frame is run and the
 * answers are compared with that frame's stamp. The closing tests cover the double's queued events
 * and call records, and what the service accessor returns once the double is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/app/screen.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/services/ad_mediation.hpp"
#include "engine/testing/scripted_ad_mediation.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"

namespace {

using engine::AdEvent;
using engine::NetworkReachability;
using engine::SimulatedAdMediation;

// A 900x1600 screen with a full-screen game button under everything, the pointer scripted
// through the real UI event system, and every event of the service written to a journal.
struct SimulatedScene {
    // The listeners capture this, so the object has to stay where it was built. The game button
    // stretches over the whole canvas, which means any click not covered by an ad should raise
    // gameClicks.
    SimulatedScene() {
        engine::screen().set_size(900, 1600);
        input = &engine::input().use_source<engine::ScriptedInput>();
        engine::UiEventSystem::get();
        engine::Application::override_reachability(&reach);
        auto& canvasObject = h.object("GameCanvas");
        canvasObject.add_component<engine::Canvas>();
        canvasObject.add_component<engine::RectTransform>();
        auto& button = h.object("GameButton", &canvasObject.transform());
        button.add_component<engine::RectTransform>().stretch();
        button.add_component<engine::Image>();
        button.add_component<engine::Button>().on_click.add_listener([this] { ++gameClicks; });

        ads = std::make_unique<SimulatedAdMediation>();
        ads->banner_loaded.add_listener([this] { Write("banner_loaded"); });
        ads->banner_load_failed.add_listener([this](const engine::AdError&) { Write("banner_load_failed"); });
        ads->interstitial_ready.add_listener([this] { Write("interstitial_ready"); });
        ads->interstitial_load_failed.add_listener([this](const engine::AdError&) { Write("interstitial_load_failed"); });
        ads->interstitial_show_failed.add_listener([this](const engine::AdError&) { Write("interstitial_show_failed"); });
        ads->interstitial_closed.add_listener([this] { Write("interstitial_closed"); });
        h.frame();
    }
    // The override holds the address of reach, a member, so it has to be cleared before that
    // member goes away.
    ~SimulatedScene() { engine::Application::override_reachability(nullptr); }

    void Write(const std::string& what) { journal.push_back(what + "@" + std::to_string(h.time().frame_count())); }
    // Builds the stamp an event gets if it arrives in the current frame. Comparing it with the
    // journal right after a frame checks the event's name and its timing together.
    std::string At(const std::string& what) { return what + "@" + std::to_string(h.engine().time().frame_count()); }
    void Click(engine::Vector2 p) {
        input->set_mouse_position(p);
        input->click();
        // Runs frames so that the scripted click passes through the UI event system before the
        // caller looks at the result.
        h.frames(2);
    }
    bool Has(std::string_view name) { return h.scene().find(name) != nullptr; }

    engine::testkit::Harness h;
    engine::ScriptedInput* input = nullptr;
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Declared after h, so the service is destroyed while the harness still exists. Tests may also
    // reset it early.
    std::unique_ptr<SimulatedAdMediation> ads;
    std::vector<std::string> journal;
    int gameClicks = 0;
};

TEST(SimulatedAdMediation, LoadsAnswerOnTheNextFrameNeverInsideTheCall) {
    SimulatedScene s;
    s.ads->init("0123abcde");
    s.ads->load_banner(engine::BannerSize::Banner, engine::BannerPosition::Bottom, "footer");
    s.ads->load_interstitial();
    EXPECT_TRUE(s.journal.empty());
    EXPECT_FALSE(s.ads->is_interstitial_ready());
    s.h.frame();
    // The answers come in the order of the requests, both stamped with the one frame that was run.
    EXPECT_EQ(s.journal, (std::vector<std::string>{s.At("banner_loaded"), s.At("interstitial_ready")}));
    EXPECT_TRUE(s.ads->is_interstitial_ready());
}

TEST(SimulatedAdMediation, TheStartIsLoggedWithoutTheAppKey) {
    SimulatedScene s;
    // Opened before init so that it catches the messages init writes. Each captured entry is then
    // searched for the key, not just the start message.
    engine::LogCapture log;
    s.ads->init("0123abcde");
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Ad mediation started"));
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("0123abcde"), std::string::npos) << e.message;
}

TEST(SimulatedAdMediation, LoadsFailBeforeTheStartOrWithoutANetwork) {
    // The first pass has a network but never calls init; the second is started and then loses the
    // network. Both must end in the same two failures.
    for (bool started : {false, true}) {
        SCOPED_TRACE(started);
        SimulatedScene s;
        if (started) {
            s.ads->init("0123abcde");
            s.reach = NetworkReachability::NotReachable;
            engine::Application::override_reachability(&s.reach);
        }
        s.ads->load_banner(engine::BannerSize::Banner, engine::BannerPosition::Bottom, "footer");
        s.ads->load_interstitial();
        s.h.frame();
        EXPECT_EQ(s.journal, (std::vector<std::string>{s.At("banner_load_failed"), s.At("interstitial_load_failed")}));
        // Displaying after a failed load must leave the banner hidden.
        s.ads->display_banner();
        EXPECT_FALSE(s.ads->banner_visible());
    }
}

TEST(SimulatedAdMediation, TheBannerIsAStripOfTheSceneThatHidesAndComesBack) {
    SimulatedScene s;
    s.ads->init("0123abcde");
    s.ads->load_banner(engine::BannerSize::Banner, engine::BannerPosition::Bottom, "footer");
    s.h.frame();
    s.ads->display_banner();
    EXPECT_TRUE(s.ads->banner_visible());
    EXPECT_TRUE(s.Has(SimulatedAdMediation::kBannerObjectName));
    s.ads->hide_banner();
    EXPECT_FALSE(s.ads->banner_visible());
    // The second display needs no new load: hiding keeps the loaded banner.
    s.ads->display_banner();
    EXPECT_TRUE(s.ads->banner_visible());
}

TEST(SimulatedAdMediation, AnInterstitialCoversTheGameUntilItsCloseButtonIsPressed) {
    SimulatedScene s;
    s.ads->init("0123abcde");
    s.ads->load_interstitial();
    s.h.frame();
    // Drops the interstitial_ready entry from loading, so that the checks below see only what
    // showing the ad causes.
    s.journal.clear();
    s.ads->show_interstitial();
    EXPECT_TRUE(s.ads->interstitial_showing());
    EXPECT_FALSE(s.ads->is_interstitial_ready());  // shown once

    s.Click({450, 800});  // on the ad: the game below gets nothing
    // The ad must stay up over these frames with no closed event, so it does not end by itself in
    // that time.
    s.h.frames(30);
    EXPECT_EQ(s.gameClicks, 0);
    EXPECT_TRUE(s.journal.empty());

    // Screen y grows upwards, so on the 900 x 1600 screen this is 80 px in from the right and 80
    // px down from the top.
    s.input->set_mouse_position({820, 1520});  // the close button, top right
    s.input->click();
    s.h.frames(2);
    EXPECT_FALSE(s.ads->interstitial_showing());
    // The closed event may come a frame after the ad disappears. That is why the entry is matched
    // by its prefix and not by an exact frame.
    s.h.frame();
    ASSERT_EQ(s.journal.size(), 1u);
    EXPECT_TRUE(s.journal[0].starts_with("interstitial_closed@"));
    EXPECT_FALSE(s.Has(SimulatedAdMediation::kInterstitialObjectName));

    // The same point as the click that was blocked earlier. Reaching the button now shows that it
    // was the ad that held the first click back, not a missed target.
    s.Click({450, 800});
    EXPECT_EQ(s.gameClicks, 1);
}

TEST(SimulatedAdMediation, ShowingWithoutAReadyAdFailsOnTheNextFrame) {
    SimulatedScene s;
    s.ads->init("0123abcde");
    // No interstitial was loaded, so there is nothing to show. The failure is reported through the
    // event, like a load result, and not inside the call.
    s.ads->show_interstitial();
    EXPECT_TRUE(s.journal.empty());
    EXPECT_FALSE(s.ads->interstitial_showing());
    s.h.frame();
    EXPECT_EQ(s.journal, std::vector<std::string>{s.At("interstitial_show_failed")});
}

TEST(SimulatedAdMediation, WorkPostedByAServiceThatIsGoneIsDropped) {
    SimulatedScene s;
    s.ads->init("0123abcde");
    s.ads->load_interstitial();
    // The load's answer is still waiting for the next frame when the service is destroyed, so
    // running that frame must not reach back into it.
    s.ads.reset();
    s.h.frame();
    EXPECT_TRUE(s.journal.empty());
}

TEST(ScriptedAdMediation, QueuedEventsArriveOnTheNextFrameAndCallsAreStamped) {
    engine::testkit::Harness h;
    engine::AdMediationDouble ads;
    // Constructing the double is enough to make it the service that the global accessor returns.
    EXPECT_EQ(&engine::AdMediationService::get(), ads.ads.get());
    std::vector<std::uint64_t> closedIn;
    ads->interstitial_closed.add_listener([&] { closedIn.push_back(h.time().frame_count()); });
    h.frame();
    ads->queue(AdEvent::InterstitialClosed);
    EXPECT_TRUE(closedIn.empty());
    h.frame();
    EXPECT_EQ(closedIn, std::vector<std::uint64_t>{h.time().frame_count()});

    engine::AdMediationService::get().load_banner(engine::BannerSize::Banner, engine::BannerPosition::Bottom, "footer");
    ads->set_ready(true);
    EXPECT_TRUE(engine::AdMediationService::get().is_interstitial_ready());
    // The two calls are load_banner and the readiness query. set_ready is test control and is not
    // recorded, and requests() leaves the query out as well.
    ASSERT_EQ(ads->calls().size(), 2u);
    EXPECT_EQ(ads->calls()[0].args, "Banner,Bottom,footer");
    EXPECT_EQ(ads->calls()[0].frame, h.time().frame_count());
    EXPECT_EQ(ads->requests(), std::vector<std::string>{"load_banner"});
}

TEST(AdMediationService, ResetPutsASimulatedNetworkBack) {
    { engine::AdMediationDouble ads; }
    // The cast gives null for any other kind of service, so this checks the type that came back
    // after the double's scope ended.
    EXPECT_NE(dynamic_cast<SimulatedAdMediation*>(&engine::AdMediationService::get()), nullptr);
}

}  // namespace
