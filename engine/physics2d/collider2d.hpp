#pragma once
// 2D colliders: flat outlines in the x-y plane of their object, placed in the world by
// the object's transform (position, rotation, scale, parents). Only colliders that are
// enabled, on active objects, take part in the queries of Physics2D.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/box_grid.hpp"
#include "engine/core/math.hpp"
#include "engine/physics2d/shape2d.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Collider2D;
class ColliderRegistry;

// A value of a collider's outline: setting it tells the collider that its cached world
// box is out of date. Reads as the plain vector.
class ShapeValue {
public:
    ShapeValue(Collider2D* owner, Vector2 v) : owner_(owner), value_(v) {}
    ShapeValue(const ShapeValue&) = delete;
    ShapeValue& operator=(Vector2 v);
    ShapeValue& operator=(const ShapeValue& o) { return *this = o.value_; }
    operator Vector2() const { return value_; }
    Vector2 get() const { return value_; }

private:
    Collider2D* owner_;
    Vector2 value_;
};

class Collider2D : public Component, public BoxGridItem {
public:
    Collider2D() = default;
    // Shifts the outline in the object's local space.
    ShapeValue offset{this, {}};

    // Whether the world point lies inside (or on) the outline; a disabled collider or one
    // on an inactive object still answers, Physics2D skips those.
    bool overlap_point(Vector2 world) const;
    // The outline in world x-y, one path per local path.
    std::vector<shape2d::Path> world_paths() const;
    // The world box around the outline, with no depth, at the object's z.
    Bounds bounds() const;
    // The depth used to pick among overlapping colliders: the object's world z.
    float world_z() const;
    // world_paths() into a buffer that keeps its storage between calls; the first entries
    // returned are the paths.
    std::span<const shape2d::Path> world_paths_into(std::vector<shape2d::Path>& buffer) const;

protected:
    Collider2D(const Collider2D& o) : Component(o), BoxGridItem(o), offset(this, o.offset.get()) {}
    // The outline in local space, without the offset; `scratch` may hold it.
    virtual std::span<const shape2d::Path> local_paths(shape2d::Path& scratch) const = 0;
    // The outline changed without a move of the transform.
    void shape_changed();

private:
    friend class ShapeValue;
    void scene_attached() override;
    void scene_detached() override;
    void world_moved() override { shape_changed(); }
    bool grid_box(float box[4]) override;

    ColliderRegistry* registry_ = nullptr;
    mutable shape2d::Path scratch_;
};

class BoxCollider2D final : public Collider2D {
public:
    ENGINE_CLONEABLE(BoxCollider2D)
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& o) : Collider2D(o), size(this, o.size.get()) {}
    ShapeValue size{this, {1, 1}};

protected:
    std::span<const shape2d::Path> local_paths(shape2d::Path& scratch) const override;
};

// One or more closed paths (a path inside another is a hole). Empty: hits nothing.
class PolygonCollider2D final : public Collider2D {
public:
    ENGINE_CLONEABLE(PolygonCollider2D)

    int path_count() const { return static_cast<int>(paths_.size()); }
    // Fewer paths drop the last ones; more add empty ones.
    void set_path_count(int count);
    // An index outside 0..path_count()-1 reads as an empty path.
    const shape2d::Path& path(int index) const;
    // Grows the path count when needed; a negative index is ignored.
    void set_path(int index, shape2d::Path points);
    // Path 0.
    const shape2d::Path& points() const { return path(0); }
    void set_points(shape2d::Path points);
    int total_point_count() const;

protected:
    std::span<const shape2d::Path> local_paths(shape2d::Path&) const override { return paths_; }

private:
    std::vector<shape2d::Path> paths_;
};

// An open polyline, stored for shapes authored in the editor. It has no inside, so it takes
// no part in the point and ray queries (its outline is empty to them).
class EdgeCollider2D final : public Collider2D {
public:
    ENGINE_CLONEABLE(EdgeCollider2D)

    const shape2d::Path& points() const { return points_; }
    void set_points(shape2d::Path points) { points_ = std::move(points); }
    int point_count() const { return static_cast<int>(points_.size()); }

protected:
    std::span<const shape2d::Path> local_paths(shape2d::Path&) const override { return {}; }

private:
    shape2d::Path points_;
};

}  // namespace engine
