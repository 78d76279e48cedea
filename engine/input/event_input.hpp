#pragma once
// The desktop backend's input source: it queues window events as they arrive and hands
// the frame loop one frame's worth per poll. Each button and each finger changes at most
// once per frame; the first event that would change it again waits, with everything
// after it, for the next frame. So a press and release between two frames still show as
// down in one frame and up in the next, and event order is kept.
//
// Positions are screen pixels with the origin at the bottom left (use from_window for
// window coordinates). Mouse events that the platform makes up from touches should not
// be pushed: fingers come as finger events, and the pointer follows them by itself.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

struct InputEvent {
    enum class Type { MouseDown, MouseUp, MouseMotion, FingerDown, FingerMotion, FingerUp, FingerCancel, ReleaseAll };
    Type type = Type::MouseMotion;
    Vector2 position;
    int button = 0;             // mouse button events
    std::int64_t finger_id = 0;  // finger events
    double time = 0;            // seconds on any steady clock (tap counting)
};

class EventInputSource final : public InputSource {
public:
    // Presses of a finger within this time and distance of the previous press count up.
    static constexpr double kTapInterval = 0.3;
    static constexpr float kTapDistance = 10.0f;

    void push(const InputEvent& event) { queue_.push_back(event); }
    void mouse_down(int button, Vector2 p, double time) { push({InputEvent::Type::MouseDown, p, button, 0, time}); }
    void mouse_up(int button, Vector2 p, double time) { push({InputEvent::Type::MouseUp, p, button, 0, time}); }
    void mouse_motion(Vector2 p, double time) { push({InputEvent::Type::MouseMotion, p, 0, 0, time}); }
    void finger_down(std::int64_t id, Vector2 p, double time) { push({InputEvent::Type::FingerDown, p, 0, id, time}); }
    void finger_motion(std::int64_t id, Vector2 p, double time) { push({InputEvent::Type::FingerMotion, p, 0, id, time}); }
    void finger_up(std::int64_t id, Vector2 p, double time) { push({InputEvent::Type::FingerUp, p, 0, id, time}); }
    void finger_cancel(std::int64_t id, double time) { push({InputEvent::Type::FingerCancel, {}, 0, id, time}); }
    // Lets go of every button and cancels every finger, in order with the queued events
    // (for a window that loses focus and will not see the releases).
    void release_all(double time) { push({InputEvent::Type::ReleaseAll, {}, 0, 0, time}); }

    std::size_t queued() const { return queue_.size(); }

    RawInput poll() override;

    // A window position (origin top left, y down) as screen pixels.
    static Vector2 from_window(Vector2 window, float window_height) { return {window.x, window_height - window.y}; }

private:
    RawContact* find(std::int64_t id);
    // False when the event has to wait for the next frame.
    bool apply(const InputEvent& e);
    int tap_count_for(Vector2 p, double time);

    std::deque<InputEvent> queue_;
    RawInput state_;
    std::array<bool, RawInput::kButtons> button_changed_{};
    std::vector<std::int64_t> finger_changed_;

    bool have_press_ = false;
    double last_press_time_ = 0;
    Vector2 last_press_position_;
    int last_tap_count_ = 0;
};

}  // namespace engine
