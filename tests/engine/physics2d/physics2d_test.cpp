/*
 * Checks 2D point and ray queries against colliders placed in a scene. Shapes are given in local
 * space and reach the world through their object's transform and its parents, so several tests
 * pick points that only the right order of scale, rotation and offset puts inside. Where colliders
 * overlap, the order of the results matters: point tests go by depth and then by creation, rays by
 * distance. The last test joins the camera to these queries, the way a press on the screen finds a
 * piece.
 */
#include <gtest/gtest.h>

#include "engine/app/screen.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

class Physics2DTest : public ::testing::Test {
protected:
    testkit::Harness h;

    // Makes an object with one box centred on it. Creation order decides ties in depth, so the
    // order of calls to this helper is part of a test.
    BoxCollider2D& box(const char* name, Vector3 at, Vector2 size = {2, 2}) {
        auto& o = h.object(name);
        o.transform().set_position(at);
        return o.add_component_with<BoxCollider2D>([&](BoxCollider2D& b) { b.size = size; });
    }
};

}  // namespace

TEST_F(Physics2DTest, ABoxHonoursPositionRotationScaleAndOffset) {
    auto& b = box("b", {10, 0, 0}, {4, 1});
    b.transform().set_rotation(Quaternion::euler(0, 0, 90));
    b.transform().set_local_scale({1, 2, 1});
    // Local 4 x 1, scaled to 4 x 2, turned a quarter: 2 wide and 4 tall around (10, 0).
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The turned box spans x 9 to 11 and y -2 to 2. (10.9, -1.9) is near a corner, while (11.5, 0)
    // would be inside if the quarter turn were left out.
    const Case turned[] = {{{10, 1.9f}, true}, {{10.9f, -1.9f}, true}, {{11.5f, 0}, false}, {{10, 2.1f}, false}};
    for (const Case& c : turned) EXPECT_EQ(b.overlap_point(c.p), c.inside) << c.p.x << "," << c.p.y;

    // The offset is in local space, so it moves along the turned x axis: world +y.
    b.offset = {0.5f, 0};
    // The shift is 0.5 along an axis of scale 1, so the box now spans y -1.5 to 2.5. That lets 2.4
    // in and puts -1.9, inside before, out.
    EXPECT_TRUE(b.overlap_point({10, 2.4f}));
    EXPECT_FALSE(b.overlap_point({10, -1.9f}));
}

TEST_F(Physics2DTest, ABoxTurnedByFortyFiveDegreesIsADiamond) {
    auto& b = box("b", {0, 0, 0});
    b.transform().set_rotation(Quaternion::euler(0, 0, 45));
    // The corners of a 2 x 2 box lie the square root of 2, about 1.414, from its centre. Turned,
    // the box holds points with |x| + |y| up to that: 1.3 passes, 0.8 + 0.8 = 1.6 does not.
    EXPECT_TRUE(b.overlap_point({1.3f, 0}));     // outside the untouched box
    EXPECT_FALSE(b.overlap_point({0.8f, 0.8f}));  // inside the untouched box
    const Bounds bb = b.bounds();
    EXPECT_NEAR(bb.extents.x, 1.41421f, 1e-4f);
    EXPECT_NEAR(bb.extents.y, 1.41421f, 1e-4f);
}

