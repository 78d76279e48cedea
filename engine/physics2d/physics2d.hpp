#pragma once
// Point and ray queries against the 2D colliders of the current scene.
//
// Where several colliders are hit at the same distance (every collider that contains
// the point of a point test), the nearest to the viewer comes first: the smallest world
// z, then the later-created collider. So the shape drawn on top is the one picked.
// Only enabled colliders on active objects count.
#include <limits>
#include <vector>

#include "engine/physics2d/collider2d.hpp"

namespace engine {

class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Collider2D* overlap_point(Vector2 point);
    // Nearest first.
    static std::vector<Collider2D*> overlap_point_all(Vector2 point);

    // A ray from `origin` along `direction` (any length; zero tests the origin only, which
    // is what a camera looking along +z casts). A collider containing the origin is hit
    // at distance 0. A negative distance tests the origin only.
    static RaycastHit2D raycast(Vector2 origin, Vector2 direction, float distance = kInfinity);
    // Nearest first.
    static std::vector<RaycastHit2D> raycast_all(Vector2 origin, Vector2 direction, float distance = kInfinity);
};

}  // namespace engine
