#pragma once
// The scene: owns every object, runs the lifecycle phases, per-frame routines,
// invokes by name and the deferred destroys of the frame contract.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

// Per-scene state of an engine service (the registries of cameras and colliders), made on
// first use and dropped with the scene.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // At the world origin, rotation identity, active, top level (or under parent, keeping
    // the world origin pose).
    SceneObject& create_object(std::string name = "GameObject", Transform* parent = nullptr);
    // A copy of the object and its subtree with every cloneable component; same local
    // pose under `parent` (top level when none).
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);

    // Deferred to the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void destroy_all();

    // While loading, components get their creation and enabling steps only at end_load,
    // after every field of the scene has been set.
    void begin_load();
    void end_load();
    bool loading() const { return loading_ > 0; }

    SceneObject* find_with_tag(std::string_view tag) const;
    SceneObject* find(std::string_view name) const;
    template <class T>
    T* find_first_of_type() const {
        for (Component* c : components_)
            if (!c->destroy_pending_ && c->object().active_in_hierarchy())
                if (auto* p = dynamic_cast<T*>(c)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_all_of_type() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (!c->destroy_pending_ && c->object().active_in_hierarchy())
                if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
        return out;
    }
    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t object_count() const { return objects_.size(); }

    // Frame phases (called by Engine::step in contract order).
    void run_starts();
    void run_updates();
    void run_routines(float scaled_delta);
    void run_late_updates();
    void run_end_of_frame();
    void run_destroys();
    void broadcast_pause(bool paused);
    void broadcast_quit();

    std::uint64_t frame() const { return frame_; }
    void set_frame(std::uint64_t f) { frame_ = f; }

    // Routine bookkeeping used by Component.
    RoutineHandle start_routine(Component& owner, Routine routine);
    void stop_routine(unsigned long long id);
    void stop_routines_of(const Component& owner);
    bool routine_running(unsigned long long id) const;
    void schedule_invoke(Component& owner, std::string name, float delay);
    void cancel_invokes(const Component& owner, std::string_view name);
    bool has_invoke(const Component& owner, std::string_view name) const;

    static Scene* current();

    template <class T>
    T& extension() {
        for (auto& [type, ext] : extensions_)
            if (*type == typeid(T)) return static_cast<T&>(*ext);
        extensions_.emplace_back(&typeid(T), std::make_unique<T>());
        return static_cast<T&>(*extensions_.back().second);
    }

    // Tells every component under a transform that changed since the last call (world_moved).
    void flush_moved_transforms() {
        if (!moved_.empty()) tell_moved_transforms();
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        unsigned long long id;
        Component* owner;
        Routine::Handle handle;
        std::uint64_t suspended_frame;
        bool running = false;  // inside resume
        bool dead = false;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        std::string name;
        float remaining;
        std::uint64_t scheduled_frame;
    };

    void register_component(Component& c);
    void create_component(Component& c);
    void note_moved(Transform& t);
    static void tell_moved(Transform& t);
    void tell_moved_transforms();
    void awaken(SceneObject& o);
    void activation_changed(SceneObject& root, bool was_active);
    void enable_component(Component& c);
    void disable_component(Component& c);
    void resume(RoutineEntry& e);
    void finish_destroy(SceneObject& o);
    void finish_destroy_component(Component& c);
    void prune_routines();
    const std::vector<Component*>& ordered();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> ordered_;     // execution order, then creation order
    std::vector<Component*> snapshot_;
    bool order_dirty_ = true;
    std::uint64_t next_seq_ = 1;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    unsigned long long next_routine_id_ = 1;
    std::vector<InvokeEntry> invokes_;
    std::vector<SceneObject*> pending_object_destroys_;
    std::vector<Component*> pending_component_destroys_;
    std::vector<Transform*> moved_;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<SceneExtension>>> extensions_;
    int loading_ = 0;
    int routine_walk_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
