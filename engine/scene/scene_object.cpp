/*
 * Answers whether an object is active from its own flag and those of its ancestors, and hands
 * activation changes and new components to the scene, which runs their lifecycle steps.
 */
#include "engine/scene/scene_object.hpp"

#include "engine/scene/scene.hpp"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

bool SceneObject::active_in_hierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->object().active_self_) return false;
    return true;
}

void SceneObject::set_active(bool on) {
    if (active_self_ == on) return;
    const bool was = active_in_hierarchy();
    active_self_ = on;
    scene_->activation_changed(*this, was);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    components_.push_back(std::move(c));
    scene_->register_component(ref);
    if (!scene_->loading() && active_in_hierarchy()) {
        scene_->create_component(ref);
        // Checked again because creating the component may have disabled it, destroyed it or
        // deactivated the object.
        if (ref.enabled_ && !ref.destroy_pending_ && active_in_hierarchy()) scene_->enable_component(ref);
    }
}

}  // namespace engine
