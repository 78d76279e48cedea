#include "engine/physics2d/physics2d.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics2d/collider_registry.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {

struct Ranked {
    RaycastHit2D hit;
    float z;
    std::uint64_t created;  // creation order
};

// Nearest first: distance, then world z, then the later-created collider.
bool before(const Ranked& a, const Ranked& b) {
    if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
    if (a.z != b.z) return a.z < b.z;
    return a.created > b.created;
}

// Every hit of the ray among the enabled colliders on active objects, in no order.
template <class Fn>
void cast(Vector2 origin, Vector2 direction, float distance, Fn&& on_hit) {
    Scene* s = Scene::current();
    if (!s) return;
    const float limit = distance > 0 ? distance : 0;
    s->flush_moved_transforms();
    ColliderRegistry& reg = ColliderRegistry::of(*s);
    reg.grid.refresh();
    // The box the ray can reach, grown as the registry's boxes are.
    float x0 = origin.x, y0 = origin.y, x1 = origin.x, y1 = origin.y;
    const double len = std::sqrt(static_cast<double>(direction.x) * direction.x +
                                 static_cast<double>(direction.y) * direction.y);
    if (len > 0 && limit > 0) {
        if (!std::isfinite(limit)) {
            x0 = y0 = -Physics2D::kInfinity;
            x1 = y1 = Physics2D::kInfinity;
        } else {
            const float ex = static_cast<float>(origin.x + direction.x / len * limit);
            const float ey = static_cast<float>(origin.y + direction.y / len * limit);
            x0 = std::min(x0, ex);
            x1 = std::max(x1, ex);
            y0 = std::min(y0, ey);
            y1 = std::max(y1, ey);
        }
    }
    const float m = box_margin({x0, x1, y0, y1});
    reg.for_each_near(x0 - m, y0 - m, x1 + m, y1 + m, [&](Collider2D& c) {
        if (c.destroy_pending() || !c.is_active_and_enabled()) return;
        const std::span<const shape2d::Path> paths = c.world_paths_into(reg.paths);
        const auto h = shape2d::raycast(paths.data(), paths.size(), origin, direction, limit);
        if (!h) return;
        on_hit(Ranked{{&c, h->point, h->normal, h->distance}, c.world_z(), c.creation_index()});
    });
}

std::vector<Ranked> cast_all(Vector2 origin, Vector2 direction, float distance) {
    std::vector<Ranked> hits;
    cast(origin, direction, distance, [&](const Ranked& r) { hits.push_back(r); });
    std::sort(hits.begin(), hits.end(), before);
    return hits;
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::raycast_all(Vector2 origin, Vector2 direction, float distance) {
    std::vector<RaycastHit2D> out;
    for (const Ranked& r : cast_all(origin, direction, distance)) out.push_back(r.hit);
    return out;
}

// The nearest hit only: no list, no allocation, as the pointer's pick needs every press.
RaycastHit2D Physics2D::raycast(Vector2 origin, Vector2 direction, float distance) {
    Ranked best{};
    cast(origin, direction, distance, [&](const Ranked& r) {
        if (!best.hit || before(r, best)) best = r;
    });
    return best.hit;
}

std::vector<Collider2D*> Physics2D::overlap_point_all(Vector2 point) {
    std::vector<Collider2D*> out;
    for (const Ranked& r : cast_all(point, {}, 0)) out.push_back(r.hit.collider);
    return out;
}

Collider2D* Physics2D::overlap_point(Vector2 point) { return raycast(point, {}, 0).collider; }

}  // namespace engine
