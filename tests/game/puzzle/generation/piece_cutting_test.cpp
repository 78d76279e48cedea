#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/image/texture.hpp"
#include "game/puzzle/generation/PuzzleElement.hpp"
#include "game/puzzle/generation/TextureUtility.hpp"

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using engine::Vector2;

namespace {

constexpr int B = 20, SW = 8, SH = 6;  // B within 2 x SW .. 4 x SW, as the generator keeps it

// Each pixel's colour spells its own coordinates, so a cut piece tells where its pixels came from.
Texture2D coordinate_picture(int w, int h) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.set_pixel32(x, y, {static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255),
                                 static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4)), 255});
    return t;
}
std::pair<int, int> coordinates_of(Color32 c) { return {c.r | ((c.b & 15) << 8), c.g | ((c.b >> 4) << 8)}; }

// A random tab outline: either hard (alpha 0 or 1) or soft (any 8-bit alpha).
Texture2D tab_shape(unsigned seed, bool hard) {
    std::mt19937 rng(seed);
    Texture2D t(SW, SH);
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) {
            const auto a = static_cast<std::uint8_t>(hard ? (rng() % 2) * 255 : rng() % 256);
            t.set_pixel32(x, y, {0, 0, 0, a});
        }
    return t;
}

struct Cut {
    int x = 0, y = 0;
    PuzzleElement element;
    std::shared_ptr<Texture2D> texture;
    Vector2 pivot;
};

using Edges = std::vector<std::array<int, 4>>;  // per cell (row order from the top): top, left, bottom, right

// Random complementary edges, flat on the border, as the generator draws them.
Edges random_edges(int cols, int rows, unsigned seed) {
    std::mt19937 rng(seed);
    Edges edges(static_cast<std::size_t>(cols * rows));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            auto& e = edges[static_cast<std::size_t>(y * cols + x)];
            e[0] = y == 0 ? 0 : -edges[static_cast<std::size_t>((y - 1) * cols + x)][2];
            e[1] = x == 0 ? 0 : -edges[static_cast<std::size_t>(y * cols + x - 1)][3];
            e[2] = y == rows - 1 ? 0 : (rng() % 2 ? 1 : -1);
            e[3] = x == cols - 1 ? 0 : (rng() % 2 ? 1 : -1);
        }
    return edges;
}

// Cuts the whole grid the way the generator does: ratio W / cols / B in floats, left pixels
// the tab shape turned counter-clockwise.
std::vector<Cut> cut_grid(const Texture2D& picture, int cols, int rows, const Edges& edges, const Texture2D& shape) {
    const std::vector<Color> top = shape.get_pixels();
    const std::vector<Color> left = TextureUtility::Rotate90(top, SW, SH, false);
    const Vector2 ratio{static_cast<float>(picture.width()) / static_cast<float>(cols) / static_cast<float>(B),
                        static_cast<float>(picture.height()) / static_cast<float>(rows) / static_cast<float>(B)};
    std::vector<Cut> cuts;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const auto& e = edges[static_cast<std::size_t>(y * cols + x)];
            Cut c{x, y, PuzzleElement(e[0], e[1], e[2], e[3], B, shape, top, left), nullptr, {}};
            c.texture = PuzzleElement::ExtractFromImage(picture, c.element, x, y, B, ratio);
            c.pivot = c.element.GetPivot(*c.texture, ratio);
            cuts.push_back(std::move(c));
        }
    return cuts;
}

// The grid cell an image pixel lies in, by its centre, in exact integer arithmetic.
std::pair<int, int> cell_of(int X, int Y, int W, int H, int cols, int rows) {
    const int top_row = H - 1 - Y;
    return {(2 * X + 1) * cols / (2 * W), (2 * top_row + 1) * rows / (2 * H)};
}
// A pixel centre exactly on a cell border would make "its cell" a matter of rounding.
bool centres_avoid_borders(int size, int cells) {
    for (int p = 0; p < size; ++p)
        if ((2 * p + 1) * cells % (2 * size) == 0) return false;
    return true;
}

