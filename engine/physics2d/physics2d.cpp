/*
 * Answers both point and ray queries through one helper, cast, which tests each live collider's
 * world outline and sorts the hits. A point query is a ray of zero length, so its hits tie at
 * distance 0 and depth decides. The single-result forms take the front of the full sorted list and
 * so cost as much as the others.
 */
#include "engine/physics2d/physics2d.hpp"

#include <algorithm>

#include "engine/scene/scene.hpp"

namespace engine {

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {

struct Ranked {
    RaycastHit2D hit;
    float z;
    std::size_t created;  // position in creation order
};

// Creation order is the scene's component order.
std::vector<Collider2D*> live_colliders() {
    std::vector<Collider2D*> out;
    Scene* s = Scene::current();
    if (!s) return out;
    for (Collider2D* c : s->find_all_of_type<Collider2D>())
        if (c->is_active_and_enabled()) out.push_back(c);
    return out;
}

void rank(std::vector<Ranked>& hits) {
    std::sort(hits.begin(), hits.end(), [](const Ranked& a, const Ranked& b) {
        if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
        if (a.z != b.z) return a.z < b.z;
        // Creation positions are unique within one cast, so no two hits compare equal and the
        // order is repeatable. With equal distances and z, position 5 comes before position 2.
        return a.created > b.created;
    });
}

std::vector<Ranked> cast(Vector2 origin, Vector2 direction, float distance) {
    // A negative or NaN distance becomes 0, which leaves just the origin test.
    const float limit = distance > 0 ? distance : 0;
    std::vector<Ranked> hits;
    const std::vector<Collider2D*> colliders = live_colliders();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        const auto h = shape2d::raycast(c->world_paths(), origin, direction, limit);
        if (!h) continue;
        hits.push_back({{c, h->point, h->normal, h->distance}, c->world_z(), i});
    }
    rank(hits);
    return hits;
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::raycast_all(Vector2 origin, Vector2 direction, float distance) {
    std::vector<RaycastHit2D> out;
    for (const Ranked& r : cast(origin, direction, distance)) out.push_back(r.hit);
    return out;
}

RaycastHit2D Physics2D::raycast(Vector2 origin, Vector2 direction, float distance) {
    const auto hits = cast(origin, direction, distance);
    // A miss yields a default hit, whose null collider makes it test as false.
    return hits.empty() ? RaycastHit2D{} : hits.front().hit;
}

std::vector<Collider2D*> Physics2D::overlap_point_all(Vector2 point) {
    std::vector<Collider2D*> out;
    // With no direction and no length, shape2d::raycast reports a hit just when the outline
    // contains the point.
    for (const Ranked& r : cast(point, {}, 0)) out.push_back(r.hit.collider);
    return out;
}

Collider2D* Physics2D::overlap_point(Vector2 point) {
    const auto all = overlap_point_all(point);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
