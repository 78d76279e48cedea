#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;

    Vector3 local_position() const { return local_position_; }
    void set_local_position(Vector3 p) {
        local_position_ = p;
        touch();
    }
    Quaternion local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quaternion q) {
        local_rotation_ = q;
        touch();
    }
    Vector3 local_scale() const { return local_scale_; }
    void set_local_scale(Vector3 s) {
        local_scale_ = s;
        touch();
    }
    Vector3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_euler_angles(Vector3 e) { set_local_rotation(Quaternion::euler(e)); }

    Vector3 position() const;
    void set_position(Vector3 world);
    Quaternion rotation() const;
    void set_rotation(Quaternion world);
    Vector3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vector3 e) { set_rotation(Quaternion::euler(e)); }
    Vector3 lossy_scale() const;

    Vector3 transform_point(Vector3 local) const;          // local -> world
    Vector3 inverse_transform_point(Vector3 world) const;  // world -> local
    // Turns the object about a world point and axis, moving its position with it.
    void rotate_around(Vector3 point, Vector3 axis, float degrees);

    Transform* parent() const { return parent_; }
    // keep_world: the world pose stays and the local one is recomputed.
    void set_parent(Transform* parent, bool keep_world = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform& child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_first_sibling() { set_sibling_index(0); }
    void set_as_last_sibling() { set_sibling_index(1 << 30); }
    bool is_child_of(const Transform& other) const;

private:
    friend class Scene;
    friend class SceneObject;
    // Noted once per change batch, so the registries of world bounds see which subtrees moved.
    void touch() {
        if (!moved_) note_moved();
    }
    void note_moved();
    bool moved_ = false;
    Vector3 local_position_;
    Quaternion local_rotation_;
    Vector3 local_scale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
