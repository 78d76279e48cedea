#include "engine/physics2d/collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/collider_registry.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

namespace {
// path() returns a reference, so a bad index needs an empty path that outlives the call.
const shape2d::Path kEmptyPath;
}

std::span<const shape2d::Path> Collider2D::world_paths_into(std::vector<shape2d::Path>& buffer) const {
    // The transform chain is affine, so three points give the whole local-to-world map.
    const Transform& t = transform();
    const Vector2 off = offset;
    const Vector3 o = t.transform_point({off.x, off.y, 0});
    const Vector3 ax = t.transform_point({off.x + 1, off.y, 0}) - o;
    const Vector3 ay = t.transform_point({off.x, off.y + 1, 0}) - o;
    const std::span<const shape2d::Path> local = local_paths(scratch_);
    if (buffer.size() < local.size()) buffer.resize(local.size());
    for (std::size_t i = 0; i < local.size(); ++i) {
        shape2d::Path& path = buffer[i];
        path.assign(local[i].begin(), local[i].end());
        for (Vector2& p : path) p = {o.x + ax.x * p.x + ay.x * p.y, o.y + ax.y * p.x + ay.y * p.y};
    }
    return {buffer.data(), local.size()};
}

std::vector<shape2d::Path> Collider2D::world_paths() const {
    std::vector<shape2d::Path> paths;
    const auto n = world_paths_into(paths).size();
    paths.resize(n);
    return paths;
}

bool Collider2D::overlap_point(Vector2 world) const { return shape2d::contains(world_paths(), world); }

Bounds Collider2D::bounds() const {
    const float z = world_z();
    Bounds b;
    bool first = true;
    for (const shape2d::Path& path : world_paths())
        for (Vector2 p : path) {
            if (first) {
                b = Bounds({p.x, p.y, z}, {});
                first = false;
            } else {
                b.encapsulate(Vector3{p.x, p.y, z});
            }
        }
    // Reached when the outline has no points, as with an edge collider.
    if (first) b = Bounds(transform().position(), {});
    return b;
}

float Collider2D::world_z() const { return transform().position().z; }

std::span<const shape2d::Path> BoxCollider2D::local_paths(shape2d::Path& scratch) const {
    const Vector2 s = size;
    const float hx = s.x * 0.5f, hy = s.y * 0.5f;
    scratch.assign({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
    return {&scratch, 1};
}

ShapeValue& ShapeValue::operator=(Vector2 v) {
    value_ = v;
    owner_->shape_changed();
    return *this;
}

void Collider2D::shape_changed() { grid_moved(); }

void Collider2D::scene_attached() {
    registry_ = &ColliderRegistry::of(scene());
    registry_->grid.add(*this);
}

void Collider2D::scene_detached() {
    if (registry_) registry_->grid.remove(*this);
    registry_ = nullptr;
}

bool Collider2D::grid_box(float box[4]) {
    const std::span<const shape2d::Path> world = world_paths_into(registry_->paths);
    bool first = true;
    float b[4] = {};
    for (const shape2d::Path& path : world)
        for (const Vector2 p : path) {
            if (first) {
                b[0] = b[2] = p.x;
                b[1] = b[3] = p.y;
                first = false;
            } else {
                b[0] = std::min(b[0], p.x);
                b[1] = std::min(b[1], p.y);
                b[2] = std::max(b[2], p.x);
                b[3] = std::max(b[3], p.y);
            }
        }
    if (first) return false;
    const float m =
        box_margin({std::max(std::fabs(b[0]), std::fabs(b[2])), std::max(std::fabs(b[1]), std::fabs(b[3]))});
    box[0] = b[0] - m;
    box[1] = b[1] - m;
    box[2] = b[2] + m;
    box[3] = b[3] + m;
    return true;
}

void PolygonCollider2D::set_path_count(int count) {
    paths_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    shape_changed();
}

const shape2d::Path& PolygonCollider2D::path(int index) const {
    if (index < 0 || index >= path_count()) return kEmptyPath;
    return paths_[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::set_path(int index, shape2d::Path points) {
    if (index < 0) return;
    if (index >= path_count()) set_path_count(index + 1);
    paths_[static_cast<std::size_t>(index)] = std::move(points);
    shape_changed();
}

void PolygonCollider2D::set_points(shape2d::Path points) { set_path(0, std::move(points)); }

int PolygonCollider2D::total_point_count() const {
    int n = 0;
    for (const auto& p : paths_) n += static_cast<int>(p.size());
    return n;
}

}  // namespace engine
