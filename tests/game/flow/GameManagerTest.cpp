#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/async/async_system.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/GameManager.hpp"
#include "tests/game/flow/FlowScene.hpp"

using flow_test::FlowScene;
using flow_test::StoredState;
using Tutorial = StoredState::Tutorial;

namespace {

struct LaunchCase {
    const char* what;
    StoredState stored;
    bool entersStage;  // the loading step opens the current stage (else the title)
};

// What one launch did, frame by frame, until it settled.
struct LaunchTrace {
    std::optional<std::uint64_t> popupShown;
    std::optional<std::uint64_t> leftLoading;  // the first frame with another status
    std::optional<std::uint64_t> panelFadeStart, panelFadeEnd;
    std::vector<std::string> events;  // "name{values}@frame"
};

std::string EventText(const engine::FakeAnalytics::Event& e) {
    std::string s = e.name + "{";
    if (e.params)
        for (const auto& [k, v] : *e.params) s += k + ":" + v + ";";
    return s + "}@" + std::to_string(e.frame);
}

// Runs a launch for 40 frames; without a stored agreement it presses the agree button
// with the mouse once the dialog stands: down in frame 10, up and click in frame 11.
LaunchTrace RunLaunch(FlowScene& s) {
    LaunchTrace t;
    float lastAlpha = s.titlePanel->alpha;
    bool pressed = false;
    while (s.Frame() < 40) {
        if (!pressed && s.PopupShown() && s.Frame() >= 9) {
            s.input->set_mouse_position(FlowScene::AgreeButtonPoint());
            s.input->click();
            pressed = true;
        }
        s.h.frame();
        const std::uint64_t f = s.Frame();
        if (!t.popupShown && s.PopupShown()) t.popupShown = f;
        if (!t.leftLoading && s.game->Get() != GameStatus::Loading) t.leftLoading = f;
        const float a = s.titlePanel->alpha;
        if (!t.panelFadeStart && a != lastAlpha) t.panelFadeStart = f;
        if (t.panelFadeStart && !t.panelFadeEnd && a == 0.0f) t.panelFadeEnd = f;
        lastAlpha = a;
    }
    for (const auto& e : s.services.analytics->events()) t.events.push_back(EventText(e));
    return t;
}

TEST(GameManagerLaunch, TheConsentWaitAndTheLoadingStepDecideWhereEachLaunchBegins) {
    const std::vector<LaunchCase> cases = {
        {"agreed, tutorial key absent", {true, Tutorial::Absent}, true},
        {"agreed, tutorial stored false", {true, Tutorial::False}, true},
        {"agreed, tutorial stored true", {true, Tutorial::True}, false},
        {"first launch: no agreement, no key", {false, Tutorial::Absent}, true},
        {"no agreement, tutorial stored false", {false, Tutorial::False}, true},
        {"no agreement, tutorial stored true", {false, Tutorial::True}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::TemporaryDataFolder data;
        flow_test::Store(c.stored);
        FlowScene s;
        s.moveOnFromInitialize = false;
        s.Build();
        const LaunchTrace t = RunLaunch(s);

        // The popup shows in the first frame unless the agreement is stored.
        if (c.stored.agreed) {
            EXPECT_FALSE(t.popupShown);
        } else {
            EXPECT_EQ(t.popupShown, 1u);
        }
        // The loading step runs when the consent wait ends: with the agreement stored still
        // only in the next frame; else in the frame of the click (mouse up in frame 11).
        const std::uint64_t L = c.stored.agreed ? 2u : 11u;

        const auto actions = [&] {
            std::vector<std::string> out;
            for (const auto& l : s.journal.lines)
                if (l.rfind("start:", 0) != 0) out.push_back(l);
            return out;
        }();
        if (c.entersStage) {
            // "game_start" for stage 1 at once, then the 0.2 s fade (13 steps of 1/64 s), then
            // stage 1 opens and the Initialize handlers run in that same pass.
            EXPECT_EQ(t.events, std::vector<std::string>{"game_start{stage:1;}@" + std::to_string(L)});
            EXPECT_EQ(t.panelFadeStart, L);
            EXPECT_EQ(t.panelFadeEnd, L + 12);
            EXPECT_EQ(t.leftLoading, L + 12);
            EXPECT_EQ(actions, std::vector<std::string>{"Initialize@" + std::to_string(L + 12)});
            EXPECT_EQ(s.game->Get(), GameStatus::Initialize);
            EXPECT_EQ(s.ActiveStages(), (std::vector<bool>{true, false, false}));
        } else {
            // Title at once, in the same pass; no event, no fade, no stage opened.
            EXPECT_TRUE(t.events.empty());
            EXPECT_FALSE(t.panelFadeStart);
            EXPECT_EQ(t.leftLoading, L);
            EXPECT_EQ(s.titlePanel->alpha, 1.0f);
            EXPECT_EQ(actions, std::vector<std::string>{"Title@" + std::to_string(L)});
            EXPECT_EQ(s.game->Get(), GameStatus::Title);
            EXPECT_EQ(s.ActiveStages(), (std::vector<bool>{false, false, false}));
        }

        // No state action before every component has started, the one made during the
        // first frame's updates included.
        const auto& lines = s.journal.lines;
        const auto firstAction =
            std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("start:", 0) != 0; });
        ASSERT_NE(firstAction, lines.end());
        EXPECT_TRUE(std::none_of(firstAction, lines.end(),
                                 [](const std::string& l) { return l.rfind("start:", 0) == 0; }));
        EXPECT_EQ(s.journal.Starting("start:LateComponent"), std::vector<std::string>{"start:LateComponent@2"});
        EXPECT_EQ(s.journal.Starting("start:").size(), 7u);
    }
}

