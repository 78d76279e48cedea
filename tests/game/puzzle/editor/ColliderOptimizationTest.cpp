/*
 * Tests the thinning of collider outlines, from the bare point reduction up to the two components
 * that apply it. The polygon optimizer captures the collider's paths on its first validation and
 * thins from that capture each time, so tolerances can be tried in any order. The edge optimizer
 * instead samples the top of a polygon with downward rays and writes the hits, in local
 * coordinates, to the edge collider beside it. Both are driven by setting the tolerance and then
 * calling editor_validate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/testing/harness.hpp"
#include "game/puzzle/editor/EdgeColliderOptimizer.hpp"
#include "game/puzzle/editor/PolygonColliderOptimizer.hpp"
#include "game/puzzle/editor/ShapeOptimizationHelper.hpp"

using Collider2DOptimization::EdgeColliderOptimizer;
using Collider2DOptimization::PolygonColliderOptimizer;
using Collider2DOptimization::ShapeOptimizationHelper;
using engine::Vector2;
using Line = std::vector<Vector2>;

// A point stays only if its distance from the chord is greater than the tolerance; the two ends
// stay regardless. In the two-level row (2, 3) is 3 away from the first chord and splits it. (1,
// 0.1) is then about 0.78 from the chord (0, 0) to (2, 3), under the tolerance of 1, and goes.
TEST(ShapeOptimizationHelperTest, ReductionTable) {
    struct Case {
        const char* what;
        Line points;
        double tolerance;
        Line expected;
    } cases[] = {
        {"empty", {}, 1, {}},
        {"two points", {{0, 0}, {5, 5}}, 100, {{0, 0}, {5, 5}}},
        {"collinear, zero tolerance", {{0, 0}, {1, 1}, {2, 2}}, 0, {{0, 0}, {2, 2}}},
        {"peak over tolerance", {{0, 0}, {1, 1}, {2, 0}}, 0.5, {{0, 0}, {1, 1}, {2, 0}}},
        {"peak equal to tolerance", {{0, 0}, {1, 1}, {2, 0}}, 1, {{0, 0}, {2, 0}}},
        {"two levels", {{0, 0}, {1, 0.1f}, {2, 3}, {3, 0.1f}, {4, 0}}, 1, {{0, 0}, {2, 3}, {4, 0}}},
        // Closed square: the far end is (0, 1), which is dropped; the repeated end stays.
        {"closed", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0.1, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
        {"all the same point", {{2, 2}, {2, 2}, {2, 2}}, 0, {{2, 2}, {2, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShapeOptimizationHelper::DouglasPeuckerReduction(c.points, c.tolerance), c.expected) << c.what;
}

TEST(ShapeOptimizationHelperTest, PerpendicularDistance) {
    EXPECT_DOUBLE_EQ(ShapeOptimizationHelper::PerpendicularDistance({0, 0}, {2, 0}, {1, 1}), 1.0);
    EXPECT_NEAR(ShapeOptimizationHelper::PerpendicularDistance({0, 0}, {1, 1}, {1, 0}), std::sqrt(0.5), 1e-6);
    // The distance is to the endless line, not the segment: (5, 0) is 3 past the end and still
    // gives 0.
    EXPECT_DOUBLE_EQ(ShapeOptimizationHelper::PerpendicularDistance({0, 0}, {2, 0}, {5, 0}), 0.0) << "on the line";
    // With both base points equal there is no line, so the plain distance to that point counts:
    // offsets 3 and 4 give 5.
    EXPECT_DOUBLE_EQ(ShapeOptimizationHelper::PerpendicularDistance({1, 1}, {1, 1}, {4, 5}), 5.0) << "no base";
}

namespace {

// A wavy strip: a fine-grained top edge over a flat bottom, easy to thin.
Line WavyStrip() {
    Line p;
    // Both ends have an even index and lie at exactly 2, so the odd points stand 0.01 above the
    // chord between them. A tolerance of 0.1 removes them and 0.001 does not.
    for (int i = 0; i <= 20; ++i) p.push_back({static_cast<float>(i) * 0.5f, 2.0f + (i % 2 ? 0.01f : 0.0f)});
    p.push_back({10, 0});
    p.push_back({0, 0});
    return p;
}

}  // namespace

TEST(PolygonColliderOptimizerTest, ReducesFromTheCapturedPathsAndPutsThemBack) {
    engine::testkit::Harness h;
    auto& o = h.object("shape");
    auto& polygon = o.add_component<engine::PolygonCollider2D>();
    polygon.set_path(0, WavyStrip());
    polygon.set_path(1, Line{{20, 0}, {21, 0}, {21, 1}});
    auto& opt = o.add_component<PolygonColliderOptimizer>();
    opt.tolerance = 0.1;
    opt.editor_validate();
    EXPECT_EQ(opt.coll.get(), &polygon);
    ASSERT_EQ(opt.originalPaths.size(), 2u);
    EXPECT_EQ(polygon.path(0), (Line{{0, 2}, {10, 2}, {10, 0}, {0, 0}}));
    // The middle corner is about 0.71 from the chord of its neighbours, well over 0.1, so the
    // triangle keeps its points.
    EXPECT_EQ(polygon.path(1).size(), 3u);

    opt.tolerance = 0.001;  // finer: starts again from the captured paths, not the thinned ones
    opt.editor_validate();
    EXPECT_EQ(polygon.path(0).size(), WavyStrip().size());
    opt.tolerance = 0.5;
    opt.editor_validate();
    // Tolerance 0 after a coarse run has to bring back the captured points of both paths.
    opt.tolerance = 0;
    opt.editor_validate();
    EXPECT_EQ(polygon.path(0), WavyStrip());
    EXPECT_EQ(polygon.path(1), (Line{{20, 0}, {21, 0}, {21, 1}}));
}

TEST(PolygonColliderOptimizerTest, WithoutAPolygonColliderNothingHappens) {
    engine::testkit::Harness h;
    auto& opt = h.object("bare").add_component<PolygonColliderOptimizer>();
    opt.editor_validate();
    EXPECT_FALSE(opt.coll);
    EXPECT_TRUE(opt.originalPaths.empty());
}

TEST(EdgeColliderOptimizerTest, TraceTheTopOfTheShapeLeftToRight) {
    engine::testkit::Harness h;
    // A thin lid along the top of the shape's box: every ray hits it first.
    auto& other = h.object("lid");
    // The lid covers x 90 to 120 and y 51.9 to 52 in world units, level with the peak of the roof
    // at 52.
    other.add_component<engine::BoxCollider2D>().size = {30, 0.1f};
    other.transform().set_position({105, 51.95f, 0});

    auto& o = h.object("hill");
    o.transform().set_position({100, 50, 0});
    auto& polygon = o.add_component<engine::PolygonCollider2D>();
    // A roof: 10 wide, peak 2 in the middle, flat bottom at 0 (local).
    polygon.set_points(Line{{0, 0}, {5, 2}, {10, 0}});
    auto& edge = o.add_component<engine::EdgeCollider2D>();
    auto& opt = o.add_component<EdgeColliderOptimizer>();
    // Confirms the setup: if the ray met only one collider, the test would not show that the
    // optimizer looks past foreign ones.
    ASSERT_GE(engine::Physics2D::raycast_all({101, 52}, {0, -1}, 2).size(), 2u) << "the lid is in the way";
    opt.editor_validate();
    EXPECT_EQ(opt.coll.get(), &edge);
    EXPECT_EQ(opt.polygon.get(), &polygon);
    const Line& pts = edge.points();
    ASSERT_GE(pts.size(), 990u);
    ASSERT_LE(pts.size(), 1000u);
    for (std::size_t i = 1; i < pts.size(); ++i) ASSERT_GT(pts[i].x, pts[i - 1].x) << "left to right";
    EXPECT_NEAR(pts.front().x, 0.0f, 0.02f);
    EXPECT_LT(pts.back().x, 10.0f);
    for (const Vector2 p : pts) {
        // The roof rises 2 over 5 units, hence the slope of 0.4. The points are compared in local
        // units although the object stands at (100, 50).
        const float roof = p.x <= 5 ? p.x * 0.4f : (10 - p.x) * 0.4f;
        ASSERT_NEAR(p.y, roof, 1e-3f) << p.x;
    }
    // Rays every 0.01 units.
    EXPECT_NEAR(pts[101].x - pts[100].x, 0.01f, 1e-4f);

    opt.tolerance = 0.01;
    opt.editor_validate();
    ASSERT_EQ(edge.points().size(), 3u);
    // The peak may fall between two rays 0.01 apart. A sample that far from it is only 0.004
    // lower, which the height check below allows for.
    EXPECT_NEAR(edge.points()[1].x, 5.0f, 0.011f);
    EXPECT_NEAR(edge.points()[1].y, 2.0f, 0.005f);
}
