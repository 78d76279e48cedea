#pragma once
// The frame loop. step(dt) runs one frame of the frame contract:
//  1 clocks, 2 input and queued platform events, 3 before-first-frame steps,
//  4 UI pointer events, 5 updates, 6 async waits, 7 routines and invokes, 8 tweens,
//  9 late updates, 10 draw list, 11 end-of-frame routines, 12 deferred destroys.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

enum class Phase { Input, UiEvents, Async, Tweens, Render };

class Engine;

// A part of the engine that runs in one or more phases of the frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void on_phase(Phase phase) = 0;
    // Before the scene goes: end pending work (waits, tweens) cleanly.
    virtual void on_shutdown() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool has_current();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }

    void step(float unscaled_dt);
    void notify_pause(bool paused);
    void notify_quit();

    // The engine's systems, made on first use (each with a constructor taking Engine&).
    template <class T>
    T& system() {
        const std::type_index key(typeid(T));
        auto it = systems_.find(key);
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        order_.push_back(sys.get());
        systems_.emplace(key, std::move(sys));
        return ref;
    }
    template <class T>
    T* find_system() {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Work queued from outside the frame (download results, service events); run in phase 2.
    void post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

private:
    void run_phase(Phase p);

    Time time_;
    std::unordered_map<std::type_index, std::unique_ptr<FrameSystem>> systems_;
    std::vector<FrameSystem*> order_;
    std::vector<std::function<void()>> posted_;
    std::unique_ptr<Scene> scene_;
};

// Shorthands for game code.
inline Time& time() { return Engine::current().time(); }
inline Scene& scene() { return Engine::current().scene(); }

}  // namespace engine
