#pragma once
// Mouse and touches as one frame sees them. Once per frame, in the input phase, the
// engine takes a snapshot from its input source (the desktop backend's event queue or a
// test script) and turns it into edges (went down / went up in this frame), touch
// phases and per-frame deltas. Positions are screen pixels, origin bottom left, y up.
//
// Two views of the same snapshot:
//  - the mouse (`mouse_*`), exactly as the mouse reports it, never driven by touches;
//  - the primary pointer (`pointer_*`): the first reported touch while there are
//    touches, else the mouse button 0. Code that means "the player's finger or the
//    mouse" reads the pointer.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    std::int64_t finger_id = 0;
    Vector2 position;
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 delta_position;
    // 1 for a single tap, 2 for the second of a double tap, and so on.
    int tap_count = 1;
    TouchPhase phase = TouchPhase::Began;
};

// One frame of raw input, as a source reports it: levels, not edges.
enum class ContactState { Down, Up, Canceled };
struct RawContact {
    std::int64_t finger_id = 0;
    Vector2 position;
    int tap_count = 1;
    // Up / Canceled: the finger left in this frame, at `position`. A source reports the
    // contact once more in that state and then drops it.
    ContactState state = ContactState::Down;
};
struct RawInput {
    static constexpr int kButtons = 3;
    Vector2 mouse_position;
    std::array<bool, kButtons> mouse_held{};
    // In the order the fingers went down.
    std::vector<RawContact> contacts;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame. A source must change each button and each finger at most
    // once per call, holding later changes back to the next call, so no edge is lost.
    virtual RawInput poll() = 0;
};

class Input final : public FrameSystem {
public:
    static constexpr int kButtons = RawInput::kButtons;

    explicit Input(Engine&) {}
    void on_phase(Phase phase) override;

    // Without a source, the input reads as idle.
    void set_source(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
    template <class T, class... A>
    T& use_source(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        source_ = std::move(s);
        return ref;
    }
    InputSource* source() const { return source_.get(); }

    // Takes the next snapshot; the engine calls this in the input phase.
    void update(const RawInput& raw);

    // Buttons 0 (left), 1 (right), 2 (middle); any other number reads as false.
    bool mouse_button_down(int button) const;
    bool mouse_button(int button) const;
    bool mouse_button_up(int button) const;
    Vector2 mouse_position() const { return mouse_position_; }

    int touch_count() const { return static_cast<int>(touches_.size()); }
    // Precondition: 0 <= index < touch_count().
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    std::span<const Touch> touches() const { return touches_; }

    // Off: only one finger is reported, the first that touches while none is reported;
    // fingers that land while it is down stay unreported until they lift. On by default.
    bool multi_touch_enabled() const { return multi_touch_; }
    void set_multi_touch_enabled(bool on) { multi_touch_ = on; }

    bool pointer_down() const { return pointer_down_; }
    bool pointer_held() const { return pointer_held_; }
    bool pointer_up() const { return pointer_up_; }
    // The first touch while there are touches; after a touch ends it stays where the
    // finger lifted until the mouse moves or clicks.
    Vector2 pointer_position() const { return pointer_position_; }
    bool pointer_is_touch() const { return !touches_.empty(); }

private:
    void update_mouse(const RawInput& raw);
    void update_touches(const RawInput& raw);
    void update_pointer(bool mouse_changed);
    const Touch* previous(std::int64_t id) const;

    std::unique_ptr<InputSource> source_;
    bool multi_touch_ = true;

    std::array<bool, kButtons> held_{}, down_{}, up_{};
    Vector2 mouse_position_;
    bool have_mouse_ = false;

    std::vector<Touch> touches_, previous_touches_;
    std::vector<std::int64_t> ignored_;   // fingers held back by the multi-touch switch
    std::vector<RawContact> pending_end_;  // contacts that began and ended in one snapshot

    bool pointer_down_ = false, pointer_held_ = false, pointer_up_ = false;
    Vector2 pointer_position_;
    bool pointer_on_touch_ = false;  // the position still shows the last touch
};

// The running engine's input.
inline Input& input() { return Engine::current().system<Input>(); }

}  // namespace engine