TEST(GameManagerLaunch, StoredProgressWithoutTheTutorialKeyOpensTheFirstUncompletedStage) {
    engine::TemporaryDataFolder data;
    flow_test::Store({true, Tutorial::Absent});
    engine::SaveData::instance()
        .batch()
        .save("_completeLatestStageNumber", 2)
        .save("stageSaves", std::vector<StageSaveData>{{1, true, 4}, {2, true, 9}, {3, false, 3600}})
        .commit();
    FlowScene s(5);
    s.Build();
    s.h.frames(20);
    ASSERT_EQ(s.services.analytics->events().size(), 1u);
    EXPECT_EQ(EventText(s.services.analytics->events()[0]), "game_start{stage:3;}@2");
    EXPECT_EQ(s.ActiveStages(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(s.stageNumberLabel->text, "3");
    EXPECT_EQ(s.game->Get(), GameStatus::Initialize);
}

TEST(GameManagerLaunch, AskingForTheEngineSettingsAtStart) {
    engine::TemporaryDataFolder data;
    flow_test::Store({true, Tutorial::True});
    engine::Application::set_target_frame_rate(30);
    FlowScene s;
    engine::input().set_multi_touch_enabled(true);
    s.Build();
    EXPECT_EQ(s.game->Get(), GameStatus::Loading);
    s.h.frame();
    EXPECT_EQ(engine::Application::target_frame_rate(), 60);
    EXPECT_FALSE(engine::input().multi_touch_enabled());
    EXPECT_EQ(s.game->Get(), GameStatus::Loading);
    ASSERT_TRUE(s.game->OnLoadingFunc);
}

// ---------------------------------------------------------------- the state loop

// A GameManager that has reached Title (agreement and tutorial stored), with a recorder
// of its state actions, driven by MoveTo between frames.
class StateLoop : public ::testing::Test {
protected:
    void SetUp() override {
        flow_test::Store({true, Tutorial::True});
        h.scene().begin_load();
        game = &h.object("GameManager").add_component<GameManager>();
        h.object("Popup").add_component<PrivacyAgreement::Popup>();
        recorder = &h.object("Recorder").add_component_with<flow_test::StateRecorder>(
            [this](flow_test::StateRecorder& r) { r.journal = &journal; });
        h.scene().end_load();
        h.frames(2);
        ASSERT_EQ(journal.lines, std::vector<std::string>{"Title@2"});
        journal.lines.clear();
    }
    // Journal lines with frames counted from `base`.
    std::vector<std::string> Since(std::uint64_t base) const {
        std::vector<std::string> out;
        for (const auto& l : journal.lines) {
            const auto at = l.find('@');
            out.push_back(l.substr(0, at + 1) + "+" + std::to_string(std::stoull(l.substr(at + 1)) - base));
        }
        return out;
    }
    void Move(GameStatus s) { game->MoveTo(s); }

    engine::TemporaryDataFolder data;
    engine::LogCapture log;
    engine::testkit::Harness h{flow_test::kDt};
    flow_test::Journal journal;
    GameManager* game = nullptr;
    flow_test::StateRecorder* recorder = nullptr;
};

struct LoopCase {
    const char* what;
    std::function<void(GameManager&, engine::testkit::Harness&, flow_test::StateRecorder&)> script;
    std::vector<std::string> expected;  // relative to the frame before the script
};

TEST_F(StateLoop, EachEntryRunsItsHandlersOnceInTheFirstPassThatSeesIt) {
    using GS = GameStatus;
    const std::vector<LoopCase> cases = {
        {"forward: Title to InGame passes Initialize over in the same pass",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] flow_test::StateRecorder& r) {
             g.MoveTo(GS::InGame);
             h.frames(3);
         },
         {"InGame@+1"}},
        {"backward: InGame to Initialize (restart) passes Result and Title over",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] flow_test::StateRecorder& r) {
             g.MoveTo(GS::InGame);
             h.frame();
             g.MoveTo(GS::Initialize);
             h.frames(2);
         },
         {"InGame@+1", "Initialize@+2"}},
        {"a handler that moves on at once: the next state a frame later",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] flow_test::StateRecorder& r) {
             r.moveOnFromInitialize = true;
             g.MoveTo(GS::Initialize);
             h.frames(3);
         },
         {"Initialize@+1", "InGame@+2"}},
        {"the same state again runs nothing",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] flow_test::StateRecorder& r) {
             g.MoveTo(GS::Title);
             h.frames(3);
         },
         {}},
        {"a change and a change back within one frame is not seen",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] flow_test::StateRecorder& r) {
             g.MoveTo(GS::Result);
             g.MoveTo(GS::Title);
             h.frames(3);
         },
         {}},
        {"the whole road: Title, Initialize, InGame, Result and round to Title",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] flow_test::StateRecorder& r) {
             for (GS s : {GS::Initialize, GS::InGame, GS::Result, GS::Title}) {
                 g.MoveTo(s);
                 h.frame();
             }
         },
         {"Initialize@+1", "InGame@+2", "Result@+3", "Title@+4"}},
        {"a status outside the loop waits a frame at a time, then the loop goes on",
         [](GameManager& g, engine::testkit::Harness& h, [[maybe_unused]] flow_test::StateRecorder& r) {
             g.MoveTo(GS::Loading);
             h.frames(3);
             g.MoveTo(GS::Result);
             h.frames(2);
         },
         {"Result@+4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to a settled Title with no pending change.
        recorder->moveOnFromInitialize = false;
        if (!game->Equals(GS::Title)) {
            Move(GS::Title);
            h.frames(2);
        }
        journal.lines.clear();
        const std::uint64_t base = h.time().frame_count();
        c.script(*game, h, *recorder);
        EXPECT_EQ(Since(base), c.expected);
    }
}

