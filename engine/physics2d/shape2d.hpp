#pragma once
// Plane geometry behind the 2D colliders: closed outlines given as paths of points.
// Several paths combine by the even-odd rule, so a path inside another cuts a hole and
// separate paths make separate islands. Points on an outline count as inside.
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::shape2d {

using Path = std::vector<Vector2>;

// Works on concave and on clockwise or anticlockwise outlines; a path needs 3 points to
// enclose anything, but a point on a shorter one still lies on its outline.
bool contains(const std::vector<Path>& paths, Vector2 p);
// The same over `count` paths held elsewhere (a reused buffer).
bool contains(const Path* paths, std::size_t count, Vector2 p);

struct RayHit {
    float distance = 0;
    Vector2 point;
    Vector2 normal;  // of the outline hit, facing back along the ray
};
// The first point of the outlines along the ray, within max_distance; distance 0 when the
// origin lies inside. `direction` need not have unit length; a zero direction tests the
// origin only.
std::optional<RayHit> raycast(const std::vector<Path>& paths, Vector2 origin, Vector2 direction,
                              float max_distance);
std::optional<RayHit> raycast(const Path* paths, std::size_t count, Vector2 origin, Vector2 direction,
                              float max_distance);

}  // namespace engine::shape2d