struct Grid { int cols, rows, width, height; };
// Ratios whole, fractional, below 1, and different in x and y.
const Grid kGrids[] = {
    {2, 2, 40, 40},    // 1 x 1
    {3, 2, 120, 80},   // 2 x 2
    {4, 3, 100, 90},   // 1.25 x 1.5
    {5, 4, 73, 60},    // 0.73 x 0.75
    {7, 5, 333, 251},  // 2.38 x 2.51
    {6, 4, 250, 168},  // 2.08 x 2.1
    {11, 3, 500, 300}, // 2.27 x 5
    {3, 11, 47, 212},  // 0.78 x 0.96
};

}  // namespace

TEST(PieceCutting, EveryPixelOfTheGridBelongsToExactlyOnePieceAndPiecesReachOnlyIntoFacingBlanks) {
    for (const Grid& g : kGrids) {
        ASSERT_TRUE(centres_avoid_borders(g.width, g.cols) && centres_avoid_borders(g.height, g.rows));
        const Texture2D picture = coordinate_picture(g.width, g.height);
        for (const unsigned seed : {1u, 2u, 3u}) {
            for (const bool hard : {true, false}) {
                SCOPED_TRACE(testing::Message() << g.cols << " x " << g.rows << " over " << g.width << " x "
                                                << g.height << ", seed " << seed << (hard ? ", hard" : ", soft"));
                const std::vector<Cut> cuts =
                    cut_grid(picture, g.cols, g.rows, random_edges(g.cols, g.rows, seed), tab_shape(seed * 7, hard));
                std::vector<int> alpha_sum(static_cast<std::size_t>(g.width * g.height), 0);
                std::vector<int> owners(alpha_sum.size(), 0);
                int strays = 0;
                for (const Cut& c : cuts) {
                    const auto& el = c.element;
                    const Texture2D& t = *c.texture;
                    for (int ly = 0; ly < t.height(); ++ly)
                        for (int lx = 0; lx < t.width(); ++lx) {
                            const Color32 p = t.get_pixel32(lx, ly);
                            if (p.a == 0) continue;
                            const auto [X, Y] = coordinates_of(p);
                            const std::size_t i = static_cast<std::size_t>(Y * g.width + X);
                            alpha_sum[i] += p.a;
                            ++owners[i];
                            const auto [cx, cy] = cell_of(X, Y, g.width, g.height, g.cols, g.rows);
                            const bool own = cx == c.x && cy == c.y;
                            const bool through_tab = (cx == c.x && cy == c.y - 1 && el.top == 1) ||
                                                     (cx == c.x && cy == c.y + 1 && el.bottom == 1) ||
                                                     (cx == c.x - 1 && cy == c.y && el.left == 1) ||
                                                     (cx == c.x + 1 && cy == c.y && el.right == 1);
                            if (!own && !through_tab && ++strays <= 3) {
                                ADD_FAILURE() << "piece (" << c.x << ", " << c.y << ") holds pixel (" << X << ", " << Y
                                              << ") of cell (" << cx << ", " << cy << ")";
                            }
                        }
                }
                int wrong = 0;
                for (std::size_t i = 0; i < alpha_sum.size(); ++i) {
                    const bool ok = alpha_sum[i] == 255 && (!hard || owners[i] == 1);
                    if (!ok && ++wrong <= 3) {
                        ADD_FAILURE() << "pixel (" << i % static_cast<std::size_t>(g.width) << ", "
                                      << i / static_cast<std::size_t>(g.width) << "): alpha " << alpha_sum[i] << " over "
                                      << owners[i] << " pieces";
                    }
                }
                EXPECT_EQ(wrong, 0);
                EXPECT_EQ(strays, 0);
            }
        }
    }
}

