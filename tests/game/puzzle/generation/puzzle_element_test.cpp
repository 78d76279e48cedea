#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/image/texture.hpp"
#include "game/puzzle/generation/PuzzleElement.hpp"

using engine::Color;
using engine::Texture2D;

namespace {

// Alphas all different and inside (0, 1), so a wrong index, direction or copy/cut mode shows.
std::vector<Color> distinct_alphas(int n, int salt) {
    std::vector<Color> out;
    for (int i = 0; i < n; ++i) {
        const int k = (i * 7919 + salt * 104729) % 1201;
        out.push_back({0, 0, 0, static_cast<float>(k + 1) / 1203.0f});
    }
    return out;
}

struct TabShape {
    Texture2D texture;
    std::vector<Color> top, left;
    TabShape(int sw, int sh) : texture(sw, sh), top(distinct_alphas(sw * sh, 1)), left(distinct_alphas(sw * sh, 2)) {}
};

float at(const PuzzleElement& e, int col, int row) {
    return e.GetMask()[static_cast<std::size_t>(row) * static_cast<std::size_t>(e.maskWidth) +
                       static_cast<std::size_t>(col)];
}

}  // namespace

// Tab shape 40 x 30, B 160, top +1, left +1, bottom -1, right -1: the worked example, each
// region with its source, walk direction and mode, and every other cell checked too.
TEST(PuzzleElementMask, WorkedExampleHasItsMarginsRegionsAndWalkDirections) {
    const TabShape tab(40, 30);
    const PuzzleElement e(+1, +1, -1, -1, 160, tab.texture, tab.top, tab.left);

    EXPECT_EQ(e.top, 1);
    EXPECT_EQ(e.left, 1);
    EXPECT_EQ(e.bottom, -1);
    EXPECT_EQ(e.right, -1);
    EXPECT_EQ(e.maskWidth, 190);
    EXPECT_EQ(e.maskHeight, 190);
    EXPECT_EQ(e.pixelOffset, (engine::Rect{30, 30, 0, 0}));  // left, top, right, bottom
    ASSERT_EQ(e.GetMask().size(), 190u * 190u);

    struct Region { const char* name; int c0, c1, r0, r1; const std::vector<Color>* source; bool forwards, copy; };
    const Region regions[] = {
        {"top tab", 90, 130, 160, 190, &tab.top, true, true},
        {"bottom blank", 90, 130, 0, 30, &tab.top, true, false},
        {"left tab", 0, 30, 60, 100, &tab.left, true, true},
        {"right blank", 160, 190, 60, 100, &tab.left, true, false},
    };
    // Expected mask: the square [30, 190) x [0, 160) of ones, then each region by plain index.
    std::vector<float> want(190 * 190, 0.0f);
    for (int r = 0; r < 160; ++r)
        for (int c = 30; c < 190; ++c) want[static_cast<std::size_t>(r * 190 + c)] = 1.0f;
    for (const Region& g : regions) {
        const int w = g.c1 - g.c0;
        const int n = w * (g.r1 - g.r0);
        ASSERT_EQ(static_cast<int>(g.source->size()), n) << g.name;
        for (int r = g.r0; r < g.r1; ++r) {
            for (int c = g.c0; c < g.c1; ++c) {
                const int i = (r - g.r0) * w + (c - g.c0);
                const float a = (*g.source)[static_cast<std::size_t>(g.forwards ? i : n - 1 - i)].a;
                float& cell = want[static_cast<std::size_t>(r * 190 + c)];
                cell = g.copy ? a : cell * (1.0f - a);
            }
        }
    }
    int mismatches = 0;
    for (int r = 0; r < 190; ++r) {
        for (int c = 0; c < 190; ++c) {
            if (at(e, c, r) != want[static_cast<std::size_t>(r * 190 + c)] && ++mismatches <= 5) {
                ADD_FAILURE() << "cell (" << c << ", " << r << "): " << at(e, c, r) << " want "
                              << want[static_cast<std::size_t>(r * 190 + c)];
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The neighbours of the worked example: the upper one's bottom blank and the left one's right
// blank are the exact complement of this piece's top and left tabs, cell for cell in the shared
// grid, whatever the neighbours' other edges (which move their squares within their masks).
TEST(PuzzleElementMask, ABlankIsTheComplementOfTheFacingTabInTheSameOrientation) {
    const TabShape tab(40, 30);
    const PuzzleElement piece(+1, +1, -1, -1, 160, tab.texture, tab.top, tab.left);
    const int L = 30;

    for (const int side : {0, 1, -1}) {
        SCOPED_TRACE(testing::Message() << "other edges " << side);
        // Above: its bottom faces our top tab. Its square column c sits at our column c - L_u + L.
        const PuzzleElement upper(0, side, -1, side, 160, tab.texture, tab.top, tab.left);
        const int Lu = static_cast<int>(upper.pixelOffset.x);
        for (int k = 0; k < 30; ++k)
            for (int c = 90; c < 130; ++c)
                ASSERT_FLOAT_EQ(at(upper, c - L + Lu, k), 1.0f - at(piece, c, 160 + k)) << c << "," << k;

        // Left: its right edge faces our left tab, in the rightmost 30 columns of its square.
        const PuzzleElement leftNeighbour(side, 0, side, -1, 160, tab.texture, tab.top, tab.left);
        const int Dl = static_cast<int>(leftNeighbour.pixelOffset.height);
        for (int r = 60; r < 100; ++r)
            for (int k = 0; k < 30; ++k)
                ASSERT_FLOAT_EQ(at(leftNeighbour, leftNeighbour.maskWidth - 30 + k, r + Dl), 1.0f - at(piece, k, r))
                    << k << "," << r;
    }
}

TEST(PuzzleElementMask, AllFlatEdgesGiveASquareOfOnesAndTheFlatFlagSkipsTheShapes) {
    const TabShape tab(40, 30);
    const PuzzleElement flat(0, 0, 0, 0, 160, tab.texture, tab.top, tab.left);
    EXPECT_EQ(flat.maskWidth, 160);
    EXPECT_EQ(flat.maskHeight, 160);
    EXPECT_EQ(flat.GetMask(), std::vector<float>(160 * 160, 1.0f));

    // The margins still follow the codes; only the tab and blank shapes are left out.
    const PuzzleElement plain(+1, -1, +1, -1, 160, tab.texture, {}, {}, true);
    ASSERT_EQ(plain.maskWidth, 160);
    ASSERT_EQ(plain.maskHeight, 220);
    for (int r = 0; r < 220; ++r)
        for (int c = 0; c < 160; ++c) ASSERT_EQ(at(plain, c, r), (r >= 30 && r < 190) ? 1.0f : 0.0f) << c << "," << r;
}

TEST(PuzzleElementMask, AnOddSpareWidthCentresTheTabByTruncation) {
    // B 81, SW 40: (81 - 40) / 2 = 20, so the top tab covers columns [20, 60).
    Texture2D shape(40, 30);
    const std::vector<Color> solid(40 * 30, Color{0, 0, 0, 1});
    const PuzzleElement e(+1, 0, 0, 0, 81, shape, solid, solid);
    ASSERT_EQ(e.maskHeight, 111);
    for (int r = 81; r < 111; ++r)
        for (int c = 0; c < 81; ++c) ASSERT_EQ(at(e, c, r), (c >= 20 && c < 60) ? 1.0f : 0.0f) << c << "," << r;
}

TEST(PuzzleElementMask, InputsThatWouldReachOutsideTheMaskAreRefused) {
    const TabShape tab(40, 30);
    const std::vector<Color> short_pixels(40 * 30 - 1);
    Texture2D long_shape(40, 170), wide_shape(170, 30), empty_shape;
    struct Case { const char* name; int top, left, bottom, right, base; const Texture2D* shape; bool short_top; };
    const Case cases[] = {
        {"code 2", 2, 0, 0, 0, 160, &tab.texture, false},
        {"code -3", 0, 0, -3, 0, 160, &tab.texture, false},
        {"base 0", 0, 0, 0, 0, 0, &tab.texture, false},
        {"tab longer than the square", -1, 0, 0, 0, 160, &long_shape, false},
        {"tab wider than the square", 0, 1, 0, 0, 160, &wide_shape, false},
        {"no tab shape", 0, 0, 0, 1, 160, &empty_shape, false},
        {"too few tab pixels", 1, 0, 0, 0, 160, &tab.texture, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Color>& top = c.short_top ? short_pixels : tab.top;
        EXPECT_THROW(PuzzleElement(c.top, c.left, c.bottom, c.right, c.base, *c.shape, top, tab.left),
                     std::invalid_argument);
    }
    // A flat piece needs no tab shape at all.
    EXPECT_NO_THROW(PuzzleElement(0, 0, 0, 0, 160, empty_shape, {}, {}));
}

TEST(PuzzleElementApplyMask, EachResultPixelTakesTheNearestMaskCellAtOrBelowAndMultipliesAlpha) {
    // A 3 x 3 flat piece with a 1 x 1 "tab" 1 long: mask 3 x 4, the top row a single cell.
    Texture2D shape(1, 1);
    const std::vector<Color> half = {Color{0, 0, 0, 0.5f}};
    const PuzzleElement e(+1, 0, 0, 0, 3, shape, half, half);
    ASSERT_EQ(e.maskWidth, 3);
    ASSERT_EQ(e.maskHeight, 4);

    struct Case { int w, h; };
    for (const Case size : {Case{6, 8}, Case{3, 4}, Case{2, 3}, Case{7, 5}}) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        Texture2D result(size.w, size.h);
        const std::vector<Color> source(static_cast<std::size_t>(size.w * size.h), Color{0.2f, 0.4f, 0.6f, 0.5f});
        const auto before = result.version();
        e.ApplyMask(source, result);
        EXPECT_GT(result.version(), before);
        for (int y = 0; y < size.h; ++y) {
            for (int x = 0; x < size.w; ++x) {
                const float m = at(e, 3 * x / size.w, 4 * y / size.h);
                const engine::Color32 want = engine::to_color32({0.2f, 0.4f, 0.6f, 0.5f * m});
                ASSERT_EQ(result.get_pixel32(x, y), want) << x << "," << y;
            }
        }
    }
    // Twice the mask size: mask cell (1, 3), the half tab, covers pixels x 2..3, y 6..7 alone.
    Texture2D doubled(6, 8);
    e.ApplyMask(std::vector<Color>(48, Color{1, 1, 1, 1}), doubled);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(doubled.get_pixel32(x, y).a, y < 6 ? 255 : (x == 2 || x == 3) ? 128 : 0) << x << "," << y;

    Texture2D result(3, 4);
    EXPECT_THROW(e.ApplyMask(std::vector<Color>(11), result), std::invalid_argument);
}
