/*
 * Holds the input state a test scripts and hands out a copy of it at each poll(). The setters edit
 * raw_ and fingers_ between polls; poll() first copies them, then applies the changes that were
 * waiting for one report, such as the release of a click or the lift of a tap.
 */
#include "engine/testing/scripted_input.hpp"

#include <algorithm>

namespace engine {

void ScriptedInput::set_mouse_button(int button, bool held) {
    if (button < 0 || button >= RawInput::kButtons) return;
    raw_.mouse_held[button] = held;
    // Cancels a release left by click(), so click(0) followed by press(0) before the poll stays
    // held.
    release_after_poll_[button] = false;
}

void ScriptedInput::click(int button) {
    if (button < 0 || button >= RawInput::kButtons) return;
    raw_.mouse_held[button] = true;
    release_after_poll_[button] = true;
}

// The pointer goes into fingers_ and is invalid once a finger is added or erased.
ScriptedInput::Finger* ScriptedInput::find(std::int64_t id) {
    for (Finger& f : fingers_)
        if (f.contact.finger_id == id) return &f;
    return nullptr;
}

void ScriptedInput::touch_begin(std::int64_t finger, Vector2 p, int tap_count) {
    if (Finger* f = find(finger)) {
        // Already down: a second begin only moves it.
        f->contact.position = p;
        return;
    }
    Finger f;
    f.contact = {finger, p, tap_count, ContactState::Down};
    fingers_.push_back(f);
}

void ScriptedInput::touch_move(std::int64_t finger, Vector2 p) {
    if (Finger* f = find(finger)) f->contact.position = p;
}

void ScriptedInput::finish(std::int64_t id, ContactState how) {
    Finger* f = find(id);
    if (!f) return;
    // A finger already reported can lift in the next poll. An unseen one stores its end, so a tap
    // gives Down, then Up, then no contact.
    if (f->seen) {
        f->contact.state = how;
    } else {
        f->end = how;
    }
}

void ScriptedInput::touch_end(std::int64_t finger) { finish(finger, ContactState::Up); }

void ScriptedInput::touch_end(std::int64_t finger, Vector2 p) {
    // Moving first puts the lift at p; a finger not yet seen is then reported down at p too.
    touch_move(finger, p);
    finish(finger, ContactState::Up);
}

void ScriptedInput::touch_cancel(std::int64_t finger) { finish(finger, ContactState::Canceled); }

void ScriptedInput::tap(std::int64_t finger, Vector2 p, int tap_count) {
    touch_begin(finger, p, tap_count);
    touch_end(finger);
}

RawInput ScriptedInput::poll() {
    RawInput out = raw_;
    out.contacts.clear();
    for (const Finger& f : fingers_) out.contacts.push_back(f.contact);

    // Must run before the waiting ends are applied below, or those fingers would vanish without
    // their lift being reported.
    std::erase_if(fingers_, [](const Finger& f) { return f.contact.state != ContactState::Down; });
    for (Finger& f : fingers_) {
        f.seen = true;
        if (f.end != ContactState::Down) f.contact.state = f.end;
    }
    for (int b = 0; b < RawInput::kButtons; ++b) {
        if (release_after_poll_[b]) raw_.mouse_held[b] = false;
        release_after_poll_[b] = false;
    }
    return out;
}

}  // namespace engine
