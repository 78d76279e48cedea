/*
 * Checks the TextureUtility helpers on pictures of a few pixels, small enough to work out each
 * expected result by hand. Helpers that work on float colour vectors are compared with a tolerance
 * through ExpectColorNear, while texture results are compared as exact 8-bit pixels. Numbered
 * builds sources whose pixels carry their own coordinates, and Mark gives the value to expect
 * wherever such a pixel should land. Refused sizes, crops, file names and sources come back as an
 * empty or false result plus log lines, so a LogCapture has to exist before the failing call.
 * Textures are indexed with row 0 at the bottom, which decides what top, bottom and clockwise mean
 * here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/image/png.hpp"
#include "engine/image/texture.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/loopback_http.hpp"
#include "game/puzzle/generation/TextureUtility.hpp"

using engine::Color;
using engine::Color32;
using engine::LogLevel;
using engine::Texture2D;
using TU = TextureUtility;

namespace {

// Allowed error per float channel. It is far below one 8-bit step (1/255, about 0.0039), so it
// absorbs rounding without hiding a visible colour change.
constexpr float kEps = 1e-4f;

// Uses EXPECT rather than ASSERT, so one wrong colour reports all its wrong channels at once; the
// label tells apart calls made from the same test.
void ExpectColorNear(const Color& actual, const Color& expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.r, expected.r, kEps) << what;
    EXPECT_NEAR(actual.g, expected.g, kEps) << what;
    EXPECT_NEAR(actual.b, expected.b, kEps) << what;
    EXPECT_NEAR(actual.a, expected.a, kEps) << what;
}

// A w x h texture whose pixel (x, y) encodes its own position, so any move shows.
Texture2D Numbered(int w, int h) {
    // Red is 10 + x and green 10 + y, so pixel (2, 1) is (12, 11, 7, 255). The values stay unique
    // up to coordinate 245; at 246 the cast to 8 bits wraps to 0. Full alpha makes each pixel
    // count as content when cropping by transparency.
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.set_pixel32(x, y, Color32{static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(10 + y), 7, 255});
    return t;
}

// Must use the same formula as Numbered, since the geometry tests compare its result with pixels
// that Numbered wrote.
Color32 Mark(int x, int y) { return {static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(10 + y), 7, 255}; }

}  // namespace

// Hue is a fraction of a full turn, not degrees, and alpha passes through to w. For (1, 0, 0.5)
// the hue would be 60 * -0.5 = -30 degrees, so a turn is added: 330 / 360, about 0.917. Black and
// grey have no spread between channels, and both hue and saturation must then come out as 0 rather
// than as a division by zero.
TEST(TextureUtilityHsb, ColorToHsbaTable) {
    struct Case {
        Color color;
        TU::Vector4 hsba;
    } cases[] = {
        {{1, 0, 0, 0.3f}, {0, 1, 1, 0.3f}},
        {{0, 0, 1, 1}, {240.0f / 360.0f, 1, 1, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {{1, 0, 0.5f, 1}, {(60.0f * -0.5f + 360.0f) / 360.0f, 1, 1, 1}},  // red top, g < b
        {{0, 1, 0, 1}, {120.0f / 360.0f, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const TU::Vector4 got = TU::ColorToHSBA(c.color);
        EXPECT_NEAR(got.x, c.hsba.x, kEps);
        EXPECT_NEAR(got.y, c.hsba.y, kEps);
        EXPECT_NEAR(got.z, c.hsba.z, kEps);
        EXPECT_NEAR(got.w, c.hsba.w, kEps);
    }
}

// Hue 0.5 is 180 degrees, hence cyan. With saturation 0 the hue of 0.3 has no effect and the
// brightness 0.4 fills all three channels. The round trip takes one colour from each 60 degree
// sector, with channels that differ, so two swapped channels in a single sector would show.
TEST(TextureUtilityHsb, HsbaToColorSectorsAndUnwrappedHues) {
    ExpectColorNear(TU::HSBAtoColor({0.5f, 1, 1, 1}), {0, 1, 1, 1}, "cyan");
    ExpectColorNear(TU::HSBAtoColor({0.3f, 0, 0.4f, 0.5f}), {0.4f, 0.4f, 0.4f, 0.5f}, "no saturation is grey");
    // Round trip through every sector.
    for (const Color c : {Color{1, 0.2f, 0, 1}, Color{0.6f, 1, 0, 1}, Color{0, 1, 0.3f, 1}, Color{0, 0.4f, 1, 1},
                          Color{0.7f, 0, 1, 1}, Color{1, 0, 0.2f, 1}})
        ExpectColorNear(TU::HSBAtoColor(TU::ColorToHSBA(c)), c, "round trip");
}

TEST(TextureUtilityHsb, ChangeHsbShiftsHueWithoutWrapping) {
    const std::vector<Color> red = {{1, 0, 0, 1}};
    ExpectColorNear(TU::ChangeHSB(red, 0.5f, 0, 0)[0], {0, 1, 1, 1});
    // 1.25 is past a full turn and takes the last row with f = 0.5.
    ExpectColorNear(TU::ChangeHSB(red, 1.25f, 0, 0)[0], {1, 0.5f, 0, 1});
    Texture2D t(1, 1, Color32{255, 0, 0, 255});
    const auto shifted = TU::ChangeHSB(t, 0.5f, 0, 0);
    EXPECT_EQ(shifted->get_pixel32(0, 0), (Color32{0, 255, 255, 255}));
    EXPECT_EQ(t.get_pixel32(0, 0), (Color32{255, 0, 0, 255})) << "source unchanged";
}

// The average includes alpha: (1 + 0.25) / 2 = 0.625. Grey is the plain mean, (0.2 + 0.4 + 0.6) /
// 3 = 0.4, not a weighted brightness. Colorize multiplies channel, tint and intensity, so blue is
// 0.6 * 2 * 2 = 2.4, and the tint's alpha of 0 is ignored. Negative is three times the average
// less twice the pixel, which gives blue 1.05 - 1.2 = -0.15, also left unclamped.
TEST(TextureUtilityColor, PerPixelRulesTable) {
    const std::vector<Color> src = {{0.2f, 0.4f, 0.6f, 1}, {0.6f, 0.2f, 0.1f, 0.25f}};
    const Color avg{0.4f, 0.3f, 0.35f, 0.625f};
    ExpectColorNear(TU::GetAverageColor(src), avg);
    ExpectColorNear(TU::InvertTransparency(src)[1], {0.6f, 0.2f, 0.1f, 0.75f});
    ExpectColorNear(TU::Grayscale(src)[0], {0.4f, 0.4f, 0.4f, 1});
    ExpectColorNear(TU::Colorize(src, {0.5f, 1, 2, 0}, 2)[0], {0.2f, 0.8f, 2.4f, 1}, "colorize, not clamped");
    ExpectColorNear(TU::Colorize(src, {0.5f, 1, 2, 0}, -1)[0], {0, 0, 0, 1}, "negative intensity is 0");
    ExpectColorNear(TU::Negative(src)[0], {3 * 0.4f - 2 * 0.2f, 3 * 0.3f - 2 * 0.4f, 3 * 0.35f - 2 * 0.6f, 1});
    // Contrast 1 keeps, 0 and below flatten to the average (alpha kept).
    for (std::size_t i = 0; i < src.size(); ++i) ExpectColorNear(TU::Contrast(src, 1)[i], src[i]);
    for (const float k : {0.0f, -2.0f}) {
        const auto flat = TU::Contrast(src, k);
        ExpectColorNear(flat[1], {avg.r, avg.g, avg.b, 0.25f});
    }
    // Contrast scales the distance from the average: green is 0.3 + (0.4 - 0.3) * 2 = 0.5, and red
    // is 0.4 + (0.2 - 0.4) * 2 = 0.
    ExpectColorNear(TU::Contrast(src, 2)[0], {0.0f, 0.5f, 0.85f, 1});
}

// The 0.001 difference in green, squared, is the 1e-6 named below. One 8-bit step is larger still,
// so for colours read from 8-bit pixels a match means equal channels, alpha included.
TEST(TextureUtilityColor, MakeColorTransparentMatchesAllFourChannels) {
    const std::vector<Color> src = {{1, 0, 0, 1}, {1, 0, 0, 0.5f}, {1, 0.001f, 0, 1}};
    const auto out = TU::MakeColorTransparent(src, {1, 0, 0, 1});
    EXPECT_EQ(out[0].a, 0.0f);
    EXPECT_EQ(out[1].a, 0.5f) << "alpha differs: no match";
    EXPECT_EQ(out[2].a, 1.0f) << "distance 1e-6 is over the tolerance";
    EXPECT_EQ(src[0].a, 1.0f) << "source unchanged";
}

TEST(TextureUtilityColor, ColorDiapasonGreysOutsideTheHueRange) {
    const std::vector<Color> src = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}};
    // Red (0) to green (1/3): blue turns grey.
    auto out = TU::ColorDiapason(src, {1, 0, 0, 1}, {0, 1, 0, 1});
    // Both ends of the range are kept: red lies exactly on the lower hue 0 and green on the upper
    // 1/3. Blue, at hue 2/3, is replaced by its channel mean, (0 + 0 + 1) / 3.
    ExpectColorNear(out[0], src[0]);
    ExpectColorNear(out[1], src[1]);
    ExpectColorNear(out[2], {1.0f / 3, 1.0f / 3, 1.0f / 3, 1});
    // A reversed range does not wrap: everything is grey.
    out = TU::ColorDiapason(src, {0, 1, 0, 1}, {1, 0, 0, 1});
    // No hue is both at least 1/3 and at most 0, so even the two end colours turn grey. Each pixel
    // keeps its own alpha, 0.5 for the second.
    for (std::size_t i = 0; i < src.size(); ++i) ExpectColorNear(out[i], {1.0f / 3, 1.0f / 3, 1.0f / 3, src[i].a});
}

TEST(TextureUtilityCreate, CreateAndClear) {
    const auto t = TU::CreateTexture(3, 2, {0, 1, 0, 1});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->get_pixel32(2, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(TU::CreatePixelArray(3, 2, {1, 0, 0, 1}).size(), 6u);
    std::vector<Color> arr(4, Color{0, 0, 0, 0});
    // The vector form fills the caller's array and returns a reference to it, whereas the texture
    // form below builds a new texture and leaves its source green.
    auto& same = TU::Clear(arr, {1, 1, 1, 1});
    EXPECT_EQ(&same, &arr);
    EXPECT_EQ(arr[3], (Color{1, 1, 1, 1}));
    const auto cleared = TU::Clear(*t, {0, 0, 1, 1});
    EXPECT_EQ(cleared->get_pixel32(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(t->get_pixel32(0, 0), (Color32{0, 255, 0, 255}));
    engine::LogCapture log;
    // A negative size gives an empty pointer and one warning, not an exception, so callers have to
    // test the result before using it.
    EXPECT_FALSE(TU::CreateTexture(-1, 2, {}));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

// Sizes swap on a quarter turn, 3 x 2 becoming 2 x 3, and leaving out the flag means clockwise.
// With row 0 at the bottom, the bottom right pixel (2, 0) goes to (1, 2), top right, when turned
// counter-clockwise, and to (0, 0), bottom left, when turned clockwise.
TEST(TextureUtilityGeometry, FlipsAndQuarterTurns) {
    const Texture2D src = Numbered(3, 2);
    const auto h = TU::FlipHorizontally(src);
    const auto v = TU::FlipVertically(src);
    const auto ccw = TU::Rotate90(src, false);
    const auto cw = TU::Rotate90(src);
    ASSERT_EQ(ccw->width(), 2);
    ASSERT_EQ(ccw->height(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(h->get_pixel32(2 - x, y), Mark(x, y));
            EXPECT_EQ(v->get_pixel32(x, 1 - y), Mark(x, y));
            EXPECT_EQ(ccw->get_pixel32(1 - y, x), Mark(x, y));
            EXPECT_EQ(cw->get_pixel32(y, 2 - x), Mark(x, y));
        }
}

// Going from 3 x 2 to 8 x 5 leaves 5 spare columns and 3 spare rows. Top therefore means y0 = 3,
// right means x0 = 5, and centre is 5 / 2 truncated to 2.
TEST(TextureUtilityGeometry, ExpandPlacesTheSourceByAlignment) {
    const Texture2D src = Numbered(3, 2);
    struct Case {
        TU::Alignment alignment;
        int x0, y0;
    } cases[] = {
        {TU::Alignment::TopLeft, 0, 3},     {TU::Alignment::TopRight, 5, 3},    {TU::Alignment::TopCenter, 2, 3},
        {TU::Alignment::BottomLeft, 0, 0},  {TU::Alignment::BottomRight, 5, 0}, {TU::Alignment::BottomCenter, 2, 0},
    };
    for (const auto& c : cases) {
        const auto out = TU::Expand(src, 8, 5, c.alignment);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->width(), 8);
        EXPECT_EQ(out->get_pixel32(c.x0, c.y0), Mark(0, 0)) << static_cast<int>(c.alignment);
        EXPECT_EQ(out->get_pixel32(c.x0 + 2, c.y0 + 1), Mark(2, 1));
        // Picks a column the source does not reach: 7 when it covers 0 to 2, otherwise 0, since
        // the other placements start at column 2 or 5.
        const int fx = c.x0 == 0 ? 7 : 0;
        EXPECT_EQ(out->get_pixel32(fx, c.y0), (Color32{255, 0, 0, 0})) << "fill is transparent red";
    }
    // An alignment outside the enum still returns the enlarged canvas, and the corner that
    // BottomLeft would have covered holds just the fill.
    const auto none = TU::Expand(src, 8, 5, static_cast<TU::Alignment>(9));
    EXPECT_EQ(none->get_pixel32(0, 0), (Color32{255, 0, 0, 0}));
    engine::LogCapture log;
    // One side that is too small is enough to refuse: width 2 is below 3, although height 5 would
    // fit.
    EXPECT_FALSE(TU::Expand(src, 2, 5, TU::Alignment::TopLeft));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Expand is impossible! New size should be bigger than _source rect"));
}

TEST(TextureUtilityGeometry, CropTakesCeilingsAndRefusesOutside) {
    const Texture2D src = Numbered(4, 4);
    // The left edge 0.5 rounds up to 1, so source columns 1 and 2 are taken.
    const auto out = TU::Crop(src, {0.5f, 0, 2, 2});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width(), 2);
    EXPECT_EQ(out->height(), 2);
    EXPECT_EQ(out->get_pixel32(0, 0), Mark(1, 0));
    EXPECT_EQ(out->get_pixel32(1, 1), Mark(2, 1));
    engine::LogCapture log;
    // Position and size are rounded up separately before the bounds check. In the last case 0.5 +
    // 3.4 = 3.9 would fit in 4 columns, but 1 + 4 = 5 does not.
    for (const engine::Rect r : {engine::Rect{3, 0, 2, 2}, engine::Rect{-1, 0, 2, 2}, engine::Rect{0, 0, 2, -1},
                                 engine::Rect{0.5f, 0, 3.4f, 2}}) {  // the last reaches past once rounded up
        EXPECT_FALSE(TU::Crop(src, r));
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 4u);
    EXPECT_TRUE(log.contains("Crop is impossible! Crop _rect should be within _source rect"));
}

TEST(TextureUtilityGeometry, AutoCropFindsTheContentBox) {
    Texture2D t(5, 4, Color32{0, 0, 0, 0});
    engine::LogCapture log;
    auto whole = TU::AutoCropTransparency(t);
    EXPECT_EQ(whole->width(), 5) << "nothing to keep: the whole image";
    t.set_pixel32(0, 0, Color32{1, 2, 3, 255});
    auto one = TU::AutoCropTransparency(t);
    EXPECT_EQ(one->width(), 1);
    EXPECT_EQ(one->height(), 1);
    // Alpha 1 out of 255 already counts as content. The box now runs from (0, 0) to (3, 2) with
    // both ends included, so it measures 3 - 0 + 1 = 4 by 2 - 0 + 1 = 3.
    t.set_pixel32(3, 2, Color32{9, 9, 9, 1});
    auto box = TU::AutoCropTransparency(t);
    EXPECT_EQ(box->width(), 4);
    EXPECT_EQ(box->height(), 3);
    EXPECT_EQ(box->get_pixel32(3, 2), (Color32{9, 9, 9, 1}));
    // Colour form: white background around a dark pixel at (2, 1).
    Texture2D w(4, 3, Color32{255, 255, 255, 255});
    w.set_pixel32(2, 1, Color32{0, 0, 0, 255});
    auto dark = TU::AutoCropColor(w, {1, 1, 1, 1});
    EXPECT_EQ(dark->width(), 1);
    EXPECT_EQ(dark->get_pixel32(0, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(TU::AutoCropTransparency(Numbered(3, 3))->width(), 3);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

// The mask is stretched over the target: with 2 mask columns for 4 target columns, columns 0 and 1
// read the opaque cell and 2 and 3 the clear one. Multiplying would have left alpha 128 where 255
// is expected.
TEST(TextureUtilityMask, MaskAlphaReplacesAlphaScaledToTheTarget) {
    Texture2D src(4, 2, Color32{200, 100, 50, 128});
    Texture2D mask(2, 1);
    mask.set_pixel32(0, 0, Color32{0, 0, 0, 255});
    mask.set_pixel32(1, 0, Color32{0, 0, 0, 0});
    const auto out = TU::ApplyMask(src, mask);
    EXPECT_EQ(out->get_pixel32(1, 1), (Color32{200, 100, 50, 255})) << "replaced, not multiplied";
    EXPECT_EQ(out->get_pixel32(2, 0), (Color32{200, 100, 50, 0}));
    std::vector<Color> pixels(8, Color{0.5f, 0.5f, 0.5f, 0.5f});
    Texture2D result(4, 2);
    const auto version = result.version();
    // This form changes the caller's pixels as well as the result texture, so pass a copy if the
    // old alphas are still needed. The texture's version must rise so that a holder can tell its
    // content has changed.
    TU::ApplyMask(pixels, mask, result);
    EXPECT_EQ(pixels[0].a, 1.0f);
    EXPECT_EQ(pixels[3].a, 0.0f);
    EXPECT_EQ(result.get_pixel32(0, 0).a, 255);
    EXPECT_GT(result.version(), version);
    std::vector<Color> short_pixels(3);
    // Three pixels cannot fill a 4 x 2 result; unlike the refused crops and sizes, this is
    // reported by an exception.
    EXPECT_THROW(TU::ApplyMask(short_pixels, mask, result), std::invalid_argument);
}

TEST(TextureUtilityBoolean, GrowsTheCanvasAndPlacesBothImages) {
    const Texture2D base(4, 4, Color32{255, 0, 0, 255});
    const Texture2D add(2, 2, Color32{0, 0, 255, 255});
    // The added image covers columns 3 and 4, so the canvas grows to 3 + 2 = 5 columns while the
    // height stays 4. Pixel (4, 2) lies outside both images and stays clear.
    auto out = TU::ApplyBooleanOperation(TU::BooleanOperation::Union, base, add, {3, 0});
    ASSERT_EQ(out->width(), 5);
    ASSERT_EQ(out->height(), 4);
    EXPECT_EQ(out->get_pixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(out->get_pixel32(3, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(out->get_pixel32(4, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(out->get_pixel32(4, 2), (Color32{0, 0, 0, 0}));
    // A negative offset does not widen the canvas: it stays 4 columns, and column 2 still shows
    // the base.
    out = TU::ApplyBooleanOperation(TU::BooleanOperation::Union, base, add, {-1, 0});
    EXPECT_EQ(out->width(), 4);
    EXPECT_EQ(out->get_pixel32(0, 0), (Color32{0, 0, 255, 255})) << "both at x = 0";
    EXPECT_EQ(out->get_pixel32(2, 0), (Color32{255, 0, 0, 255}));
}

// Column 0 has both images opaque; in column 1 the base is clear and the added image is blue.
// Where both are opaque the added colour is used in all three modes, and subtraction sets its
// alpha to 0. Where the base is clear, subtraction still draws the added pixel but intersection
// leaves the result empty.
TEST(TextureUtilityBoolean, SubtractionAndIntersectionTable) {
    Texture2D base(2, 1, Color32{255, 0, 0, 255});
    base.set_pixel32(1, 0, Color32{0, 0, 0, 0});
    Texture2D add(2, 1, Color32{0, 0, 255, 255});
    add.set_pixel32(0, 0, Color32{0, 255, 0, 255});
    const auto sub = TU::ApplyBooleanOperation(TU::BooleanOperation::Subtraction, base, add, {0, 0});
    EXPECT_EQ(sub->get_pixel32(0, 0), (Color32{0, 255, 0, 0})) << "overlap turns transparent";
    EXPECT_EQ(sub->get_pixel32(1, 0), (Color32{0, 0, 255, 255})) << "drawn over the clear part";
    const auto inter = TU::ApplyBooleanOperation(TU::BooleanOperation::Intersection, base, add, {0, 0});
    EXPECT_EQ(inter->get_pixel32(0, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(inter->get_pixel32(1, 0), (Color32{0, 0, 0, 0}));
    const auto uni = TU::ApplyBooleanOperation(TU::BooleanOperation::Union, base, add, {0, 0});
    EXPECT_EQ(uni->get_pixel32(0, 0), (Color32{0, 255, 0, 255}));
}

TEST(TextureUtilityRotate, ZeroIsACopyAndAHalfTurnMirrorsBothWays) {
    const Texture2D src = Numbered(4, 4);
    const auto same = TU::Rotate(src, 0);
    EXPECT_EQ(same->pixels(), src.pixels());
    const auto half = TU::Rotate(src, 180);
    // With the centre at (2, 2) and ceilings, (x, y) reads (4 - x, 4 - y); row/column 0 fall off.
    EXPECT_EQ(half->get_pixel32(1, 1), Mark(3, 3));
    EXPECT_EQ(half->get_pixel32(3, 2), Mark(1, 2));
    // Pixel (0, 1) would read (4, 3), and column 4 is outside a 4 wide source, so it becomes clear
    // instead of repeating the edge.
    EXPECT_EQ(half->get_pixel32(0, 1), (Color32{0, 0, 0, 0}));
}

TEST(TextureUtilityStroke, BlendTableAndOutlines) {
    // Blending works on all four channels without clamping. Subdivide is a divided by b, so alpha
    // is 0.5 / 0.1 = 5; b has no zero channel here. MaskAlpha keeps the colour of a and takes the
    // alpha of b, and an unknown mode returns a unchanged.
    const Color a{0.5f, 0.5f, 0.5f, 0.5f}, b{0.25f, 2, 1, 0.1f};
    struct Case {
        TU::BlendMode mode;
        Color expected;
    } cases[] = {
        {TU::BlendMode::Normal, b},
        {TU::BlendMode::Additive, {0.75f, 2.5f, 1.5f, 0.6f}},
        {TU::BlendMode::Subtraction, {0.25f, -1.5f, -0.5f, 0.4f}},
        {TU::BlendMode::Multiply, {0.125f, 1, 0.5f, 0.05f}},
        {TU::BlendMode::Subdivide, {2, 0.25f, 0.5f, 5}},
        {TU::BlendMode::MaskAlpha, {0.5f, 0.5f, 0.5f, 0.1f}},
        {static_cast<TU::BlendMode>(42), a},
    };
    for (const auto& c : cases) ExpectColorNear(TU::BlendColors(a, b, c.mode), c.expected);

    // 5 x 5 clear with an opaque 3 x 3 centre: a stroke of 1 marks only the border pixels (none
    // are on the image edge); the centre keeps its colour.
    Texture2D t(5, 5, Color32{0, 0, 0, 0});
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) t.set_pixel32(x, y, Color32{255, 255, 255, 255});
    EXPECT_EQ(TU::Stroke(t, 0, {1, 0, 0, 1}, TU::BlendMode::Normal)->pixels(), t.pixels());
    const auto one = TU::Stroke(t, 1, {1, 0, 0, 1}, TU::BlendMode::Normal);
    EXPECT_EQ(one->get_pixel32(2, 2), (Color32{255, 255, 255, 255}));
    // With width 2, (1, 2) sits next to the clear (0, 2) and is painted, while the direct
    // neighbours of (2, 2) are all opaque and it keeps its colour. The stroke goes on opaque
    // pixels; the clear corner (0, 0) is not painted.
    const auto two = TU::Stroke(t, 2, {1, 0, 0, 1}, TU::BlendMode::Normal);
    EXPECT_EQ(two->get_pixel32(1, 2), (Color32{255, 0, 0, 255})) << "two to the left is clear";
    EXPECT_EQ(two->get_pixel32(2, 2), (Color32{255, 255, 255, 255})) << "nothing clear two away";
    EXPECT_EQ(two->get_pixel32(0, 0), (Color32{0, 0, 0, 0}));
    // An opaque edge pixel is stroked at k = 0.
    const Texture2D full(2, 2, Color32{255, 255, 255, 255});
    EXPECT_EQ(TU::Stroke(full, 1, {0, 0, 1, 1}, TU::BlendMode::Normal)->get_pixel32(1, 1), (Color32{0, 0, 255, 255}));
}

TEST(TextureUtilityFiles, SaveAsPngWritesOnlyPlainNamesInTheDataFolder) {
    // Must be created before the first save, because SaveAsPNG is given only a name and writes
    // into the current data folder, adding the .png ending itself.
    engine::TemporaryDataFolder folder;
    const Texture2D t = Numbered(3, 2);
    ASSERT_TRUE(TU::SaveAsPNG(t, "shot"));
    const auto loaded = engine::load_png(folder / "shot.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.texture->pixels(), t.pixels());
    // Overwrites.
    ASSERT_TRUE(TU::SaveAsPNG(Texture2D(1, 1), "shot"));
    EXPECT_EQ(engine::load_png(folder / "shot.png").texture->width(), 1);

    engine::LogCapture log;
    // Parent steps, both kinds of slash, an empty name and an absolute path are each refused with
    // one warning, six in all. The check after the loop looks where "../escape" would have landed,
    // one level above the data folder.
    for (const char* bad : {"../escape", "a/b", "a\\b", "..", "", "/tmp/abs"})
        EXPECT_FALSE(TU::SaveAsPNG(t, bad)) << bad;
    EXPECT_EQ(log.count(LogLevel::Warning), 6u);
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape.png"));

    const auto back = TU::LoadTexture("file://" + (folder / "shot.png").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 1);
}

TEST(TextureUtilityFiles, LoadTextureFetchesAWebAddressThroughTheDownloader) {
    engine::testkit::LoopbackHttpServer server;
    const auto png = engine::encode_png(Numbered(3, 2));
    ASSERT_TRUE(png.ok());
    // The texture name is expected to be the last part of the address without its ending,
    // "meadow". PNG is lossless, so the downloaded pixels can be compared exactly.
    server.serve("/meadow.png", std::string(png.bytes.begin(), png.bytes.end()));
    const auto t = TU::LoadTexture(server.address("/meadow.png"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->name(), "meadow");
    EXPECT_EQ(t->pixels(), Numbered(3, 2).pixels());
}

TEST(TextureUtilityFiles, LoadTextureFailureWritesThreeLines) {
    engine::TemporaryDataFolder folder;
    engine::testkit::LoopbackHttpServer server, hung(true);
    server.serve("/page.png", "<html>not a picture</html>", "text/html");
    engine::DownloadOptions limits = TU::LoadLimits();
    limits.timeout_ms = 300;  // the hung server never answers: the wait ends at the limit
    // Four ways to fail, which must look the same to the caller: no such file, an address the
    // server does not offer, a reply that is not a picture, and no reply at all.
    for (const std::string& path : {"file://" + (folder / "missing.png").string(), server.address("/missing.png"),
                                    server.address("/page.png"), hung.address("/a.png")}) {
        SCOPED_TRACE(path);
        // Created anew on each pass, so the count of three lines applies to one path and does not
        // add up over the loop.
        engine::LogCapture log;
        EXPECT_FALSE(TU::LoadTexture(path, limits));
        ASSERT_EQ(log.entries().size(), 3u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.entries()[0].message, "Probably this is wrong external source: " + path);
        EXPECT_EQ(log.entries()[1].message,
                  "DON'T FORGET: the path should starts from 'http://'(for online image) or from 'file://'(for local)");
        EXPECT_EQ(log.entries()[2].level, LogLevel::Info);
    }
}