TEST_F(StateLoop, AHandlerAddedDuringAnEntryTakesPartFromTheNextEntryOn) {
    game->OnInGameAction.add_listener([this] {
        game->OnInGameAction.add_listener([this] { journal.Write("added"); });
    });
    Move(GameStatus::InGame);
    h.frame();
    Move(GameStatus::Title);
    h.frame();
    Move(GameStatus::InGame);
    h.frame();
    EXPECT_EQ(Since(2), (std::vector<std::string>{"InGame@+1", "Title@+2", "InGame@+3", "added@+3"}));
}

TEST_F(StateLoop, AFailingHandlerEndsTheFlowWithALoggedError) {
    game->OnInGameAction.add_listener([] { throw std::runtime_error("handler failed"); });
    Move(GameStatus::InGame);
    h.frame();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "handler failed"));
    EXPECT_EQ(game->Get(), GameStatus::InGame);
    Move(GameStatus::Title);
    h.frames(3);
    EXPECT_EQ(Since(2), std::vector<std::string>{"InGame@+1"});
}

TEST_F(StateLoop, DestroyingTheManagerStopsTheFlowQuietly) {
    h.scene().destroy(game->object());
    h.frames(2);
    EXPECT_EQ(engine::AsyncSystem::get().pending(), 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(journal.lines.empty());
}

TEST(GameManagerFlow, AMissingPopupEndsTheFlowWithAnErrorInsteadOfACrash) {
    engine::TemporaryDataFolder data;
    engine::LogCapture log;
    engine::testkit::Harness h(flow_test::kDt);
    GameManager& game = h.object("GameManager").add_component<GameManager>();
    h.frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "the scene holds no Popup"));
    EXPECT_EQ(game.Get(), GameStatus::Loading);
}

}  // namespace
