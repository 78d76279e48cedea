/*
 * Checks how a texture is sampled, read in blocks and written, and how colours convert between
 * bytes and floats. Small hand-filled textures with row 0 at the bottom give each texel a known
 * value, so a wrong row order or offset shows as a wrong colour. Blocks outside the texture and
 * lists of the wrong length must throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/image/texture.hpp"

using namespace engine;

namespace {

// 2 x 2: bottom row red, green; top row blue, white (row 0 is the bottom row).
Texture2D four_colours() {
    Texture2D t(2, 2);
    t.set_pixel32(0, 0, {255, 0, 0, 255});
    t.set_pixel32(1, 0, {0, 255, 0, 255});
    t.set_pixel32(0, 1, {0, 0, 255, 255});
    t.set_pixel32(1, 1, {255, 255, 255, 255});
    return t;
}

void expect_color(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.a, want.a, 1e-5f);
}

}  // namespace

TEST(Texture2D, BilinearSampleIsExactAtTexelCentresBlendsBetweenThemAndClampsAtTheEdges) {
    const Texture2D t = four_colours();
    struct Case { float u, v; Color want; };
    // Texel centres lie at 0.25 and 0.75 in a texture two texels wide. For u 0.375 the position is
    // 0.375 * 2 - 0.5 = 0.25 texels past the first centre, which gives three quarters red and one
    // quarter green.
    const Case cases[] = {
        {0.25f, 0.25f, {1, 0, 0, 1}},           // centre of the bottom-left texel
        {0.75f, 0.75f, {1, 1, 1, 1}},           // centre of the top-right texel
        {0.5f, 0.25f, {0.5f, 0.5f, 0, 1}},      // half way along the bottom row
        {0.25f, 0.5f, {0.5f, 0, 0.5f, 1}},      // half way up the left column
        {0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 1}},    // the middle: all four equally
        {0.375f, 0.25f, {0.75f, 0.25f, 0, 1}},  // a quarter of the way to green
        {0.0f, 0.0f, {1, 0, 0, 1}},             // corners clamp instead of wrapping
        {1.0f, 1.0f, {1, 1, 1, 1}},
        {-3.0f, 0.75f, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "u " << c.u << " v " << c.v);
        expect_color(t.get_pixel_bilinear(c.u, c.v), c.want);
    }
}

TEST(Texture2D, BlockReadReturnsRowsFromTheBottomAndRefusesAnyBlockReachingOutside) {
    // Red holds ten times x and green ten times y, so each pixel read back names its own position.
    Texture2D t(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            t.set_pixel32(x, y, {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0, 255});

    const std::vector<Color> block = t.get_pixels(1, 1, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    const Color32 want[] = {{10, 10, 0, 255}, {20, 10, 0, 255}, {10, 20, 0, 255}, {20, 20, 0, 255}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(to_color32(block[static_cast<std::size_t>(i)]), want[i]) << i;

    struct Bad { int x, y, w, h; };
    // Negative corners and sizes, blocks that stick out by one, and one larger than the texture.
    // With width 0x7fffffff the sum x + w no longer fits in an int, so the range check must not
    // depend on that sum.
    const Bad bad[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {3, 0, 2, 1}, {0, 2, 1, 2},
                       {0, 0, -1, 1}, {1, 1, 0x7fffffff, 1}, {0, 0, 5, 3}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(testing::Message() << b.x << "," << b.y << " " << b.w << "x" << b.h);
        EXPECT_THROW(t.get_pixels(b.x, b.y, b.w, b.h), std::out_of_range);
        EXPECT_THROW(t.get_pixels32(b.x, b.y, b.w, b.h), std::out_of_range);
    }
    // An empty block is allowed even at the far corner, just past the last pixel.
    EXPECT_TRUE(t.get_pixels(4, 3, 0, 0).empty());
    const std::vector<Color32> bytes = t.get_pixels32(1, 1, 2, 2);
    EXPECT_EQ(bytes, (std::vector<Color32>(std::begin(want), std::end(want))));
}

TEST(Texture2D, WritingAllPixelsNeedsExactlyOneColourPerPixelAndBumpsTheVersion) {
    Texture2D t(2, 1);
    const auto before = t.version();
    // The alpha of 0.5 becomes 127.5 on the byte scale and rounds up to the 128 expected below.
    const std::vector<Color> two = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
    t.set_pixels(two);
    EXPECT_GT(t.version(), before);
    EXPECT_EQ(t.get_pixel32(1, 0), (Color32{0, 0, 255, 128}));

    const std::vector<Color> three(3);
    EXPECT_THROW(t.set_pixels(three), std::invalid_argument);
    // The refused write must leave the earlier pixels as they were.
    EXPECT_EQ(t.get_pixel32(0, 0), (Color32{255, 0, 0, 255}));
}

TEST(Texture2D, EveryByteSurvivesTheTripThroughFloatsAndHalvesRoundUp) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        // Converting to float and back must be exact for each of the 256 values, or repeated
        // conversions would make colours drift.
        ASSERT_EQ(unit_to_byte(byte_to_unit(byte)), byte);
        ASSERT_EQ(to_color32(to_color(Color32{byte, byte, byte, byte})), (Color32{byte, byte, byte, byte}));
    }
    struct Case { float v; std::uint8_t want; };
    // 0.5 * 255 is 127.5 and goes up, 127.4 goes down. Out-of-range values are clamped, infinity
    // included, and NaN gives 0.
    const Case cases[] = {{0.5f, 128}, {127.4f / 255.0f, 127}, {-1.0f, 0}, {2.0f, 255}, {NAN, 0}, {INFINITY, 255}};
    for (const Case& c : cases) EXPECT_EQ(unit_to_byte(c.v), c.want) << c.v;
}
