/*
 * Samples the outline of a polygon collider with a row of parallel rays and hands the hit points
 * to the edge collider on the same object. Both collider references are looked up when empty, and
 * without either of them the edge is left as it was.
 */
#include "game/puzzle/editor/EdgeColliderOptimizer.hpp"

#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/puzzle/editor/ShapeOptimizationHelper.hpp"

namespace Collider2DOptimization {

void EdgeColliderOptimizer::editor_validate() {
    // A copy of the component made with its object still points at the source's colliders.
    if (coll && &coll->object() != &object()) coll.reset();
    if (polygon && &polygon->object() != &object()) polygon.reset();
    if (!coll) coll = engine::Ref<engine::EdgeCollider2D>(object().get_component<engine::EdgeCollider2D>());
    if (!polygon) polygon = engine::Ref<engine::PolygonCollider2D>(object().get_component<engine::PolygonCollider2D>());
    if (!coll || !polygon) {
        engine::Log::warning("EdgeColliderOptimizer needs a polygon collider and an edge collider on its object",
                             &object());
        return;
    }
    std::vector<engine::Vector2> points;
    const engine::Bounds box = polygon->bounds();
    const engine::Vector3 max = box.max(), min = box.min();
    const engine::Collider2D* target = polygon.get();
    for (std::int32_t i = 0; i < rayBudget; ++i) {
        // With a budget of 1000 and a box from x 0 to 10, ray 500 has t 0.5 and starts at x 5. A
        // budget of 0 skips the loop, so there is no division by zero.
        const float t = engine::clamp01(static_cast<float>(i) / static_cast<float>(rayBudget));
        const engine::Vector2 origin{min.x + (max.x - min.x) * t, max.y};
        const float length = polygon->bounds().size().y;
        for (const engine::RaycastHit2D& hit : engine::Physics2D::raycast_all(origin, edgeNormalOpposite, length)) {
            // Rays report other colliders too; those are skipped, and the first hit on the own
            // polygon ends the search for this ray.
            if (hit.collider != target) continue;
            // Hits are in world space, while the edge points are relative to the object.
            const engine::Vector3 local = transform().inverse_transform_point({hit.point.x, hit.point.y, 0});
            points.push_back({local.x, local.y});
            break;
        }
    }
    if (tolerance > 0) points = ShapeOptimizationHelper::DouglasPeuckerReduction(points, tolerance);
    coll->set_points(std::move(points));
}

}  // namespace Collider2DOptimization
