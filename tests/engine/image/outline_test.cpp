/*
 * Traces the outline of a picture's opaque part, simplifies it, and checks the polygons by area,
 * extent and distance instead of by exact points. Small pictures are built from an alpha function,
 * so the expected shape follows from the formula. Coordinates are in pixels, with pixel centres at
 * halves.
 */
#include "engine/image/outline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics2d/shape2d.hpp"

using engine::Vector2;

namespace {

engine::Texture2D shape(int w, int h, const std::function<std::uint8_t(int, int)>& alpha) {
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.set_pixel32(x, y, {255, 255, 255, alpha(x, y)});
    return t;
}

// Shoelace formula: the result is positive for an anticlockwise outline and negative for a
// clockwise one, so it checks direction as well as size. The modulo closes the polygon from its
// last point to its first.
float signed_area(const std::vector<Vector2>& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return static_cast<float>(a / 2);
}

TEST(TraceOutline, AnOpaqueBlockIsOutlinedOnItsPixelEdgesAnticlockwise) {
    // Opaque columns 3..12, rows 2..7 of a 16 x 10 picture.
    const auto t = shape(16, 10, [](int x, int y) { return (x >= 3 && x <= 12 && y >= 2 && y <= 7) ? 255 : 0; });
    const auto outline = engine::trace_outline(t);
    ASSERT_GE(outline.size(), 4u);
    EXPECT_NEAR(signed_area(outline), 10.0f * 6.0f, 1.0f);  // the corners are cut by half a pixel
    for (const Vector2 p : outline) {
        // Column 3 begins at x 3 and column 12 ends at x 13; likewise rows 2..7 span y 2..8.
        EXPECT_GE(p.x, 3.0f - 1e-4f);
        EXPECT_LE(p.x, 13.0f + 1e-4f);
        EXPECT_GE(p.y, 2.0f - 1e-4f);
        EXPECT_LE(p.y, 8.0f + 1e-4f);
    }
    const auto simple = engine::simplify_outline(outline, 0.75f);
    // Four corners, each cut by one short edge, leave at most 4 * 2 = 8 points.
    EXPECT_LE(simple.size(), 8u);
    EXPECT_GT(signed_area(simple), 0.0f);
}

TEST(TraceOutline, OpaquePixelsOnThePictureEdgeCloseAlongThatEdge) {
    const auto t = shape(6, 6, [](int, int) { return 255; });
    const auto outline = engine::trace_outline(t);
    EXPECT_NEAR(signed_area(outline), 36.0f, 0.6f);
}

TEST(TraceOutline, FollowsTheHalfAlphaLevelBetweenPixels) {
    // Left half opaque, a column at 25 % and one at 75 %: the half level lies between them.
    const auto t = shape(8, 4, [](int x, int) -> std::uint8_t { return x < 3 ? 255 : x == 3 ? 191 : x == 4 ? 64 : 0; });
    const auto outline = engine::trace_outline(t);
    float max_x = 0;
    for (const Vector2 p : outline) max_x = std::max(max_x, p.x);
    // Centres 3.5 (0.75) and 4.5 (0.25): the level 0.5 crosses at 4.0.
    EXPECT_NEAR(max_x, 4.0f, 0.02f);
}

TEST(TraceOutline, AClearPictureHasNoOutline) {
    // Alpha 100 is below half of 255, so a faint picture counts as clear. A texture without any
    // pixels must give an empty outline too.
    EXPECT_TRUE(engine::trace_outline(shape(5, 5, [](int, int) { return 100; })).empty());
    EXPECT_TRUE(engine::trace_outline(engine::Texture2D(0, 0)).empty());
}

TEST(TraceOutline, ADiscKeepsItsAreaAndANotchStaysANotch) {
    // A disc of radius 20 with a 6-pixel-wide slot cut in from its right side.
    const auto t = shape(48, 48, [](int x, int y) -> std::uint8_t {
        const float dx = static_cast<float>(x) + 0.5f - 24, dy = static_cast<float>(y) + 0.5f - 24;
        // Clears columns from 28 on in rows 21..26, which makes the slot 6 pixels high and about
        // 16 long, up to the disc's edge at x 44.
        if (dx > 4 && std::fabs(dy) < 3) return 0;
        return dx * dx + dy * dy <= 400 ? 255 : 0;
    });
    const auto simple = engine::simplify_outline(engine::trace_outline(t), 1.0f);
    EXPECT_LT(simple.size(), 60u);
    EXPECT_NEAR(signed_area(simple), 3.14159f * 400 - 16 * 6, 40.0f);
    const std::vector<engine::shape2d::Path> paths{simple};
    EXPECT_FALSE(engine::shape2d::contains(paths, {34, 24}));  // in the slot
    EXPECT_TRUE(engine::shape2d::contains(paths, {34, 30}));   // beside it
    EXPECT_TRUE(engine::shape2d::contains(paths, {24, 24}));
}

TEST(SimplifyOutline, EveryDroppedPointStaysWithinTheTolerance) {
    std::vector<Vector2> wavy;
    for (int i = 0; i < 200; ++i) {
        const float a = static_cast<float>(i) / 200 * 2 * 3.14159f;
        // Nine waves around the circle, with the radius running between 47 and 53.
        const float r = 50 + 3 * std::sin(a * 9);
        wavy.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const float tol = 0.8f;
    const auto simple = engine::simplify_outline(wavy, tol);
    ASSERT_GE(simple.size(), 3u);
    EXPECT_LT(simple.size(), wavy.size());
    auto distance = [](Vector2 p, Vector2 a, Vector2 b) {
        const Vector2 ab = b - a;
        float t = Vector2::dot(p - a, ab) / ab.sqr_magnitude();
        // Clamping measures to the edge itself and not to the endless line through it. The
        // division above needs two distinct end points.
        t = std::clamp(t, 0.0f, 1.0f);
        return (p - (a + ab * t)).magnitude();
    };
    for (const Vector2 p : wavy) {
        float best = 1e9f;
        for (std::size_t i = 0; i < simple.size(); ++i)
            best = std::min(best, distance(p, simple[i], simple[(i + 1) % simple.size()]));
        // The small extra allows for float rounding.
        EXPECT_LE(best, tol + 1e-3f);
    }
}

}  // namespace
