// The three screens of the player's own scene as the flow moves: which shows, which stage is
// open, the home button's touchability, the title fade and the stage number label.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/flow/screens/InGameView.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::GameScene;

namespace {

constexpr float kDt = game_scene_test::kExactDt;

// A launch that has reached Title (agreement and tutorial stored), driven by MoveTo.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene may give any start state: the first entry sets it.
        ui.inGameBackButton->blocks_raycasts = false;
        s.h.frames(2);
        ASSERT_TRUE(s.Is(GameStatus::Title));
    }

    struct Shown {
        bool title, inGame, result, homeTouchable;
        bool operator==(const Shown&) const = default;
    };
    Shown Now() const {
        return {ui.stageSelectView->enabled(), ui.inGameView->enabled(), ui.resultView->enabled(),
                ui.inGameBackButton->blocks_raycasts};
    }
    // Whether a touch on the home button's centre reaches it (or something on it).
    bool HomeTakesTouches() const {
        const engine::Component* hit = engine::UiEventSystem::get().raycast(GameScene::Centre(*ui.inGameBackButton));
        for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (t == &ui.inGameBackButton->transform()) return true;
        return false;
    }

    engine::TemporaryDataFolder data;
    GameScene s{game_scene_test::StoreLaunch(data, true, {{false, game_scene_test::kNone}}), {.dt = kDt}};
    UIManager& ui = s.Find<UIManager>();
    StageManager& stages = s.Find<StageManager>();
};

struct ScreenStep {
    const char* what;
    std::function<void(GameScene&, UIManager&, StageManager&)> act;
    bool title, inGame, result, homeTouchable;
    std::vector<int> stages;
};

TEST_F(Screens, EachStateEntrySwitchesTheScreensAndTheHomeButton) {
    EXPECT_EQ(Now(), (Shown{true, false, false, true}));
    EXPECT_TRUE(GameScene::ActiveStages().empty());

    using GS = GameStatus;
    const auto move = [](GS st) { return [st](GameScene& g, UIManager&, StageManager&) { g.game().MoveTo(st); }; };
    const std::vector<ScreenStep> road = {
        {"play: the stage opens, Initialize switches nothing",
         [](GameScene& g, UIManager&, StageManager& m) {
             m.SelectPuzzle(1);
             g.game().MoveTo(GS::Initialize);
         },
         true, false, false, true, {1}},
        {"InGame: only the in-game screen", move(GS::InGame), false, true, false, true, {1}},
        {"completed: the home button stops, the result shows over the in-game screen",
         [](GameScene& g, UIManager& ui, StageManager&) {
             ui.DisableBackHome();
             g.game().MoveTo(GS::Result);
         },
         false, true, true, false, {1}},
        {"next: Initialize leaves the result screen as it is",
         [](GameScene& g, UIManager&, StageManager& m) {
             m.SelectPuzzle(2);
             g.game().MoveTo(GS::Initialize);
         },
         false, true, true, false, {2}},
        {"InGame again: the home button takes touches again", move(GS::InGame), false, true, false, true, {2}},
        {"home: Title hides every stage first", move(GS::Title), true, false, false, true, {}},
    };
    for (const auto& step : road) {
        SCOPED_TRACE(step.what);
        step.act(s, ui, stages);
        s.h.frame();
        EXPECT_EQ(Now(), (Shown{step.title, step.inGame, step.result, step.homeTouchable}));
        EXPECT_EQ(GameScene::ActiveStages(), step.stages);
    }
}

TEST_F(Screens, AfterCompletionATouchOnTheHomeButtonDoesNotReachIt) {
    s.Reach(GameStatus::InGame);
    EXPECT_TRUE(HomeTakesTouches());
    // Stopped at the completion, while its effect plays and before the result covers it.
    ui.DisableBackHome();
    s.h.frame();
    EXPECT_FALSE(HomeTakesTouches());
    s.game().MoveTo(GameStatus::Result);
    s.h.frame();
    EXPECT_FALSE(HomeTakesTouches());
}

TEST_F(Screens, TheTitleFadeOutStartsFromOneAndEndsWithItsAwaiter) {
    s.h.frames(30);  // the launch's own fade-in ends
    engine::CanvasGroup& panel = *ui.titlePanelCanvasGroup;
    panel.alpha = 0.5f;
    const std::uint64_t start = s.Frame();
    std::optional<std::uint64_t> resumed;
    engine::launch([](UIManager& m, const GameScene& g, std::optional<std::uint64_t>& at) -> engine::Task<> {
        co_await m.TitlePageFadeOut();
        at = g.Frame();
    }(ui, s, resumed));
    EXPECT_EQ(panel.alpha, 1.0f);
    std::vector<float> alphas;
    for (int i = 0; i < 14; ++i) {
        s.h.frame();
        alphas.push_back(panel.alpha);
    }
    // Linear over 0.2 s in steps of 1/64 s: 13 steps, the last one clamped to 0.
    EXPECT_FLOAT_EQ(alphas[0], 1.0f - 1.0f / 64.0f / 0.2f);
    EXPECT_FLOAT_EQ(alphas[5], 1.0f - 6.0f / 64.0f / 0.2f);
    EXPECT_GT(alphas[11], 0.0f);
    EXPECT_EQ(alphas[12], 0.0f);
    EXPECT_EQ(resumed, start + 13);
    EXPECT_EQ(alphas[13], 0.0f);  // nothing brings it back by itself
}

TEST_F(Screens, TheInGameLabelShowsTheStageNumberAndOnlyChanges) {
    engine::Label& label = *s.Find<InGameView>().stageNumberTMP;
    EXPECT_EQ(label.text, "1");
    stages.SelectPuzzle(2);
    EXPECT_EQ(label.text, "3");
    label.text = "(kept)";
    stages.SelectPuzzle(2);
    EXPECT_EQ(label.text, "(kept)");
    stages.SelectPuzzle(39);
    EXPECT_EQ(label.text, "40") << "the last of forty stages";
}

}  // namespace
