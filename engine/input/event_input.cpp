/*
 * Turns a queue of window events into one input snapshot per poll. The state carries over between
 * polls, and apply works events into it from the front until one would change a button or finger a
 * second time; that event stays at the head and stops the frame. The two "changed" records,
 * cleared at the start of each poll, are what detect this. A ReleaseAll is first rewritten into
 * ordinary releases, so it obeys the same limit.
 */
#include "engine/input/event_input.hpp"

#include <algorithm>

namespace engine {

RawContact* EventInputSource::find(std::int64_t id) {
    for (RawContact& c : state_.contacts)
        if (c.finger_id == id) return &c;
    return nullptr;
}

int EventInputSource::tap_count_for(Vector2 p, double time) {
    // Each press is compared with the one just before it, not with the first of the series. At one
    // spot, presses at 1.0, 1.2 and 1.4 s count 1, 2, 3, and one at 2.0 s starts again at 1. A
    // time that runs backwards also restarts the count.
    const double since = time - last_press_time_;
    // The small slack keeps an interval of exactly 0.3 s inside despite rounding of timestamps.
    const bool counts = have_press_ && since >= 0 && since <= kTapInterval + 1e-9 &&
                        Vector2::distance(p, last_press_position_) <= kTapDistance;
    last_tap_count_ = counts ? last_tap_count_ + 1 : 1;
    have_press_ = true;
    last_press_time_ = time;
    last_press_position_ = p;
    return last_tap_count_;
}

// Returning true means the event is used up, even when it had no effect; returning false must
// leave the state alone, because the same event is applied again in the next poll.
bool EventInputSource::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    auto changed = [&](std::int64_t id) {
        return std::find(finger_changed_.begin(), finger_changed_.end(), id) != finger_changed_.end();
    };
    switch (e.type) {
        case T::MouseMotion:
            state_.mouse_position = e.position;
            return true;
        case T::MouseDown:
        case T::MouseUp: {
            // Consumed rather than refused: a false here would keep the event at the head of the
            // queue and block everything behind it.
            if (e.button < 0 || e.button >= RawInput::kButtons) return true;
            const bool held = e.type == T::MouseDown;
            // Only a real change of level uses up the button's one change per frame; a repeated
            // down just updates the position.
            if (state_.mouse_held[e.button] != held) {
                if (button_changed_[e.button]) return false;
                state_.mouse_held[e.button] = held;
                button_changed_[e.button] = true;
            }
            state_.mouse_position = e.position;
            return true;
        }
        case T::FingerDown: {
            RawContact* c = find(e.finger_id);
            if (c && c->state == ContactState::Down) {  // a repeated down only moves it
                c->position = e.position;
                return true;
            }
            if (c || changed(e.finger_id)) return false;  // it lifted in this frame
            // tap_count_for records the press as it counts, so it runs only after the waiting
            // check. Otherwise a postponed down would be counted twice.
            state_.contacts.push_back({e.finger_id, e.position, tap_count_for(e.position, e.time), ContactState::Down});
            finger_changed_.push_back(e.finger_id);
            return true;
        }
        case T::FingerMotion: {
            RawContact* c = find(e.finger_id);
            if (c && c->state == ContactState::Down) c->position = e.position;
            return true;
        }
        case T::FingerUp:
        case T::FingerCancel: {
            RawContact* c = find(e.finger_id);
            if (!c || c->state != ContactState::Down) return true;  // not down: nothing to end
            if (changed(e.finger_id)) return false;                 // it went down in this frame
            c->state = e.type == T::FingerUp ? ContactState::Up : ContactState::Canceled;
            // A cancel keeps the last known position, since finger_cancel queues its event without
            // one.
            if (e.type == T::FingerUp) c->position = e.position;
            finger_changed_.push_back(e.finger_id);
            return true;
        }
        case T::ReleaseAll:
            return true;  // expanded by poll
    }
    return true;
}

RawInput EventInputSource::poll() {
    // Contacts that ended were reported in the previous snapshot and are dropped now, which also
    // lets the same finger id go down again.
    std::erase_if(state_.contacts, [](const RawContact& c) { return c.state != ContactState::Down; });
    button_changed_ = {};
    finger_changed_.clear();
    while (!queue_.empty()) {
        if (queue_.front().type == InputEvent::Type::ReleaseAll) {
            // Becomes plain releases at the head of the queue, against the state as it
            // stands at this point of the queue.
            const double time = queue_.front().time;
            queue_.pop_front();
            std::vector<InputEvent> expanded;
            for (int b = 0; b < RawInput::kButtons; ++b)
                if (state_.mouse_held[b])
                    expanded.push_back({InputEvent::Type::MouseUp, state_.mouse_position, b, 0, time});
            for (const RawContact& c : state_.contacts)
                if (c.state == ContactState::Down)
                    expanded.push_back({InputEvent::Type::FingerCancel, c.position, 0, c.finger_id, time});
            // Placed ahead of the later events to keep the order. If a button went down in this
            // same poll, its release is refused by apply and waits, along with the rest, for the
            // next frame.
            queue_.insert(queue_.begin(), expanded.begin(), expanded.end());
            continue;
        }
        if (!apply(queue_.front())) break;
        queue_.pop_front();
    }
    return state_;
}

}  // namespace engine