// Two pieces only, so every pixel missing from the blank piece's square is the blank.
TEST(PieceCutting, ATabAndTheBlankFacingItCoverExactlyTheSameImagePixels) {
    struct Case { int cols, rows, width, height; std::array<int, 4> first, second; };
    const Case cases[] = {
        {2, 1, 40, 20, {0, 0, 0, +1}, {0, -1, 0, 0}},   // tab to the right, ratio 1
        {2, 1, 40, 20, {0, 0, 0, -1}, {0, +1, 0, 0}},   // tab to the left
        {2, 1, 50, 18, {0, 0, 0, +1}, {0, -1, 0, 0}},   // 1.25 x 0.9
        {2, 1, 94, 33, {0, 0, 0, -1}, {0, +1, 0, 0}},   // 2.35 x 1.65
        {1, 2, 20, 40, {0, 0, +1, 0}, {-1, 0, 0, 0}},   // tab downwards
        {1, 2, 20, 40, {0, 0, -1, 0}, {+1, 0, 0, 0}},   // tab upwards
        {1, 2, 37, 62, {0, 0, +1, 0}, {-1, 0, 0, 0}},   // 1.85 x 1.55
        {1, 2, 15, 26, {0, 0, -1, 0}, {+1, 0, 0, 0}},   // 0.75 x 0.65
    };
    for (const Case& k : cases) {
        for (const bool hard : {true, false}) {
            SCOPED_TRACE(testing::Message() << k.cols << " x " << k.rows << " over " << k.width << " x " << k.height
                                            << (hard ? ", hard" : ", soft") << ", first right/bottom "
                                            << k.first[3] + k.first[2]);
            ASSERT_TRUE(centres_avoid_borders(k.width, k.cols) && centres_avoid_borders(k.height, k.rows));
            const Texture2D picture = coordinate_picture(k.width, k.height);
            const std::vector<Cut> cuts = cut_grid(picture, k.cols, k.rows, {k.first, k.second}, tab_shape(11, hard));
            const bool first_has_tab = k.first[2] + k.first[3] > 0;
            const Cut& tab = cuts[first_has_tab ? 0 : 1];
            const Cut& blank = cuts[first_has_tab ? 1 : 0];

            std::set<std::pair<int, int>> tab_pixels, blank_pixels;
            std::vector<int> tab_alpha(static_cast<std::size_t>(k.width * k.height), 0);
            for (int ly = 0; ly < tab.texture->height(); ++ly)
                for (int lx = 0; lx < tab.texture->width(); ++lx) {
                    const Color32 p = tab.texture->get_pixel32(lx, ly);
                    const auto [X, Y] = coordinates_of(p);
                    if (p.a > 0 && cell_of(X, Y, k.width, k.height, k.cols, k.rows) != std::pair{tab.x, tab.y}) {
                        tab_pixels.insert({X, Y});
                        tab_alpha[static_cast<std::size_t>(Y * k.width + X)] = p.a;
                    }
                }
            for (int ly = 0; ly < blank.texture->height(); ++ly)
                for (int lx = 0; lx < blank.texture->width(); ++lx) {
                    const Color32 p = blank.texture->get_pixel32(lx, ly);
                    const auto [X, Y] = coordinates_of(p);
                    if (cell_of(X, Y, k.width, k.height, k.cols, k.rows) != std::pair{blank.x, blank.y}) continue;
                    if (p.a < 255) blank_pixels.insert({X, Y});
                    EXPECT_EQ(p.a + tab_alpha[static_cast<std::size_t>(Y * k.width + X)], 255) << X << "," << Y;
                }
            EXPECT_FALSE(tab_pixels.empty());
            EXPECT_EQ(tab_pixels, blank_pixels);
        }
    }
}

// With each piece placed at its cell's top-left corner by its pivot, every pixel lands where
// it was in the picture: the squares tile the picture without a shift at any ratio.
TEST(PieceCutting, ThePivotPutsEveryPieceImageBackOnThePicturePixelsItCameFrom) {
    for (const Grid& g : kGrids) {
        SCOPED_TRACE(testing::Message() << g.cols << " x " << g.rows << " over " << g.width << " x " << g.height);
        const Texture2D picture = coordinate_picture(g.width, g.height);
        const float rx = static_cast<float>(g.width) / static_cast<float>(g.cols) / B;
        const float ry = static_cast<float>(g.height) / static_cast<float>(g.rows) / B;
        for (const Cut& c : cut_grid(picture, g.cols, g.rows, random_edges(g.cols, g.rows, 5), tab_shape(5, true))) {
            const Texture2D& t = *c.texture;
            const auto [X0, Y0] = coordinates_of(t.get_pixel32(0, 0));
            // Left edge: the corner's column minus the pivot's share of the width.
            const double left = double{rx} * B * c.x - double{c.pivot.x} * t.width();
            const double bottom = g.height - double{ry} * B * c.y - double{c.pivot.y} * t.height();
            EXPECT_NEAR(left, X0, 1e-3) << "piece " << c.x << "," << c.y;
            EXPECT_NEAR(bottom, Y0, 1e-3) << "piece " << c.x << "," << c.y;
            EXPECT_EQ(t.wrap_mode(), engine::WrapMode::Clamp);
        }
    }
}

