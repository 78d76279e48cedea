#pragma once
// Components: behaviour attached to a scene object, called by the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cancellation.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

namespace engine {

class SceneObject;
class Transform;
class Scene;

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool is_active_and_enabled() const;
    bool started() const { return started_; }
    bool destroy_pending() const { return destroy_pending_; }
    // Rises with every component added to the scene: creation order.
    std::uint64_t creation_index() const { return seq_; }

    // Cancelled when this component (or its object) is destroyed.
    CancellationToken destroy_token();

    // Runs the first step at once; then resumed by the frame loop. Routines end with
    // stop_all_routines, deactivation of the object, or destruction.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();

    // Calls a registered method by name after `delay` scaled seconds.
    void invoke(std::string_view method, float delay);
    void cancel_invoke(std::string_view method);
    void cancel_invoke();
    bool is_invoking(std::string_view method) const;

    // Lower runs first in every phase; ties keep creation order.
    virtual int execution_order() const { return 0; }
    // Namespace-qualified type name with dots ("A.B.Type").
    virtual std::string type_name() const;

    // Copy for cloning; components that can be cloned override it (ENGINE_CLONEABLE).
    virtual std::unique_ptr<Component> clone_component() const { return nullptr; }

    // Lifecycle, called by the scene.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_update() {}
    virtual void on_late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_application_quit() {}

protected:
    Component(const Component& other);
    void register_invokable(std::string name, std::function<void()> fn);

private:
    // Registries of the engine: joined right before on_create, left after on_destroy.
    virtual void scene_attached() {}
    virtual void scene_detached() {}
    // Its own or a parent's transform changed since the registries last looked.
    virtual void world_moved() {}

    friend class Scene;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // on_create has run
    bool started_ = false;
    bool destroy_pending_ = false;
    bool was_enabled_ = false;  // on_enable ran without a matching on_disable
    std::uint64_t seq_ = 0;
    std::unique_ptr<CancellationSource> destroy_source_;
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

std::string demangled_type_name(const std::type_info& info);

}  // namespace engine

#define ENGINE_CLONEABLE(T) \
    std::unique_ptr<::engine::Component> clone_component() const override { return std::make_unique<T>(*this); }
