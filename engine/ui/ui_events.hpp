#pragma once
// Dispatches pointer down, up and click to UI elements (frame phase 4), and answers
// whether the primary pointer is over a UI element.
#include <functional>

#include "engine/app/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class Graphic;

struct PointerSample {
    bool down = false;  // went down this frame
    bool held = false;
    bool up = false;    // went up this frame
    Vector2 position;   // screen pixels, origin bottom left
};

class UiEventSystem : public FrameSystem {
public:
    explicit UiEventSystem(Engine& engine) : engine_(engine) {}
    static UiEventSystem& get() { return Engine::current().system<UiEventSystem>(); }

    void on_phase(Phase phase) override;
    // Where the primary pointer comes from (the input system by default).
    void set_pointer_source(std::function<PointerSample()> source) { source_ = std::move(source); }

    // The topmost graphic that takes raycasts at a screen point, or none.
    Graphic* raycast(Vector2 screen_point) const;
    bool is_pointer_over_ui() const;
    SceneObject* pressed() const { return pressed_.get(); }
    // The primary pointer as this frame's events see it.
    PointerSample pointer() const { return sample(); }
    // The press under way ends without a click (a drag took it over).
    void cancel_click() { click_target_.reset(); }

private:
    PointerSample sample() const;
    Engine& engine_;
    std::function<PointerSample()> source_;
    Ref<SceneObject> pressed_;        // receives the up
    Ref<SceneObject> click_target_;   // receives the click when released over it
};

}  // namespace engine
