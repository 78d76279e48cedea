#pragma once
// Builds a scene in code and steps it frame by frame with a fixed delta.
#include <functional>
#include <string>

#include "engine/app/engine.hpp"

namespace engine::testkit {

class Harness {
public:
    explicit Harness(float dt = 1.0f / 60.0f) : dt_(dt) {}

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene(); }
    Time& time() { return engine_.time(); }
    float dt() const { return dt_; }
    void set_dt(float dt) { dt_ = dt; }

    SceneObject& object(std::string name, Transform* parent = nullptr) {
        return scene().create_object(std::move(name), parent);
    }
    void frame() { engine_.step(dt_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Steps until `seconds` of unscaled time have passed (rounded to whole frames).
    void run_for(float seconds) {
        const int n = static_cast<int>(seconds / dt_ + 0.5f);
        frames(n);
    }
    // Steps until pred holds; false when it still fails after max_frames.
    bool run_until(const std::function<bool()>& pred, int max_frames = 10000) {
        for (int i = 0; i < max_frames; ++i) {
            if (pred()) return true;
            frame();
        }
        return pred();
    }

private:
    Engine engine_;
    float dt_;
};

}  // namespace engine::testkit
