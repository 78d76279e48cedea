/*
 * Checks that an edge collider stores its points but yields no world paths, so neither rays nor
 * point tests find it.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/testing/harness.hpp"

using engine::Vector2;

TEST(EdgeCollider2DTest, KeepsItsPointsAndStaysOutOfQueries) {
    engine::testkit::Harness h;
    auto& o = h.object("edge");
    auto& edge = o.add_component<engine::EdgeCollider2D>();
    edge.set_points({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_EQ(edge.point_count(), 3);
    EXPECT_EQ(edge.points()[1], (Vector2{1, 1}));
    EXPECT_TRUE(edge.world_paths().empty());
    // The ray runs straight through the vertex (1, 1), so the miss is not a matter of aim.
    EXPECT_FALSE(engine::Physics2D::raycast({1, 2}, {0, -1}, 5));
    EXPECT_EQ(engine::Physics2D::overlap_point({1, 0.5f}), nullptr);
}