// At whole-number ratios the cut is exactly the block of the plain formulas, masked by ApplyMask,
// and the pivot is (rx * L / width, 1 - ry * T / height).
TEST(PieceCutting, AtWholeRatiosTheCutIsTheFormulaBlockMaskedByApplyMask) {
    const Texture2D shape = tab_shape(3, false);
    const std::vector<Color> top = shape.get_pixels();
    const std::vector<Color> left = TextureUtility::Rotate90(top, SW, SH, false);
    struct Case { int x, y; std::array<int, 4> codes; int rx, ry; };
    const Case cases[] = {
        {1, 1, {+1, +1, +1, +1}, 1, 1}, {1, 1, {-1, -1, -1, -1}, 2, 3},
        {1, 1, {+1, -1, -1, +1}, 3, 2}, {0, 0, {0, 0, +1, +1}, 2, 2},
        {2, 2, {+1, +1, 0, 0}, 1, 2},   {2, 0, {0, -1, -1, 0}, 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "piece " << k.x << "," << k.y << " ratio " << k.rx << "x" << k.ry);
        const int W = 3 * B * k.rx, H = 3 * B * k.ry;
        const Texture2D picture = coordinate_picture(W, H);
        PuzzleElement el(k.codes[0], k.codes[1], k.codes[2], k.codes[3], B, shape, top, left);
        const Vector2 ratio{static_cast<float>(k.rx), static_cast<float>(k.ry)};
        const int L = static_cast<int>(el.pixelOffset.x), T = static_cast<int>(el.pixelOffset.y);
        const int D = static_cast<int>(el.pixelOffset.height);
        const int px = k.rx * (B * k.x - L);
        const int py = H - k.ry * (B * (k.y + 1)) - k.ry * D;
        const int w = k.rx * el.maskWidth, h = k.ry * el.maskHeight;
        Texture2D want(w, h);
        el.ApplyMask(picture.get_pixels(px, py, w, h), want);

        const auto got = PuzzleElement::ExtractFromImage(picture, el, k.x, k.y, B, ratio);
        ASSERT_EQ(got->width(), w);
        ASSERT_EQ(got->height(), h);
        EXPECT_EQ(got->pixels(), want.pixels());
        const Vector2 pivot = el.GetPivot(*got, ratio);
        EXPECT_FLOAT_EQ(pivot.x, static_cast<float>(k.rx * L) / static_cast<float>(w));
        EXPECT_FLOAT_EQ(pivot.y, 1.0f - static_cast<float>(k.ry * T) / static_cast<float>(h));
    }
}

TEST(PieceCutting, ABlockOutsideThePictureOrAnEmptyPieceImageIsAnErrorNotARead) {
    const Texture2D shape = tab_shape(1, true);
    const std::vector<Color> top = shape.get_pixels();
    const std::vector<Color> left = TextureUtility::Rotate90(top, SW, SH, false);
    const Texture2D picture = coordinate_picture(2 * B, 2 * B);

    // A tab across the picture's border reaches past its edge.
    for (const auto& codes : {std::array{0, +1, 0, 0}, std::array{+1, 0, 0, 0}}) {
        PuzzleElement el(codes[0], codes[1], codes[2], codes[3], B, shape, top, left);
        EXPECT_THROW(PuzzleElement::ExtractFromImage(picture, el, 0, 0, B, {1, 1}), std::out_of_range);
    }
    PuzzleElement inner(0, 0, +1, +1, B, shape, top, left);
    EXPECT_THROW(PuzzleElement::ExtractFromImage(picture, inner, 1, 1, B, {1, 1}), std::out_of_range);
    // A picture far too small for its grid gives no pixels at all.
    EXPECT_THROW(PuzzleElement::ExtractFromImage(picture, inner, 0, 0, B, {0.01f, 0.01f}), std::invalid_argument);
    for (const Vector2 bad : {Vector2{0, 1}, Vector2{1, -1}, Vector2{NAN, 1}}) {
        EXPECT_THROW(PuzzleElement::ExtractFromImage(picture, inner, 0, 0, B, bad), std::invalid_argument);
    }
    // The pivot of a texture it did not cut falls back to the formula, and never divides by zero.
    EXPECT_EQ(inner.GetPivot(Texture2D{}, {1, 1}), (Vector2{0, 0}));
}