TEST_F(Physics2DTest, APolygonUnderATurnedAndScaledParentIsPlacedInTheWorld) {
    auto& group = h.object("group");
    group.transform().set_position({5, 5, 0});
    group.transform().set_rotation(Quaternion::euler(0, 0, 180));
    group.transform().set_local_scale({2, 2, 1});
    auto& piece = h.object("piece", &group.transform());
    // The local transform is set in full after parenting, so the numbers below don't depend on
    // what parenting did to it.
    piece.transform().set_local_position({1, 0, 0});
    piece.transform().set_local_rotation(Quaternion::identity());
    piece.transform().set_local_scale({1, 1, 1});
    auto& poly = piece.add_component<PolygonCollider2D>();
    // An L: the arm along +x is what the half turn sends to -x.
    poly.set_points({{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}});
    // Local (1.5, 0.25) of the piece -> group (2.5, 0.25) -> world (5 - 5, 5 - 0.5).
    EXPECT_EQ(Physics2D::overlap_point({0.2f, 4.6f}), &poly);
    // World (x, y) maps back to the piece's local ((3 - x) / 2, (5 - y) / 2), since the piece's
    // origin lands at (3, 5). The point tested above, (0.2, 4.6), is local (1.4, 0.2), inside the
    // arm that is 0.5 thick.
    EXPECT_EQ(Physics2D::overlap_point({0, 2}), nullptr);  // the L's notch, local (1.5, 1.5)
    EXPECT_EQ(Physics2D::overlap_point({2.5f, 2}), &poly);  // up the other arm, local (0.25, 1.5)
    // Local (-1.25, 0.2), beyond the L's corner on the side without an arm.
    EXPECT_EQ(Physics2D::overlap_point({5.5f, 4.6f}), nullptr);
}

TEST_F(Physics2DTest, OfOverlappingCollidersTheNearestIsReportedThenTheLaterCreated) {
    // A smaller z is nearer the viewer. The two near boxes share z -1, so only creation order
    // separates them, and they are offset so that some points fall in just one.
    auto& far = box("far", {0, 0, 0}, {10, 10});
    auto& near_a = box("near a", {0, 0, -1});
    auto& near_b = box("near b", {0.5f, 0, -1});
    auto& nearest_elsewhere = box("elsewhere", {4, 4, -5});

    // The point lies in three boxes. near_b wins the tie at z -1 because it was created later; the
    // box at z -5 is nearer still but doesn't cover the point, so it plays no part.
    EXPECT_EQ(Physics2D::overlap_point({0.2f, 0}), &near_b);
    EXPECT_EQ(Physics2D::overlap_point_all({0.2f, 0}), (std::vector<Collider2D*>{&near_b, &near_a, &far}));
    EXPECT_EQ(Physics2D::overlap_point({-0.8f, 0}), &near_a);
    EXPECT_EQ(Physics2D::overlap_point({3, -3}), &far);
    EXPECT_EQ(Physics2D::overlap_point({4, 4}), &nearest_elsewhere);
    EXPECT_EQ(Physics2D::overlap_point({20, 0}), nullptr);

    // A zero-direction ray (what a camera looking along +z casts) is the same point test.
    const RaycastHit2D hit = Physics2D::raycast({0.2f, 0}, {0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &near_b);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.transform(), &near_b.transform());
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOnActiveObjectsCount) {
    auto& back = box("back", {0, 0, 0});
    auto& front = box("front", {0, 0, -1});
    ASSERT_EQ(Physics2D::overlap_point({0, 0}), &front);

    // Each way of switching the front box off is undone before the next, so every check tests one
    // cause alone. The box behind must then be found in its place.
    front.object().set_active(false);
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), &back);
    front.object().set_active(true);

    auto& parent = h.object("parent");
    front.transform().set_parent(&parent.transform());
    // The front object's own flag stays on here; an inactive ancestor is enough to take its
    // collider out.
    parent.set_active(false);
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), &back);
    parent.set_active(true);

    front.set_enabled(false);
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), &back);
    front.set_enabled(true);

    // A destroyed collider leaves the queries at once, before the frame that follows, and must not
    // come back after it.
    h.scene().destroy(front);
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), &back);
    h.frame();
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), &back);
}

