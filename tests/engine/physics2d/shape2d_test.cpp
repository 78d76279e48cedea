#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics2d/shape2d.hpp"

using namespace engine;
using shape2d::Path;

namespace {

// A 10 x 10 piece with a tab out of its right side and a blank cut into its top, both
// with a neck narrower than the head, as jigsaw pieces have.
Path jigsaw_piece() {
    return {{0, 0},   {10, 0},  {10, 4},  {11, 4},  {11, 2.5f}, {14, 2.5f}, {14, 7.5f}, {11, 7.5f}, {11, 6}, {10, 6},
            {10, 10}, {6, 10},  {6, 9},   {7.5f, 9}, {7.5f, 6},  {2.5f, 6},  {2.5f, 9},  {4, 9},     {4, 10}, {0, 10}};
}

// The same shape as a set membership; the outline counts as inside. Valid for x off the
// outline's vertical edges.
bool in_piece(float x, float y) {
    const bool tab = (x >= 10 && x <= 11 && y >= 4 && y <= 6) || (x >= 11 && x <= 14 && y >= 2.5f && y <= 7.5f);
    const bool body = x >= 0 && x <= 10 && y >= 0 && y <= 10;
    const bool blank = (x > 4 && x < 6 && y >= 9) || (x > 2.5f && x < 7.5f && y > 6 && y < 9);
    return tab || (body && !blank);
}

}  // namespace

TEST(Shape2D, AConcavePieceMatchesItsShapeOnAGridThroughEveryVertexHeight) {
    Path forward = jigsaw_piece();
    Path backward(forward.rbegin(), forward.rend());
    // y on every multiple of 0.5 (the height of every vertex and horizontal edge), x a
    // quarter off the vertical edges.
    int inside = 0, points = 0;
    for (float y = -1; y <= 11; y += 0.5f) {
        for (float x = -0.75f; x <= 15; x += 0.5f) {
            const bool want = in_piece(x, y);
            EXPECT_EQ(shape2d::contains({forward}, {x, y}), want) << x << "," << y;
            EXPECT_EQ(shape2d::contains({backward}, {x, y}), want) << "clockwise " << x << "," << y;
            inside += want;
            ++points;
        }
    }
    EXPECT_GT(inside, points / 4);  // the grid really covers the piece
}

TEST(Shape2D, TheNeckOfATabAndTheMouthOfABlankAreTellingPoints) {
    const std::vector<Path> piece = {jigsaw_piece()};
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{13, 5}, true},      // tab head
        {{10.5f, 5}, true},   // tab neck
        {{10.5f, 7}, false},  // beside the neck, under the head's overhang
        {{5, 9.5f}, false},   // blank neck
        {{3, 8}, false},      // blank head under the overhang
        {{3, 9.5f}, true},    // body beside the blank's neck
        {{5, 10}, false},     // across the blank's mouth
        {{10, 5}, true},      // on the outline where the tab joins
        {{14, 7.5f}, true},   // a corner
        {{14.0001f, 5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(shape2d::contains(piece, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Shape2D, APathInsideAnotherCutsAHoleAndSeparatePathsAreIslands) {
    const std::vector<Path> frame = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}},
                                     {{20, 0}, {22, 0}, {21, 2}}};
    EXPECT_TRUE(shape2d::contains(frame, {1, 5}));
    EXPECT_FALSE(shape2d::contains(frame, {5, 5}));
    EXPECT_TRUE(shape2d::contains(frame, {3, 5}));  // on the hole's edge
    EXPECT_TRUE(shape2d::contains(frame, {21, 1}));
    EXPECT_FALSE(shape2d::contains(frame, {15, 1}));
}

TEST(Shape2D, DegeneratePathsEncloseNothing) {
    EXPECT_FALSE(shape2d::contains({}, {0, 0}));
    EXPECT_FALSE(shape2d::contains({{}}, {0, 0}));
    EXPECT_FALSE(shape2d::contains({{{0, 0}, {4, 0}}}, {2, 1}));
    EXPECT_TRUE(shape2d::contains({{{0, 0}, {4, 0}}}, {2, 0}));  // on the segment
}

TEST(Shape2D, ARayMeetsTheFirstOutlineAhead) {
    const std::vector<Path> piece = {jigsaw_piece()};
    struct Case {
        Vector2 origin, direction;
        float max;
        bool hit;
        float distance;
        Vector2 normal;
    };
    const Case cases[] = {
        {{-5, 5}, {1, 0}, 100, true, 5, {-1, 0}},
        {{-5, 5}, {3, 0}, 100, true, 5, {-1, 0}},   // direction length does not matter
        {{20, 5}, {-1, 0}, 100, true, 6, {1, 0}},   // the tab's end
        {{5, 20}, {0, -1}, 100, true, 14, {0, 1}},  // down through the blank's mouth to its floor
        {{-5, 5}, {1, 0}, 4.9f, false, 0, {}},
        {{5, 5}, {1, 0}, 100, true, 0, {-1, 0}},    // starts inside
        {{5, 5}, {0, 0}, 100, true, 0, {0, 0}},     // zero direction: a point test
        {{-5, 5}, {0, 0}, 100, false, 0, {}},
        {{-5, 5}, {-1, 0}, 100, false, 0, {}},      // pointing away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << " -> " << c.direction.x << ","
                                        << c.direction.y);
        const auto h = shape2d::raycast(piece, c.origin, c.direction, c.max);
        ASSERT_EQ(h.has_value(), c.hit);
        if (!h) continue;
        EXPECT_NEAR(h->distance, c.distance, 1e-5f);
        EXPECT_NEAR(h->normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(h->normal.y, c.normal.y, 1e-5f);
    }
}

TEST(Shape2D, ARayAlongAnEdgeStopsAtItsNearEnd) {
    const std::vector<Path> box = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
    const auto h = shape2d::raycast(box, {-3, 0}, {1, 0}, 100);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 3, 1e-6f);
    EXPECT_NEAR(h->point.x, 0, 1e-6f);
}