// The cut against the rule written out pixel by pixel: each pixel's colour from the picture and
// its alpha times the mask cell its centre falls in, rounded as floats round it. Translucent
// pictures, blanks (one minus a tab alpha), blanks meeting in a corner (products) and tab
// alphas that are no byte fraction all take their own path through the byte mask.
TEST(PieceCutting, TheCutEqualsThePixelByPixelRuleOnTranslucentPictures) {
    auto alpha_at = [](int x, int y) {
        const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
        return static_cast<std::uint8_t>(h % 3 == 0 ? 255 : h % 7 == 0 ? 0 : (h >> 4) % 256);
    };
    auto odd_alphas = [](std::vector<Color> pixels) {
        for (Color& c : pixels) c.a = c.a * 0.9137f + 0.0311f;
        return pixels;
    };
    struct Case { int base, sw, sh; bool soft, odd; std::array<int, 4> codes; float rx, ry; };
    const Case cases[] = {
        {B, SW, SH, false, false, {+1, -1, -1, +1}, 1.37f, 0.81f},
        {B, SW, SH, true, false, {-1, -1, -1, -1}, 0.73f, 1.0f},
        {B, SW, SH, true, false, {+1, +1, +1, +1}, 2.5f, 1.9f},
        {B, SW, SH, true, true, {-1, +1, +1, -1}, 1.1f, 1.3f},
        {12, 8, 6, true, false, {-1, -1, -1, -1}, 1.6f, 0.9f},  // blanks overlap in the corners
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "case codes " << k.codes[0] << k.codes[1] << k.codes[2] << k.codes[3]
                                        << " base " << k.base << " ratio " << k.rx << "x" << k.ry);
        std::mt19937 rng(static_cast<unsigned>(k.base * 7 + k.sw));
        Texture2D shape(k.sw, k.sh);
        for (int y = 0; y < k.sh; ++y)
            for (int x = 0; x < k.sw; ++x)
                shape.set_pixel32(x, y, {0, 0, 0, static_cast<std::uint8_t>(k.soft ? rng() % 256 : (rng() % 2) * 255)});
        std::vector<Color> top = shape.get_pixels();
        std::vector<Color> left = TextureUtility::Rotate90(top, k.sw, k.sh, false);
        if (k.odd) {
            top = odd_alphas(top);
            left = odd_alphas(left);
        }
        const int cx = 1, cy = 1;
        const int W = static_cast<int>(std::ceil(3 * k.base * k.rx)), H = static_cast<int>(std::ceil(3 * k.base * k.ry));
        Texture2D picture = coordinate_picture(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Color32 c = picture.get_pixel32(x, y);
                c.a = alpha_at(x, y);
                picture.set_pixel32(x, y, c);
            }
        PuzzleElement el(k.codes[0], k.codes[1], k.codes[2], k.codes[3], k.base, shape, top, left);
        const auto got = PuzzleElement::ExtractFromImage(picture, el, cx, cy, k.base, {k.rx, k.ry});

        const int gx0 = k.base * cx - static_cast<int>(el.pixelOffset.x);
        const int gy0 = k.base * cy - static_cast<int>(el.pixelOffset.y);
        const int mw = el.maskWidth, mh = el.maskHeight;
        int mismatches = 0;
        for (int j = 0; j < got->height(); ++j)
            for (int i = 0; i < got->width(); ++i) {
                const Color32 c = got->get_pixel32(i, j);
                const auto [x, y] = coordinates_of(c);
                const int col = static_cast<int>(std::floor((x + 0.5) / static_cast<double>(k.rx))) - gx0;
                const int from_top = static_cast<int>(std::floor((H - 1 - y + 0.5) / static_cast<double>(k.ry))) - gy0;
                ASSERT_TRUE(col >= 0 && col < mw && from_top >= 0 && from_top < mh) << i << "," << j;
                const float m = el.GetMask()[static_cast<std::size_t>((mh - 1 - from_top) * mw + col)];
                Color32 want = picture.get_pixel32(x, y);
                want.a = engine::unit_to_byte(engine::byte_to_unit(alpha_at(x, y)) * m);
                if (!(c == want) && ++mismatches <= 5) ADD_FAILURE() << "pixel " << i << "," << j << " alpha " << int{c.a} << " want " << int{want.a};
            }
        EXPECT_EQ(mismatches, 0);
    }
}
