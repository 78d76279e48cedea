/*
 * Computes world poses by walking the parent chain and turns world values back into local ones. No
 * world pose is cached: each read combines the local values up to the root, so a parent's change
 * shows in its children at once. Pose setters write the local fields and then call touch(), which
 * tells the scene once per batch. Top-level transforms are listed in the scene's roots_ and the
 * rest in their parent's children_, so a move must leave each transform in exactly one list.
 */
#include "engine/scene/transform.hpp"

#include <algorithm>
#include <iterator>

#include "engine/scene/scene.hpp"

namespace engine {

// Multiplies the scales per axis and leaves rotation out, so 2 under a parent of 3 gives 6.
Vector3 Transform::lossy_scale() const {
    Vector3 s = local_scale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::scale(s, p->local_scale_);
    return s;
}

Quaternion Transform::rotation() const {
    Quaternion q = local_rotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->local_rotation_ * q;
    return q;
}

// Each step applies scale, then rotation, then position, from this transform up to the root. With
// position x 5, scale 2 and no rotation, local x 1 becomes 7.
Vector3 Transform::transform_point(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->local_position_ + t->local_rotation_ * Vector3::scale(t->local_scale_, p);
    return p;
}

Vector3 Transform::position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }

// Undoes the ancestors first, then this transform's position, rotation and scale in that order. An
// axis scaled to zero can't be inverted and gives 0.
Vector3 Transform::inverse_transform_point(Vector3 world) const {
    const Vector3 parent_local = parent_ ? parent_->inverse_transform_point(world) : world;
    const Vector3 d = local_rotation_.inverse() * (parent_local - local_position_);
    auto safe_div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe_div(d.x, local_scale_.x), safe_div(d.y, local_scale_.y), safe_div(d.z, local_scale_.z)};
}

void Transform::set_position(Vector3 world) {
    local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
    touch();
}

void Transform::set_rotation(Quaternion world) {
    local_rotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world;
    touch();
}

void Transform::rotate_around(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::angle_axis(degrees, axis);
    const Vector3 p = position();
    set_position(point + q * (p - point));
    set_rotation((q * rotation()).normalized());
}

bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : object().scene().roots_;
    const auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::set_sibling_index(int index) {
    auto& list = parent_ ? parent_->children_ : object().scene().roots_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The size is taken after the erase, so an index past the end, such as the 1 << 30 of
    // set_as_last_sibling, lands last.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
    if (new_parent == parent_) return;
    if (new_parent && new_parent->is_child_of(*this)) return;  // would make a cycle
    SceneObject& o = object();
    // Active state and world pose depend on the old parents, so all are read before the link
    // changes.
    const bool was_active = o.active_in_hierarchy();
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossy_scale();
    auto& old_list = parent_ ? parent_->children_ : o.scene().roots_;
    // From the back: a child that just came (a group's member waiting while the group moves)
    // is found at once, also under a parent of thousands.
    old_list.erase(std::prev(std::find(old_list.rbegin(), old_list.rend(), this).base()));
    parent_ = new_parent;
    (parent_ ? parent_->children_ : o.scene().roots_).push_back(this);
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        const Vector3 ps = parent_ ? parent_->lossy_scale() : Vector3::one();
        // Under a parent flattened to zero (a panel closed at scale 0) no local scale keeps
        // the world one; the object keeps its own, so it shows at its size when the parent opens.
        auto keep = [](float world, float parent, float own) { return parent != 0 ? world / parent : own; };
        // World scale 6 under a parent of 2 gives local 3.
        local_scale_ = {keep(ws.x, ps.x, local_scale_.x), keep(ws.y, ps.y, local_scale_.y),
                        keep(ws.z, ps.z, local_scale_.z)};
    }
    touch();
    o.scene().activation_changed(o, was_active);
}

void Transform::note_moved() { object().scene().note_moved(*this); }

}  // namespace engine
