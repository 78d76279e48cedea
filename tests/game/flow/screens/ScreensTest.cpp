/*
 * Follows the title, in-game and result screens through the game's states, together with the home
 * button, the stage label, the title fade and the safe-area anchors. The Screens fixture launches
 * a FlowScene until it stands at Title; its tests then call MoveTo, SelectPuzzle or the UI manager
 * directly and compare a snapshot of what is visible. State changes show after a frame, while the
 * label and the start of the fade are checked at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/screen.hpp"
#include "engine/async/task.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/flow/screens/InGameView.hpp"
#include "game/flow/screens/SafeAreaAdjuster.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "tests/game/flow/FlowScene.hpp"

using flow_test::FlowScene;
using Tutorial = flow_test::StoredState::Tutorial;

namespace {

// A launch that has reached Title (agreement and tutorial stored), driven by MoveTo.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored before Build, so that the launch finds agreement and tutorial done and goes
        // through to Title.
        flow_test::Store({true, Tutorial::True});
        s.Build();
        // The scene may give any start state: the first entry sets it.
        s.backButtonGroup->blocks_raycasts = false;
        s.h.frames(2);
        // A fatal check: the tests' expectations all assume a start at Title.
        ASSERT_EQ(s.game->Get(), GameStatus::Title);
    }

    struct Shown {
        bool title, inGame, result, homeTouchable;
        bool operator==(const Shown&) const = default;
    };
    // Gathers the three view switches and the home button's raycast flag into one value, so a
    // single comparison covers a whole state.
    Shown Now() const {
        return {s.stageSelectView->enabled(), s.inGameView->enabled(), s.resultView->enabled(),
                s.backButtonGroup->blocks_raycasts};
    }
    // Screen pixel of the home button (top left of the in-game screen).
    static engine::Vector2 HomePoint() { return {100, 1500}; }

    // Declared before the scene, so the folder exists first and is removed last.
    engine::TemporaryDataFolder data;
    FlowScene s;
};

// One step of a walk: `act` changes the scene, the other fields say what must hold one frame
// later. `stages` has one entry per stage, true where it is active.
struct ScreenStep {
    const char* what;
    std::function<void(FlowScene&)> act;
    bool title, inGame, result, homeTouchable;
    std::vector<bool> stages;
};

// The steps share one scene and build on each other, so their order matters: the result screen
// still shown at "next" is left from the step before.
TEST_F(Screens, EachStateEntrySwitchesTheScreensAndTheHomeButton) {
    EXPECT_EQ(Now(), (Shown{true, false, false, true}));
    EXPECT_EQ(s.ActiveStages(), (std::vector<bool>{false, false, false}));

    // Makes a step that just enters a state. `st` is captured by value because the inner function
    // runs after the outer call has returned.
    const auto move = [](GameStatus st) { return [st](FlowScene& f) { f.game->MoveTo(st); }; };
    const std::vector<ScreenStep> road = {
        {"play: the stage opens, Initialize switches nothing",
         [](FlowScene& f) {
             f.stageManager->SelectPuzzle(1);
             f.game->MoveTo(GameStatus::Initialize);
         },
         true, false, false, true, {false, true, false}},
        {"InGame: only the in-game screen", move(GameStatus::InGame), false, true, false, true, {false, true, false}},
        {"completed: the home button stops, the result shows over the in-game screen",
         [](FlowScene& f) {
             // Called before Result is entered, and the flag stays off through Initialize until
             // InGame is entered again.
             f.ui->DisableBackHome();
             f.game->MoveTo(GameStatus::Result);
         },
         false, true, true, false, {false, true, false}},
        {"next: Initialize leaves the result screen as it is",
         [](FlowScene& f) {
             f.stageManager->SelectPuzzle(2);
             f.game->MoveTo(GameStatus::Initialize);
         },
         false, true, true, false, {false, false, true}},
        {"InGame again: the home button takes touches again", move(GameStatus::InGame), false, true, false, true,
         {false, false, true}},
        {"home: Title hides every stage first", move(GameStatus::Title), true, false, false, true,
         {false, false, false}},
    };
    for (const auto& step : road) {
        SCOPED_TRACE(step.what);
        step.act(s);
        s.h.frame();
        EXPECT_EQ(Now(), (Shown{step.title, step.inGame, step.result, step.homeTouchable}));
        EXPECT_EQ(s.ActiveStages(), step.stages);
    }
}

TEST_F(Screens, AfterCompletionATouchOnTheHomeButtonFindsNothing) {
    s.game->MoveTo(GameStatus::InGame);
    s.h.frame();
    auto& events = engine::UiEventSystem::get();
    // Proves that the point really hits the button; otherwise the null result at the end would
    // also pass for a wrong coordinate.
    ASSERT_NE(events.raycast(HomePoint()), nullptr);
    EXPECT_EQ(events.raycast(HomePoint())->object().name(), "BackHome");
    s.ui->DisableBackHome();
    s.game->MoveTo(GameStatus::Result);
    s.h.frame();
    EXPECT_EQ(events.raycast(HomePoint()), nullptr);
}

TEST_F(Screens, TheTitleFadeOutStartsFromOneAndEndsWithItsAwaiter) {
    // An odd starting value, so the check below can tell that the fade sets alpha to 1 itself,
    // before the first frame.
    s.titlePanel->alpha = 0.5f;
    const std::uint64_t start = s.Frame();
    std::optional<std::uint64_t> resumed;
    // Scene and result are parameters, not captures: the lambda object dies at the end of this
    // statement, while the coroutine keeps its parameters across the wait. Both referred objects
    // outlive the fade.
    engine::launch([](FlowScene& f, std::optional<std::uint64_t>& at) -> engine::Task<> {
        co_await f.ui->TitlePageFadeOut();
        at = f.Frame();
    }(s, resumed));
    EXPECT_EQ(s.titlePanel->alpha, 1.0f);
    std::vector<float> alphas;
    for (int i = 0; i < 14; ++i) {
        s.h.frame();
        alphas.push_back(s.titlePanel->alpha);
    }
    // Linear over 0.2 s in steps of 1/64 s: 13 steps, the last one clamped to 0.
    EXPECT_FLOAT_EQ(alphas[0], 1.0f - 1.0f / 64.0f / 0.2f);
    // Entry 5 is the value after six steps: 1 - 6 / 64 / 0.2 = 0.53125.
    EXPECT_FLOAT_EQ(alphas[5], 1.0f - 6.0f / 64.0f / 0.2f);
    // Twelve steps are 0.1875 s, so 0.0625 is left; the thirteenth reaches 0.203 s and ends the
    // fade.
    EXPECT_GT(alphas[11], 0.0f);
    EXPECT_EQ(alphas[12], 0.0f);
    // The awaiter continues in the very frame where alpha reaches 0. If it never resumed, the
    // empty optional would fail here too.
    EXPECT_EQ(resumed, start + 13);
    EXPECT_EQ(alphas[13], 0.0f);  // nothing brings it back by itself
}

TEST_F(Screens, TheInGameLabelShowsTheStageNumberAndOnlyChanges) {
    EXPECT_EQ(s.stageNumberLabel->text, "1");
    s.stageManager->SelectPuzzle(2);
    EXPECT_EQ(s.stageNumberLabel->text, "3");
    // A marker text: selecting the stage that is already current must not write the label again.
    s.stageNumberLabel->text = "(kept)";
    s.stageManager->SelectPuzzle(2);
    EXPECT_EQ(s.stageNumberLabel->text, "(kept)");
}

TEST(InGameViewLabel, TheLastOfFortyStagesReadsForty) {
    engine::TemporaryDataFolder data;
    flow_test::Store({true, Tutorial::True});
    FlowScene s(40);
    s.Build();
    s.h.frame();
    // Indices start at 0 and labels at 1, so 39 is the last of forty.
    s.stageManager->SelectPuzzle(39);
    EXPECT_EQ(s.stageNumberLabel->text, "40");
}

// A screen in pixels, its safe rectangle, and the anchors expected from dividing one by the other.
struct SafeAreaCase {
    const char* what;
    int width, height;
    engine::Rect safe;
    engine::Vector2 min, max;
};

// The side cut-out gives 132 / 2400 = 0.055 and (132 + 2136) / 2400 = 0.945 across, while the full
// height keeps 0 and 1.
TEST(SafeAreaAdjusterFit, TheAnchorsAreTheSafeAreaOverTheScreenOnceAtCreation) {
    const std::vector<SafeAreaCase> cases = {
        {"portrait phone with a notch and a home bar", 1080, 2400, {0, 96, 1080, 2208}, {0, 0.04f}, {1, 0.96f}},
        {"no cut-out: the whole screen", 900, 1600, {0, 0, 900, 1600}, {0, 0}, {1, 1}},
        {"landscape with a side cut-out", 2400, 1080, {132, 0, 2136, 1080}, {0.055f, 0}, {0.945f, 1}},
        {"top cut-out only", 1170, 2532, {0, 0, 1170, 2406}, {0, 0}, {1, 2406.0f / 2532.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testkit::Harness h;
        engine::screen().set_size(c.width, c.height);
        engine::screen().set_safe_area(c.safe);
        auto& panel = h.object("SafePanel");
        auto& rect = panel.add_component<engine::RectTransform>();
        // Values unlike one another, so a field that was reset or swapped would show below.
        rect.anchored_position = {3, -4};
        rect.size_delta = {-10, -20};
        rect.pivot = {0.25f, 0.75f};
        panel.add_component<SafeAreaAdjuster>();
        EXPECT_FLOAT_EQ(rect.anchor_min.x, c.min.x);
        EXPECT_FLOAT_EQ(rect.anchor_min.y, c.min.y);
        EXPECT_FLOAT_EQ(rect.anchor_max.x, c.max.x);
        EXPECT_FLOAT_EQ(rect.anchor_max.y, c.max.y);
        // Offsets and pivot stay as the scene set them.
        EXPECT_EQ(rect.anchored_position, (engine::Vector2{3, -4}));
        EXPECT_EQ(rect.size_delta, (engine::Vector2{-10, -20}));
        EXPECT_EQ(rect.pivot, (engine::Vector2{0.25f, 0.75f}));
        // Not recomputed when the safe area changes later.
        engine::screen().set_safe_area({0, 0, static_cast<float>(c.width), static_cast<float>(c.height) / 2});
        // The safe area is now half the screen height, so an adjuster that followed it would move
        // the upper anchor to 0.5.
        h.frames(2);
        EXPECT_FLOAT_EQ(rect.anchor_max.y, c.max.y);
    }
}

// Without a RectTransform there are no anchors to set; adding the component must log a warning
// that names it.
TEST(SafeAreaAdjusterFit, AnObjectWithoutARectangleIsReportedAndLeftAlone) {
    engine::LogCapture log;
    engine::testkit::Harness h;
    h.object("Plain").add_component<SafeAreaAdjuster>();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SafeAreaAdjuster"));
}

}  // namespace
