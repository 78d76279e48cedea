/*
 * Captures the collider's paths once and then writes them back, thinned or as captured, on each
 * validation. Because the captured paths are never altered by thinning, lowering the tolerance
 * brings points back.
 */
#include "game/puzzle/editor/PolygonColliderOptimizer.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/puzzle/editor/ShapeOptimizationHelper.hpp"

namespace Collider2DOptimization {

void PolygonColliderOptimizer::editor_validate() {
    // A copy of the component made with its object still points at the source's collider.
    if (coll && &coll->object() != &object()) {
        coll.reset();
        // The capture has to go together with the reference: the loop below appends, so paths of
        // the source object would otherwise stay in front of this object's own.
        originalPaths.clear();
    }
    if (!coll) {
        engine::PolygonCollider2D* found = object().get_component<engine::PolygonCollider2D>();
        if (!found) {
            engine::Log::warning("PolygonColliderOptimizer needs a polygon collider on its object", &object());
            return;
        }
        coll = engine::Ref<engine::PolygonCollider2D>(found);
        for (int i = 0; i < found->path_count(); ++i) originalPaths.push_back(found->path(i));
    }
    // Path numbers follow the order of capture, so each result returns to the slot it was read
    // from.
    for (std::size_t i = 0; i < originalPaths.size(); ++i) {
        const int index = static_cast<int>(i);
        if (tolerance <= 0)
            coll->set_path(index, originalPaths[i]);
        else
            coll->set_path(index, ShapeOptimizationHelper::DouglasPeuckerReduction(originalPaths[i], tolerance));
    }
}

}  // namespace Collider2DOptimization
