// Second presses of the play and next buttons in the game's own scene: whatever moment a
// player presses again, one stage opens, once, and its completion is recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/screens/ResultNextButton.hpp"
#include "game/flow/screens/StageSelectButton.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::GameScene;

namespace {

enum class Press { Play, Next };

// Steps `n` frames, pressing the close button of any interstitial that shows.
void StepClosingAds(GameScene& g, int n) {
    for (int i = 0; i < n; ++i) {
        if (engine::Button* close = g.InterstitialClose())
            g.Tap(*close);
        else
            g.h.frame();
    }
}

struct Case {
    Press button;
    bool interstitial;  // the pacing shows an ad on one of the two presses
    int gap;            // frames from the first pointer down (or from closing its ad) to the second
};

std::string Name(const Case& c) {
    return std::string(c.button == Press::Play ? "PLAY" : "NEXT") + (c.interstitial ? " with an ad" : "") +
           ", again after " + std::to_string(c.gap) + " frames";
}

TEST(StageEntryPresses, ASecondPressOpensNoStageOfItsOwn) {
    // The press animation takes 0.22 s (14 frames) before an action fires; PLAY then fades
    // the title for 0.2 s, NEXT opens the stage at once.
    const std::vector<Case> cases = {
        {Press::Play, false, 15}, {Press::Play, false, 26}, {Press::Play, true, 16},
        {Press::Next, false, 15}, {Press::Next, true, 0},   {Press::Next, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c));
        // A cleared stage lets the pacing count presses and show ads.
        GameScene g(c.interstitial ? 1 : 0);
        ASSERT_TRUE(g.SettleOnTitle());
        int entries = 0;
        g.game().OnInitializeAction.add_listener([&] { ++entries; });
        engine::Component* button = &g.Find<StageSelectButton>();
        int stage = g.StageIndex();
        if (c.button == Press::Next) {
            g.Tap(*button);
            ASSERT_TRUE(g.h.run_until([&] { return g.Is(GameStatus::InGame); }, 120));
            ASSERT_TRUE(g.CompleteStage());
            g.h.frames(30);
            g.services.analytics->clear();
            entries = 0;
            button = &g.Find<ResultNextButton>();
            ++stage;
        }

        g.Tap(*button);
        // After a cleared stage a launch's first counted press opens no ad, the next one does:
        // PLAY's second press brings one, NEXT's first (PLAY counted before it).
        if (c.interstitial && c.button == Press::Next) {
            ASSERT_TRUE(g.h.run_until([&] { return g.InterstitialClose() != nullptr; }, 40));
            StepClosingAds(g, 1);
            g.h.frames(c.gap);
        } else {
            g.h.frames(c.gap - 2);
        }
        g.Tap(*button);
        StepClosingAds(g, 240);

        EXPECT_EQ(entries, 1) << "the stage opened once";
        EXPECT_EQ(g.StageIndex(), stage);
        EXPECT_EQ(g.Events("game_start"), std::vector<std::string>{std::to_string(stage + 1)});
        ASSERT_TRUE(g.Is(GameStatus::InGame));
        ASSERT_TRUE(g.CompleteStage());
        g.h.frames(10);
        EXPECT_EQ(g.Events("get_score"), std::vector<std::string>{std::to_string(stage + 1)});
    }
}

}  // namespace