TEST_F(Physics2DTest, ARayReportsCollidersByDistanceAlongIt) {
    auto& first = box("first", {5, 0, 0});     // spans x 4..6
    auto& second = box("second", {9, 0, -3});  // nearer the viewer, but further along the ray
    // The direction has length 2, yet the distance is 4 and not 2: distances are in world units,
    // not in multiples of the direction.
    const RaycastHit2D hit = Physics2D::raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &first);
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    EXPECT_NEAR(hit.point.x, 4, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);

    // Depth has no say for a real ray: second is nearer the viewer at z -3 but starts at x 8, so
    // it comes after first.
    const auto all = Physics2D::raycast_all({0, 0}, {1, 0}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, &first);
    EXPECT_EQ(all[1].collider, &second);

    // The near side of the first box is at 4, so 3.9 falls just short. A negative length hits
    // nothing, and the upward ray passes both boxes by.
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 3.9f));
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, -1));
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {0, 1}));
}

TEST_F(Physics2DTest, AnEmptyPolygonHitsNothing) {
    // A polygon that was never given points has no area and no default shape to hit.
    h.object("p").add_component<PolygonCollider2D>();
    EXPECT_EQ(Physics2D::overlap_point({0, 0}), nullptr);
}

TEST(PolygonCollider2D, PathsGrowAndShrinkAndOutOfRangeReadsEmpty) {
    testkit::Harness h;
    auto& p = h.object("p").add_component<PolygonCollider2D>();
    // Setting path 2 on a new collider grows the list to three and leaves paths 0 and 1 empty.
    p.set_path(2, {{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(p.path_count(), 3);
    EXPECT_TRUE(p.path(0).empty());
    EXPECT_EQ(p.total_point_count(), 3);
    EXPECT_TRUE(p.path(7).empty());
    EXPECT_TRUE(p.path(-1).empty());
    // Cutting back to one path discards path 2, which held all three points.
    p.set_path_count(1);
    EXPECT_EQ(p.total_point_count(), 0);
    // A negative index is ignored and does not grow the list.
    p.set_path(-1, {{1, 1}});
    EXPECT_EQ(p.path_count(), 1);
}

// The pointer hit test as the game does it: the main camera's ray through the pointer,
// then a 2D ray test from the ray's origin along its x-y direction.
TEST(PointerHitTest, APressThroughALetterboxedCameraPicksThePieceDrawnOnTop) {
    testkit::Harness h;
    // The camera's picture is 0.8 x 2400 = 1920 pixels high for 10 world units, so one unit is 192
    // pixels. World (1, 2) is then 540 + 192 = 732 across and 1200 + 384 = 1584 up.
    screen().set_size(1080, 2400);
    auto& cam_obj = h.object("Main Camera");
    cam_obj.set_tag("MainCamera");
    cam_obj.transform().set_position({0, 0, -10});
    cam_obj.add_component_with<Camera>([](Camera& c) {
        c.orthographic_size = 5;
        c.rect = {0, 0.1f, 1, 0.8f};
    });
    auto piece = [&](const char* name, Vector3 at) -> Collider2D& {
        auto& o = h.object(name);
        o.transform().set_position(at);
        return o.add_component_with<BoxCollider2D>([](BoxCollider2D& b) { b.size = {1, 1}; });
    };
    // The lower piece spans x 0.5 to 1.5 and the upper one 0.9 to 1.9, so they share x = 1. With
    // the camera at z -10, the piece at -1.2 is the nearer.
    auto& under = piece("under", {1, 2, -0.6f});
    auto& over = piece("over", {1.4f, 2, -1.2f});

    auto pick = [](Vector2 screen_px) -> Collider2D* {
        // An orthographic ray runs along +z, so its x-y direction is zero and the raycast becomes
        // a point test at the origin's x and y. The piece drawn on top wins by its z.
        const Ray ray = Camera::main()->screen_point_to_ray({screen_px.x, screen_px.y, 0});
        return Physics2D::raycast(ray.origin.xy(), ray.direction.xy(), 100).collider;
    };
    // World (1, 2) is pixel (732, 1584) in the picture; (0.7, 2) only the lower piece covers.
    EXPECT_EQ(pick({732, 1584}), &over);
    EXPECT_EQ(pick({540 + 0.7f * 192, 1584}), &under);
    EXPECT_EQ(pick({540, 1200}), nullptr);
}
