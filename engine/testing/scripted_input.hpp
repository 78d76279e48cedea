#pragma once
// An input source driven by a test: the state set between frames is what the next
// frame sees, and it stays until changed.
#include <cstdint>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

class ScriptedInput final : public InputSource {
public:
    void set_mouse_position(Vector2 p) { raw_.mouse_position = p; }
    // Buttons outside 0..2 are ignored.
    void set_mouse_button(int button, bool held);
    void press(int button = 0) { set_mouse_button(button, true); }
    void release(int button = 0) { set_mouse_button(button, false); }
    // Held in the next frame, released in the one after.
    void click(int button = 0);

    // The finger is reported from the next frame on.
    void touch_begin(std::int64_t finger, Vector2 p, int tap_count = 1);
    void touch_move(std::int64_t finger, Vector2 p);
    // The finger lifts in the next frame (at its last position, or at `p`). A finger that
    // has not been seen yet is first reported down and lifts a frame later.
    void touch_end(std::int64_t finger);
    void touch_end(std::int64_t finger, Vector2 p);
    void touch_cancel(std::int64_t finger);
    // Down in the next frame, lifted in the one after.
    void tap(std::int64_t finger, Vector2 p, int tap_count = 1);
    int finger_count() const { return static_cast<int>(fingers_.size()); }

    RawInput poll() override;

private:
    struct Finger {
        RawContact contact;
        bool seen = false;
        ContactState end = ContactState::Down;  // an end waiting until the finger is seen
    };
    Finger* find(std::int64_t id);
    void finish(std::int64_t id, ContactState how);

    RawInput raw_;
    std::vector<Finger> fingers_;
    std::array<bool, RawInput::kButtons> release_after_poll_{};
};

}  // namespace engine
