#pragma once
// A horizontal slider: a track (this element's rectangle) and a handle that the pointer
// drags along it. The value runs from min_value to max_value, optionally in whole numbers;
// a press on the track jumps the handle there and keeps dragging until the release.
#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"

namespace engine {

class RectTransform;

class Slider : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    float min_value = 0;
    float max_value = 1;
    bool whole_numbers = false;
    bool interactable = true;
    // Placed along the track at the value's fraction (its anchors' x are set).
    Ref<RectTransform> handle_rect;
    // Optional: stretched from the track's left edge to the handle.
    Ref<RectTransform> fill_rect;
    // Called with the new value whenever it changes.
    Event<float> on_value_changed;

    float value() const { return value_; }
    // Clamped, rounded when whole numbers are on; notifies only on a change.
    void set_value(float v);
    // Sets the value without notifying (scene set-up).
    void set_value_without_notify(float v);
    float normalized_value() const;
    bool dragging() const { return dragging_; }

    void on_enable() override;
    void on_update() override;
    void on_disable() override;
    void on_pointer_down(const PointerEventData& data) override;
    void on_pointer_up(const PointerEventData& data) override;

private:
    float clamped(float v) const;
    void follow(Vector2 screen_point);
    void place_handle();
    float value_ = 0;
    bool dragging_ = false;
};

}  // namespace engine
