/*
 * Checks how a clear time turns into a star count and a frame colour, and that the stage tables
 * behind the limits hold the expected values. Each case writes the debug settings, then hands a
 * zero-based stage index and a time in seconds to StarRule::Rate. The settings are static and
 * outlive a single test, so the fixture resets them before and after. The table test switches the
 * debug times off first, because they can replace the limits of a stage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/SettingManager.hpp"
#include "game/flow/stages/StageInfoConstants.hpp"
#include "game/flow/stages/StarRule.hpp"

namespace {

// The selected stage is a one-based number, while StarCase::stageIndex counts from 0: selected 2
// overrides the stage at index 1.
struct Debug {
    int selected = 1;
    float star3 = 5;
    float star2 = 10;
};

struct StarCase {
    const char* what;
    int stageIndex;
    float time;
    Debug debug;
    int stars;
    FrameType frame;
};

class StarRuleTest : public ::testing::Test {
protected:
    void SetUp() override { SettingManager::ResetToDefaults(); }
    void TearDown() override { SettingManager::ResetToDefaults(); }
    static void Apply(const Debug& d) {
        SettingManager::SelectedStageNumber.set_value(d.selected);
        SettingManager::DebugStar3Time.set_value(d.star3);
        SettingManager::DebugStar2Time.set_value(d.star2);
    }
};

TEST_F(StarRuleTest, ClearTimesRateAgainstTheStageLimitsWithTheDebugOverrideOfOneStage) {
    const Debug defaults{};
    // A time equal to a limit falls into the slower class. The 2-star limit decides first, as the
    // inverted rows show: with 8 and 3, a time of 5 is already past 3 and gets 1 star, although it
    // is still under 8.
    const std::vector<StarCase> cases = {
        // Stage 1 (5 and 10 s); the default debug times give it exactly its table limits.
        {"stage 1 just under 5 s", 0, 4.99f, defaults, 3, FrameType::Gold},
        {"stage 1 at 5 s", 0, 5.0f, defaults, 2, FrameType::Silver},
        {"stage 1 just under 10 s", 0, 9.99f, defaults, 2, FrameType::Silver},
        {"stage 1 at 10 s", 0, 10.0f, defaults, 1, FrameType::Bronze},
        {"stage 1 at no time yet (3600 s)", 0, 3600.0f, defaults, 1, FrameType::Bronze},
        {"stage 4 (8 and 16 s) at 7.9 s", 3, 7.9f, defaults, 3, FrameType::Gold},
        {"stage 4 at 8 s", 3, 8.0f, defaults, 2, FrameType::Silver},
        {"stage 16 (20 and 40 s) at 39.9 s", 15, 39.9f, defaults, 2, FrameType::Silver},
        {"stage 17 (25 and 50 s) at 24.9 s", 16, 24.9f, defaults, 3, FrameType::Gold},
        {"stage 40 (40 and 80 s) at 39.99 s", 39, 39.99f, defaults, 3, FrameType::Gold},
        {"stage 40 at 80 s", 39, 80.0f, defaults, 1, FrameType::Bronze},
        // The override touches the selected stage only, and each limit by itself.
        {"stage 2 selected with 2 and 4 s: 3 s is silver", 1, 3.0f, {2, 2, 4}, 2, FrameType::Silver},
        {"stage 2 override leaves stage 1 alone", 0, 3.0f, {2, 2, 4}, 3, FrameType::Gold},
        {"cut to whole seconds: 2.9 counts as 2", 1, 2.5f, {2, 2.9f, 4.9f}, 2, FrameType::Silver},
        {"cut to whole seconds: 4.9 counts as 4", 1, 4.0f, {2, 2.9f, 4.9f}, 1, FrameType::Bronze},
        {"only the 3-star time given: the 2-star table limit stays", 1, 9.0f, {2, 1, 0}, 2, FrameType::Silver},
        {"only the 2-star time given: the 3-star table limit stays", 1, 12.0f, {2, -1, 30}, 2, FrameType::Silver},
        {"only the 2-star time given: under the table 3-star limit", 1, 4.9f, {2, -1, 30}, 3, FrameType::Gold},
        {"a time between 0 and 1 makes the limit 0", 0, 0.0f, {1, 0.5f, 10}, 2, FrameType::Silver},
        {"a negative time leaves the table", 0, 4.0f, {1, -3, 10}, 3, FrameType::Gold},
        {"inverted limits leave no room for 2 stars (fast)", 0, 2.0f, {1, 8, 3}, 3, FrameType::Gold},
        {"inverted limits leave no room for 2 stars (slow)", 0, 5.0f, {1, 8, 3}, 1, FrameType::Bronze},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three settings are written for each case, so no row inherits the override of the row
        // before it.
        Apply(c.debug);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(StarRule::Rate(c.stageIndex, c.time), (StarRule::Rating{c.stars, c.frame}));
    }
}

// Many rows sit on the edge of a band: from stage 16 to 17 the limits move from 20 and 40 s to 25
// and 50 s. The paint number reaches 20 at stage 20 and starts over with 1 at stage 21.
TEST_F(StarRuleTest, TheTablesFollowTheStageBands) {
    struct Row {
        int stageNumber, pieces, star3, star2, paint;
    };
    const std::vector<Row> rows = {
        {1, 3, 5, 10, 1},    {3, 3, 5, 10, 3},    {4, 4, 8, 16, 4},    {9, 5, 10, 20, 9},   {10, 6, 15, 30, 10},
        {13, 7, 20, 40, 13}, {16, 7, 20, 40, 16}, {17, 8, 25, 50, 17}, {20, 8, 25, 50, 20}, {21, 8, 25, 50, 1},
        {22, 8, 25, 50, 2},  {23, 9, 30, 60, 3},  {29, 10, 35, 70, 9}, {34, 10, 35, 70, 14}, {35, 11, 40, 80, 15},
        {40, 11, 40, 80, 20},
    };
    // A debug time of 0 leaves the table limit in place, so the getters give table values
    // whichever stage is selected.
    SettingManager::DebugStar3Time.set_value(0);
    SettingManager::DebugStar2Time.set_value(0);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stageNumber);
        const int i = r.stageNumber - 1;
        EXPECT_EQ(StageInfoConstants::StageNumbers[i], r.stageNumber);
        EXPECT_EQ(StageInfoConstants::PieceAmount[i], r.pieces);
        EXPECT_EQ(StageInfoConstants::GetStar3Time(i), r.star3);
        EXPECT_EQ(StageInfoConstants::GetStar2Time(i), r.star2);
        EXPECT_EQ(StageInfoConstants::PaintId[i], r.paint);
    }
    for (int i = 0; i < StageInfoConstants::StageCount; ++i)
        EXPECT_EQ(StageInfoConstants::GetStar2Time(i), 2 * StageInfoConstants::GetStar3Time(i)) << i;
}

}  // namespace
