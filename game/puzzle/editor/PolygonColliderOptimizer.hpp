#pragma once
// Editor tool: thins every path of the polygon collider on its object. Nothing in the game
// runs it; the editor (and tests) call editor_validate() after loading and after each edit.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace Collider2DOptimization {

class PolygonColliderOptimizer : public engine::Component {
public:
    ENGINE_CLONEABLE(PolygonColliderOptimizer)

    // In the collider's local units; 0 or less puts the captured paths back.
    double tolerance = 0.1;
    engine::Ref<engine::PolygonCollider2D> coll;
    // The paths as they were at the first validation; every reduction starts from them.
    std::vector<std::vector<engine::Vector2>> originalPaths;

    void editor_validate();
};

}  // namespace Collider2DOptimization
