#pragma once
// Editor tool: lays an edge collider along the top outline of the polygon collider on its
// object, sampled by a row of rays cast down onto it. Nothing in the game runs it; the
// editor (and tests) call editor_validate() after loading and after each edit.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace Collider2DOptimization {

class EdgeColliderOptimizer : public engine::Component {
public:
    ENGINE_CLONEABLE(EdgeColliderOptimizer)

    engine::Vector2 edgeNormalOpposite{0, -1};
    std::int32_t rayBudget = 1000;
    // The sampled points are thinned only when this is above 0.
    double tolerance = 0;
    engine::Ref<engine::EdgeCollider2D> coll;
    engine::Ref<engine::PolygonCollider2D> polygon;

    void editor_validate();
};

}  // namespace Collider2DOptimization
