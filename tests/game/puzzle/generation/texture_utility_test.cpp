#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/image/texture.hpp"
#include "game/puzzle/generation/TextureUtility.hpp"

using engine::Color;
using engine::Color32;
using engine::Texture2D;

namespace {

const Color kA{1, 0, 0, 1}, kB{0, 1, 0, 1}, kC{0, 0, 1, 1}, kD{1, 1, 0, 1}, kE{0, 1, 1, 1}, kF{1, 0, 1, 1};

}  // namespace

TEST(TextureUtilityRotate90, ATwoPixelRowBecomesAColumnEitherWay) {
    const std::vector<Color> row = {kA, kB};  // a on the left, width 2, height 1
    EXPECT_EQ(TextureUtility::Rotate90(row, 2, 1, false), (std::vector<Color>{kA, kB}));  // a at the bottom
    EXPECT_EQ(TextureUtility::Rotate90(row, 2, 1, true), (std::vector<Color>{kB, kA}));   // b at the bottom
    EXPECT_EQ(TextureUtility::Rotate90(row, 2, 1), TextureUtility::Rotate90(row, 2, 1, true));
}

TEST(TextureUtilityRotate90, TurnsAThreeByTwoImageAndFourTurnsGiveItBack) {
    // Rows from the bottom: [a b c] below [d e f].
    const std::vector<Color> image = {kA, kB, kC, kD, kE, kF};
    // Counter-clockwise: the bottom row becomes the right column, read upwards. 2 wide, 3 tall.
    const std::vector<Color> ccw = TextureUtility::Rotate90(image, 3, 2, false);
    EXPECT_EQ(ccw, (std::vector<Color>{kD, kA, kE, kB, kF, kC}));
    // Clockwise: the bottom row becomes the left column, read downwards.
    const std::vector<Color> cw = TextureUtility::Rotate90(image, 3, 2, true);
    EXPECT_EQ(cw, (std::vector<Color>{kC, kF, kB, kE, kA, kD}));

    std::vector<Color> back = image;
    for (int turn = 0; turn < 4; ++turn) back = TextureUtility::Rotate90(back, turn % 2 ? 2 : 3, turn % 2 ? 3 : 2, false);
    EXPECT_EQ(back, image);
    EXPECT_EQ(TextureUtility::Rotate90(TextureUtility::Rotate90(image, 3, 2, true), 2, 3, false), image);
    EXPECT_EQ(image, (std::vector<Color>{kA, kB, kC, kD, kE, kF}));  // the source is left alone
}

TEST(TextureUtilityRotate90, ASizeThatDoesNotMatchThePixelsIsRefused) {
    const std::vector<Color> five(5);
    EXPECT_THROW(TextureUtility::Rotate90(five, 3, 2), std::invalid_argument);
    EXPECT_THROW(TextureUtility::Rotate90(five, -5, -1), std::invalid_argument);
    EXPECT_TRUE(TextureUtility::Rotate90({}, 0, 4).empty());
}

TEST(TextureUtilityScale, ATargetBelowOneByOneWarnsAndGivesNothing) {
    const Texture2D source(4, 4, {10, 20, 30, 255});
    for (const auto& [w, h] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{-2, 5}}) {
        engine::LogCapture log;
        EXPECT_EQ(TextureUtility::Scale(source, w, h), nullptr);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Scale is impossible! Target size should be at least 1x1"));
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
    }
}

TEST(TextureUtilityScale, ATargetOverTheTextureCapWarnsInsteadOfAllocating) {
    const Texture2D source(2, 2);
    engine::LogCapture log;
    EXPECT_EQ(TextureUtility::Scale(source, 100000, 100000), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

TEST(TextureUtilityScale, ResultHasExactlyTheTargetSizeNoNameAndLeavesTheSourceAlone) {
    Texture2D source(5, 3, {200, 100, 50, 255});
    source.set_name("painting");
    const auto before = source.pixels();
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 2}, std::pair{2, 9}, std::pair{5, 3}}) {
        const auto scaled = TextureUtility::Scale(source, w, h);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->width(), w);
        EXPECT_EQ(scaled->height(), h);
        EXPECT_TRUE(scaled->name().empty());
        EXPECT_EQ(scaled->get_pixel32(w - 1, h - 1), (Color32{200, 100, 50, 255}));
    }
    EXPECT_EQ(source.pixels(), before);
    EXPECT_EQ(source.name(), "painting");
}

// Each target pixel samples at its lower-left corner, not its centre.
TEST(TextureUtilityScale, SamplesAtEachPixelsLowerLeftCorner) {
    Texture2D source(2, 1);
    source.set_pixel32(0, 0, {255, 0, 0, 255});
    source.set_pixel32(1, 0, {0, 255, 0, 255});

    const auto up = TextureUtility::Scale(source, 4, 1);  // u = 0, 0.25, 0.5, 0.75
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->get_pixel32(0, 0), (Color32{255, 0, 0, 255}));    // clamped at the edge
    EXPECT_EQ(up->get_pixel32(1, 0), (Color32{255, 0, 0, 255}));    // the centre of the red texel
    EXPECT_EQ(up->get_pixel32(2, 0), (Color32{128, 128, 0, 255}));  // half way
    EXPECT_EQ(up->get_pixel32(3, 0), (Color32{0, 255, 0, 255}));    // the centre of the green texel

    // So even the same size is not a copy: pixel 1 samples the border between the two.
    const auto same = TextureUtility::Scale(source, 2, 1);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->get_pixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(same->get_pixel32(1, 0), (Color32{128, 128, 0, 255}));
}
