/*
 * Checks what the title gallery and the result screen show for stored and fresh clear times, and
 * how their fades run. Each test builds a GalleryScene from a list of stored times, changes the
 * stage index or the game state, and compares label, frame, stars and picture. The fade checks
 * count frames from the first visible step, so adding a frame before them shifts the expected
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/temporary_data_folder.hpp"
#include "tests/game/flow/screens/GalleryScene.hpp"

using gallery_test::GalleryScene;
using gallery_test::Stored;
using gallery_test::kDt;

namespace {

// Stands beside `false` for stages not completed; it is far above the 10 s limit for two stars.
constexpr float kNone = 3600;

class Gallery : public ::testing::Test {
protected:
    // Made before the test body and destroyed after it, so the scene's save file stays in the
    // temporary folder throughout.
    engine::TemporaryDataFolder data;
};

// Stages 1 to 3 earn 3 stars under 5 s and 2 stars under 10 s.
const std::vector<Stored> kThreeCleared = {{true, 3}, {true, 7}, {true, 12}, {false, kNone}};

TEST_F(Gallery, TheGalleryFollowsTheIndexWithTheBestTimesRatingAndNothingStale) {
    GalleryScene g(kThreeCleared);
    g.s.h.frames(2);
    ASSERT_TRUE(g.s.game->Equals(GameStatus::Title));
    ASSERT_EQ(g.Index(), 3) << "the launch opens the first uncompleted stage";

    struct Step {
        int index;
        const char* label;
        std::string frames;
        int stars;
        bool picture;
        const char* sprite;
    };
    // In this order, so each step replaces what the previous one showed.
    const std::vector<Step> steps = {
        {3, "STAGE4", "Empty", 0, false, nullptr},  {0, "STAGE1", "Gold", 3, true, "painting1"},
        {3, "STAGE4", "Empty", 0, false, nullptr},  {1, "STAGE2", "Silver", 2, true, "painting2"},
        {2, "STAGE3", "Bronze", 1, true, "painting3"}, {0, "STAGE1", "Gold", 3, true, "painting1"},
        {2, "STAGE3", "Bronze", 1, true, "painting3"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.label);
        g.SetIndex(st.index);
        EXPECT_EQ(g.stageLabel->text, st.label);
        EXPECT_EQ(GalleryScene::Frames(g.titleFrames), st.frames);
        EXPECT_EQ(GalleryScene::Shown(g.titleStars), st.stars);
        // The count alone would accept any two stars; this demands that they fill from the first,
        // so two stars means 0 and 1.
        for (int k = 0; k < st.stars; ++k) EXPECT_TRUE(g.titleStars[static_cast<std::size_t>(k)]->enabled());
        EXPECT_EQ(g.picture->enabled(), st.picture);
        if (st.sprite) {
            ASSERT_NE(g.picture->sprite, nullptr);
            EXPECT_EQ(g.picture->sprite->name, st.sprite);
        } else {
            // Hiding the image is not enough: the painting of the previous step must be dropped
            // too.
            EXPECT_EQ(g.picture->sprite, nullptr);
        }
    }
}

TEST_F(Gallery, EachTitleEntryRefreshesTheGalleryAndFadesTheScreenIn) {
    GalleryScene g(kThreeCleared);
    g.s.h.frames(2);
    // The index stays at 3 from here on, so the later change to "Silver" can come only from
    // entering Title, not from an index change.
    g.SetIndex(3);
    g.Reach(GameStatus::InGame);
    g.s.titlePanel->alpha = 0;  // as the play button's fade leaves it
    // Completed meanwhile, as the progress keeper records it.
    g.s.achievements->stageSaves[3] = {4, true, 8};

    g.s.game->MoveTo(GameStatus::Title);
    // Stops at the first frame with a visible panel, which makes that frame step one of the fade.
    ASSERT_TRUE(g.s.h.run_until([&] { return g.s.titlePanel->alpha > 0; }, 5));
    EXPECT_EQ(GalleryScene::Frames(g.titleFrames), "Silver");
    EXPECT_EQ(GalleryScene::Shown(g.titleStars), 2);
    // Linear over 0.2 s: one step in, then 0.1 s, then the end.
    EXPECT_NEAR(g.s.titlePanel->alpha, kDt / 0.2f, 1e-4);
    g.s.h.frames(5);
    EXPECT_NEAR(g.s.titlePanel->alpha, 6 * kDt / 0.2f, 1e-4);
    // Step 13 is 13/64 s, about 0.203 s, just past the end, so alpha is clamped to 1.
    g.s.h.frames(7);
    EXPECT_FLOAT_EQ(g.s.titlePanel->alpha, 1.0f);
}

TEST_F(Gallery, TheResultRatesThisPlayAndFadesThePaintingInWhileTheGalleryKeepsTheBestTime) {
    struct Case {
        float played;
        std::string frame;
        int stars;
    };
    for (const Case& c : std::vector<Case>{{12, "Bronze", 1}, {7, "Silver", 2}, {3, "Gold", 3}}) {
        SCOPED_TRACE(c.frame);
        // A new scene per case keeps a recorded time from reaching the next one. The stored best
        // stays 3 s while the play takes 12, 7 or 3 s.
        GalleryScene g({{true, 3}, {false, kNone}});
        g.s.h.frames(2);
        g.SetIndex(0);
        for (auto* star : g.resultStars) star->set_enabled(true);  // left over from an earlier play
        g.Reach(GameStatus::Initialize);
        EXPECT_EQ(GalleryScene::Shown(g.resultStars), 0) << "Initialize hides the stars";
        g.Reach(GameStatus::InGame);
        // Recorded before Result is entered, because the rating shown there is that of this play.
        g.s.achievements->RecordClearTime(c.played);

        g.s.game->MoveTo(GameStatus::Result);
        ASSERT_TRUE(g.s.h.run_until([&] { return g.painting->sprite != nullptr; }, 5));
        EXPECT_EQ(g.painting->sprite->name, "painting1");
        EXPECT_NEAR(g.painting->color.a, 0.2f, 1e-3);
        EXPECT_EQ(GalleryScene::Frames(g.resultFrames), c.frame);
        EXPECT_EQ(GalleryScene::Shown(g.resultStars), c.stars);
        g.s.h.frames(31);  // 0.5 s in: in-sine starts slowly
        // Half of a 1 s in-sine is 1 - cos(pi/4), about 0.293, so alpha is about 0.2 + 0.8 * 0.293
        // = 0.434. The 31 frames plus the one that set the sprite make 32 steps of 1/64 s.
        EXPECT_NEAR(g.painting->color.a, 0.2f + 0.8f * (1 - std::cos(3.14159265f / 4)), 1e-3);
        g.s.h.frames(32);
        EXPECT_FLOAT_EQ(g.painting->color.a, 1.0f);
        EXPECT_EQ(g.painting->color.r, 1.0f);

        g.Reach(GameStatus::Title);
        EXPECT_EQ(GalleryScene::Frames(g.titleFrames), "Gold") << "the gallery rates the best time";
        EXPECT_EQ(GalleryScene::Shown(g.titleStars), 3);
    }
}

}  // namespace
