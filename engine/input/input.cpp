#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {

namespace {

bool valid_button(int b) { return b >= 0 && b < Input::kButtons; }

bool finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

const RawContact* find_contact(const std::vector<RawContact>& list, std::int64_t id) {
    for (const RawContact& c : list)
        if (c.finger_id == id) return &c;
    return nullptr;
}

}  // namespace

void Input::on_phase(Phase phase) {
    if (phase != Phase::Input) return;
    if (source_) {
        update(source_->poll());
    } else {
        RawInput idle;
        idle.mouse_position = mouse_position_;
        update(idle);
    }
}

void Input::update(const RawInput& raw) {
    const Vector2 old_position = mouse_position_;
    update_mouse(raw);
    bool mouse_changed = !have_mouse_ || !(old_position == mouse_position_);
    for (int b = 0; b < kButtons; ++b) mouse_changed = mouse_changed || down_[b] || up_[b];
    have_mouse_ = true;
    update_touches(raw);
    update_pointer(mouse_changed);
}

void Input::update_mouse(const RawInput& raw) {
    for (int b = 0; b < kButtons; ++b) {
        down_[b] = raw.mouse_held[b] && !held_[b];
        up_[b] = !raw.mouse_held[b] && held_[b];
        held_[b] = raw.mouse_held[b];
    }
    mouse_position_ = raw.mouse_position;
}

bool Input::mouse_button_down(int b) const { return valid_button(b) && down_[b]; }
bool Input::mouse_button(int b) const { return valid_button(b) && held_[b]; }
bool Input::mouse_button_up(int b) const { return valid_button(b) && up_[b]; }

const Touch* Input::previous(std::int64_t id) const {
    for (const Touch& t : previous_touches_)
        if (t.finger_id == id) return &t;
    return nullptr;
}

// Touches continue in the order they were first reported; fingers new to this frame
// follow in the source's order. A touch that vanishes without an end (a faulty or reset
// source) still gets its Ended frame, so every Began has a matching end.
void Input::update_touches(const RawInput& raw) {
    previous_touches_ = std::move(touches_);
    touches_.clear();
    std::vector<RawContact> pending = std::move(pending_end_);
    pending_end_.clear();

    for (const Touch& prev : previous_touches_) {
        if (finished(prev.phase)) continue;
        Touch t = prev;
        const RawContact* c = find_contact(raw.contacts, prev.finger_id);
        if (!c) c = find_contact(pending, prev.finger_id);
        if (c) {
            t.position = c->position;
            t.delta_position = c->position - prev.position;
            if (c->state == ContactState::Up) {
                t.phase = TouchPhase::Ended;
            } else if (c->state == ContactState::Canceled) {
                t.phase = TouchPhase::Canceled;
            } else {
                t.phase = t.delta_position == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        } else {
            t.delta_position = {};
            t.phase = TouchPhase::Ended;
        }
        // Switching multi-touch off keeps only the first finger.
        if (!multi_touch_ && !touches_.empty()) {
            if (!finished(t.phase)) ignored_.push_back(t.finger_id);
            continue;
        }
        touches_.push_back(t);
    }

    for (const RawContact& c : raw.contacts) {
        const Touch* prev = previous(c.finger_id);
        if (prev && !finished(prev->phase)) continue;  // handled above
        const auto ig = std::find(ignored_.begin(), ignored_.end(), c.finger_id);
        if (ig != ignored_.end()) {
            if (c.state != ContactState::Down) ignored_.erase(ig);
            continue;
        }
        if (!multi_touch_ && !touches_.empty()) {
            // While the reported finger is down, others are held back until they lift; a
            // finger that lands as it lifts is reported from the next frame on.
            const bool active = std::any_of(touches_.begin(), touches_.end(),
                                            [](const Touch& t) { return !finished(t.phase); });
            if (active && c.state == ContactState::Down) ignored_.push_back(c.finger_id);
            continue;
        }
        Touch t;
        t.finger_id = c.finger_id;
        t.position = c.position;
        t.tap_count = c.tap_count;
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        // Began and ended within one snapshot: the end is shown in the next frame.
        if (c.state != ContactState::Down) pending_end_.push_back(c);
    }

    // A held-back finger that the source no longer reports has lifted.
    std::erase_if(ignored_, [&](std::int64_t id) { return !find_contact(raw.contacts, id); });
}

void Input::update_pointer(bool mouse_changed) {
    if (!touches_.empty()) {
        const Touch& t = touches_.front();
        pointer_down_ = t.phase == TouchPhase::Began;
        pointer_up_ = finished(t.phase);
        pointer_held_ = !pointer_up_;
        pointer_position_ = t.position;
        pointer_on_touch_ = true;
        return;
    }
    pointer_down_ = down_[0];
    pointer_up_ = up_[0];
    pointer_held_ = held_[0];
    if (mouse_changed || !pointer_on_touch_) {
        pointer_position_ = mouse_position_;
        pointer_on_touch_ = false;
    }
}

}  // namespace engine
