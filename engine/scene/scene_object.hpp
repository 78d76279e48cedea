/*
 * Keeps the components of one scene object in a single owning list and finds them again by dynamic
 * type. Both add templates build the component first and then pass it to attach. The searches read
 * that same list and follow Transform links upwards or downwards to reach other objects. A
 * component marked for destruction may still be in the list, so each search passes over it.
 */
#pragma once
// A named, tagged object of the scene with a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

class Scene;

class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const override { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);
    bool destroy_pending() const { return destroy_pending_; }

    // Creation and enabling run at once when the object is active (not while the scene loads).
    template <class T, class... A>
    T& add_component(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        // Taken before the move: ownership changes hands, but the heap object stays where it is,
        // so the reference remains good.
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T, class Init>
        requires std::is_invocable_v<Init, T&>
    T& add_component_with(Init&& init) {
        auto c = std::make_unique<T>();
        // Runs before attach, so values set by init are in place when the creation and enabling
        // steps run. The component isn't attached to this object yet, so init should only set its
        // own fields.
        init(*c);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }

    template <class T>
    T* get_component() const {
        // The first match in list order wins, and a base class as T also matches components
        // derived from it.
        for (const auto& c : components_)
            if (!c->destroy_pending_)
                if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    // This object first, then its parents.
    template <class T>
    T* get_component_in_parent() const;
    // This object first, then its subtree in order.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;

    // Unlike the searches, this also exposes components whose destruction is pending.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    template <class T>
    void collect(std::vector<T*>& out, bool include_inactive, bool first_only) const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool destroy_pending_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::get_component_in_parent() const {
    // Activity isn't tested on the way up, so a component on an inactive parent is found too.
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->object().get_component<T>()) return c;
    return nullptr;
}

template <class T>
void SceneObject::collect(std::vector<T*>& out, bool include_inactive, bool first_only) const {
    // Returning here cuts off the whole subtree, not just this object.
    if (!include_inactive && !active_in_hierarchy()) return;
    for (const auto& c : components_) {
        if (c->destroy_pending_) continue;
        if (auto* p = dynamic_cast<T*>(c.get())) {
            out.push_back(p);
            if (first_only) return;
        }
    }
    for (Transform* ch : transform_->children()) {
        ch->object().collect(out, include_inactive, first_only);
        // Ends the walk over the siblings after a hit. This relies on the caller passing an empty
        // vector when first_only is set.
        if (first_only && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
    std::vector<T*> out;
    collect(out, include_inactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    collect(out, include_inactive, false);
    return out;
}

}  // namespace engine
