// The title gallery and the result screen on the player's own scene: the frame, the stars and
// the painting follow the stage index and the clear times, with nothing left from before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/screens/ResultView.hpp"
#include "game/flow/screens/TitleView.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/flow/stages/StageInfoConstants.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::GameScene;
using game_scene_test::Stored;

namespace {

using game_scene_test::kNone;
constexpr float kDt = game_scene_test::kExactDt;

// Stages 1 to 3 earn 3 stars under 5 s and 2 stars under 10 s.
const std::vector<Stored> kThreeCleared = {{true, 3}, {true, 7}, {true, 12}, {false, kNone}};

// The scene on a stored progress, with the gallery's and the result's images at hand.
struct Gallery {
    explicit Gallery(const std::vector<Stored>& progress)
        : s(game_scene_test::StoreLaunch(data, true, progress), {.dt = kDt}),
          title(s.Find<TitleView>()),
          result(s.Find<ResultView>()),
          titlePanel(*s.Find<UIManager>().titlePanelCanvasGroup) {}

    static int Shown(const std::vector<engine::Ref<engine::Image>>& images) {
        int n = 0;
        for (const auto& i : images) n += i->enabled() ? 1 : 0;
        return n;
    }
    // Names of the enabled frames, in the order gold, silver, bronze, empty.
    static std::string Frames(const std::vector<const engine::Image*>& frames) {
        static const char* const kNames[] = {"Gold", "Silver", "Bronze", "Empty"};
        std::string out;
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i]->enabled()) out += std::string(out.empty() ? "" : "+") + kNames[i];
        return out.empty() ? "none" : out;
    }
    std::string TitleFrames() const {
        return Frames({title.goldFrame.get(), title.silverFrame.get(), title.bronzeFrame.get(), title.emptyFrame.get()});
    }
    std::string ResultFrames() const {
        return Frames({result.goldFrame.get(), result.silverFrame.get(), result.bronzeFrame.get()});
    }
    // The painting of stage `index`.
    static const engine::Sprite* Painting(int index) {
        const int entry = StageInfoConstants::PaintId[static_cast<std::size_t>(index)] - 1;
        return StageManager::Instance()->completePuzzleSprite.at(static_cast<std::size_t>(entry)).get();
    }
    void SetIndex(int i) { StageManager::Instance()->currentStageIndex.set_value(i); }

    engine::TemporaryDataFolder data;
    GameScene s;
    TitleView& title;
    ResultView& result;
    engine::CanvasGroup& titlePanel;
};

TEST(Gallery, TheGalleryFollowsTheIndexWithTheBestTimesRatingAndNothingStale) {
    Gallery g(kThreeCleared);
    g.s.h.frames(2);
    ASSERT_TRUE(g.s.Is(GameStatus::Title));
    ASSERT_EQ(g.s.StageIndex(), 3) << "the launch opens the first uncompleted stage";
    ASSERT_NE(Gallery::Painting(0), Gallery::Painting(1));

    struct Step {
        int index;
        const char* label;
        std::string frames;
        int stars;
        bool picture;
    };
    // In this order, so each step replaces what the previous one showed.
    const std::vector<Step> steps = {
        {3, "STAGE4", "Empty", 0, false},  {0, "STAGE1", "Gold", 3, true},   {3, "STAGE4", "Empty", 0, false},
        {1, "STAGE2", "Silver", 2, true}, {2, "STAGE3", "Bronze", 1, true}, {0, "STAGE1", "Gold", 3, true},
        {2, "STAGE3", "Bronze", 1, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.label);
        g.SetIndex(st.index);
        EXPECT_EQ(g.title.currentStageTMP->text, st.label);
        EXPECT_EQ(g.TitleFrames(), st.frames);
        EXPECT_EQ(Gallery::Shown(g.title.stargather), st.stars);
        for (int k = 0; k < st.stars; ++k) EXPECT_TRUE(g.title.stargather[static_cast<std::size_t>(k)]->enabled());
        EXPECT_EQ(g.title.puzzleImage->enabled(), st.picture);
        if (st.picture) {
            EXPECT_EQ(g.title.puzzleImage->sprite.get(), Gallery::Painting(st.index));
        } else {
            EXPECT_EQ(g.title.puzzleImage->sprite, nullptr);
        }
    }
}

TEST(Gallery, EachTitleEntryRefreshesTheGalleryAndFadesTheScreenIn) {
    Gallery g(kThreeCleared);
    g.s.h.frames(2);
    g.SetIndex(3);
    g.s.Reach(GameStatus::InGame);
    g.titlePanel.alpha = 0;  // as the play button's fade leaves it
    // Completed meanwhile, as the progress keeper records it.
    g.s.Find<AchievementManager>().stageSaves[3] = {4, true, 8};

    g.s.game().MoveTo(GameStatus::Title);
    ASSERT_TRUE(g.s.h.run_until([&] { return g.titlePanel.alpha > 0; }, 5));
    EXPECT_EQ(g.TitleFrames(), "Silver");
    EXPECT_EQ(Gallery::Shown(g.title.stargather), 2);
    // Linear over 0.2 s: one step in, then 0.1 s, then the end.
    EXPECT_NEAR(g.titlePanel.alpha, kDt / 0.2f, 1e-4);
    g.s.h.frames(5);
    EXPECT_NEAR(g.titlePanel.alpha, 6 * kDt / 0.2f, 1e-4);
    g.s.h.frames(7);
    EXPECT_FLOAT_EQ(g.titlePanel.alpha, 1.0f);
}

TEST(Gallery, TheResultRatesThisPlayAndFadesThePaintingInWhileTheGalleryKeepsTheBestTime) {
    struct Case {
        float played;
        std::string frame;
        int stars;
    };
    for (const Case& c : std::vector<Case>{{12, "Bronze", 1}, {7, "Silver", 2}, {3, "Gold", 3}}) {
        SCOPED_TRACE(c.frame);
        Gallery g({{true, 3}, {false, kNone}});
        g.s.h.frames(2);
        g.SetIndex(0);
        for (auto& star : g.result.stargather) star->set_enabled(true);  // left over from an earlier play
        g.s.Reach(GameStatus::Initialize);
        EXPECT_EQ(Gallery::Shown(g.result.stargather), 0) << "Initialize hides the stars";
        g.s.Reach(GameStatus::InGame);
        g.s.Find<AchievementManager>().RecordClearTime(c.played);

        engine::Image& painting = *g.result.resultPuzzlePainting;
        painting.sprite = nullptr;
        g.s.game().MoveTo(GameStatus::Result);
        ASSERT_TRUE(g.s.h.run_until([&] { return painting.sprite != nullptr; }, 5));
        EXPECT_EQ(painting.sprite.get(), Gallery::Painting(0));
        EXPECT_NEAR(painting.color.a, 0.2f, 1e-3);
        EXPECT_EQ(g.ResultFrames(), c.frame);
        EXPECT_EQ(Gallery::Shown(g.result.stargather), c.stars);
        g.s.h.frames(31);  // 0.5 s in: in-sine starts slowly
        EXPECT_NEAR(painting.color.a, 0.2f + 0.8f * (1 - std::cos(3.14159265f / 4)), 1e-3);
        g.s.h.frames(32);
        EXPECT_FLOAT_EQ(painting.color.a, 1.0f);
        EXPECT_EQ(painting.color.r, 1.0f);

        g.s.Reach(GameStatus::Title);
        EXPECT_EQ(g.TitleFrames(), "Gold") << "the gallery rates the best time";
        EXPECT_EQ(Gallery::Shown(g.title.stargather), 3);
    }
}

}  // namespace
