#pragma once
// The colliders of one scene with their world boxes cached in a grid, so a point or ray query
// looks at the few colliders near it. The registry only narrows the search: every candidate is
// still filtered and tested exactly as a walk over all colliders would.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/box_grid.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

// How far a collider's box, and a query's box, grow past the given coordinates: the point
// test counts points within 1e-6 of the coordinates' size as on the outline, and twice that
// keeps every such point inside the search.
inline float box_margin(std::initializer_list<float> coordinates) {
    float size = 1.0f;
    for (const float c : coordinates) size = std::max(size, std::fabs(c));
    return 2e-6f * size;
}

class ColliderRegistry final : public SceneExtension {
public:
    static ColliderRegistry& of(Scene& scene) { return scene.extension<ColliderRegistry>(); }

    BoxGrid grid;
    // Shared scratch of the queries and the box updates (one thread: the scene's).
    std::vector<shape2d::Path> paths;

    // Calls fn(Collider2D&) once for every collider whose box may reach the given box.
    template <class Fn>
    void for_each_near(float min_x, float min_y, float max_x, float max_y, Fn&& fn) {
        grid.for_each_near(min_x, min_y, max_x, max_y, [&](BoxGridItem& i) { fn(static_cast<Collider2D&>(i)); });
    }
};

}  // namespace engine
