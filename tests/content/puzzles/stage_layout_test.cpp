/*
 * Pins down the table that turns a stage index into piece count, painting and name, and the
 * constants that fit board, scatter area and camera view together. The table functions take
 * indices from 0 while bands and names count from 1, so index 0 is stage 1. The layout checks
 * treat a rectangle's x and y as its lower-left corner, with world y growing upward.
 */
#include "content/puzzles/stage_layout.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace cp = content::puzzles;

namespace {

TEST(StageTable, PieceCountsFollowTheStageBands) {
    struct Band {
        int first, last, pieces;  // stage numbers, 1-based
    };
    // The bands join without a gap: 3+3+3+3+4+6+6+6+6 = 40 stages, so the loop checks each index
    // from 0 to 39 once.
    const Band bands[] = {{1, 3, 3},    {4, 6, 4},    {7, 9, 5},    {10, 12, 6},  {13, 16, 7},
                          {17, 22, 8},  {23, 28, 9},  {29, 34, 10}, {35, 40, 11}};
    for (const Band& b : bands)
        for (int stage = b.first; stage <= b.last; ++stage) EXPECT_EQ(cp::piece_amount(stage - 1), b.pieces) << stage;
}

TEST(StageTable, EachPaintingIsShownByTwoStagesTwentyApart) {
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(cp::paint_id(i), i + 1);
        EXPECT_EQ(cp::paint_id(i + 20), i + 1);
    }
}

TEST(StageTable, NamesAreUniqueAndCarryTheStageNumberAndPaintingTitle) {
    EXPECT_EQ(cp::stage_name(0), "Stage01_SpringMeadow");
    EXPECT_EQ(cp::stage_name(1), "Stage02_HarbourAtDusk");
    EXPECT_EQ(cp::stage_name(20), "Stage21_SpringMeadow");
    EXPECT_EQ(cp::stage_name(39), "Stage40_CherryBlossomRiver");
    std::set<std::string> names;
    for (int i = 0; i < cp::kStageCount; ++i) names.insert(cp::stage_name(i));
    // Titles repeat after twenty stages, so it is the number in front that keeps the names
    // distinct.
    EXPECT_EQ(names.size(), 40u);
}

TEST(StageTable, IndicesOutsideTheFortyStagesAreRefused) {
    for (int bad : {-1, 40}) {
        EXPECT_THROW(cp::piece_amount(bad), std::out_of_range);
        EXPECT_THROW(cp::paint_id(bad), std::out_of_range);
        EXPECT_THROW(cp::stage_name(bad), std::out_of_range);
    }
}

// Touching edges count as inside; the small margin absorbs float rounding in the sums.
bool inside(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x - 1e-5f && inner.y >= outer.y - 1e-5f && inner.x_max() <= outer.x_max() + 1e-5f &&
           inner.y_max() <= outer.y_max() + 1e-5f;
}

TEST(StageLayoutConstants, CameraShowsTheDesignViewAroundBoardAndScatterArea) {
    EXPECT_FLOAT_EQ(cp::kViewRect.width, 9.0f);
    EXPECT_FLOAT_EQ(cp::kViewRect.height, 16.0f);
    EXPECT_FLOAT_EQ(cp::kViewRect.x, -1.3f);
    EXPECT_FLOAT_EQ(cp::kViewRect.y, -6.5f);
    // The picture is centred on the tutorial hand's board point.
    EXPECT_FLOAT_EQ(cp::kBoardCenter.x, 3.2f);
    // Horizontally this is the view's middle, -1.3 + 9/2 = 3.2; vertically it lies 3 units above
    // the middle, -6.5 + 16/2 = 1.5.
    EXPECT_FLOAT_EQ(cp::kBoardCenter.y, 4.5f);

    // The banner strip is cut off at the bottom, which also raises y, and the label strip at the
    // top.
    const engine::Rect playable{cp::kViewRect.x, cp::kViewRect.y + cp::kBannerStripHeight, cp::kViewRect.width,
                                cp::kViewRect.height - cp::kBannerStripHeight - cp::kLabelStripHeight};
    EXPECT_TRUE(inside(playable, cp::kBoardRect));
    EXPECT_TRUE(inside(playable, cp::kScatterArea));
    EXPECT_LT(cp::kScatterArea.y_max(), cp::kBoardRect.y) << "scattered pieces would cover the picture";
    // The held piece (z -289) stays in front of the camera.
    EXPECT_LT(cp::kCameraPosition.z, -289.0f - 1.0f);
}

}  // namespace
