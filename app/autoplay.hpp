#pragma once
// Plays one stage by itself from whatever screen the game opens on, through the same window
// events a person's mouse makes: presses the consent popup's agree button on a first launch,
// PLAY on the title screen (and the close button of an ad that shows), drags every piece of
// the opened stage to its place, and stops once the result screen has been shown for a
// moment. Used by checks of the real player binary.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class SdlPlatform;
}

namespace player {

class AutoPlayer {
public:
    explicit AutoPlayer(engine::SdlPlatform& platform) : platform_(platform) {}
    // Queues this frame's mouse events; call before the events are pumped.
    void before_frame();
    bool finished() const { return phase_ == Phase::Done; }
    int placed() const { return placed_; }

private:
    enum class Phase { Consent, Agree, Stage, Drag, Settle, Result, Done };
    void press(engine::Vector2 p);
    bool consent_step();
    bool title_step();
    // Presses the middle of `target` in this frame and lets go in the next.
    void tap(const engine::Component& target, const char* what);
    bool pick_next_piece();

    engine::SdlPlatform& platform_;
    Phase phase_ = Phase::Consent;
    int wait_ = 0;
    int step_ = 0;
    int placed_ = 0;
    int piece_ = -1;
    int title_wait_ = 0;
    bool tap_held_ = false;
    engine::Vector2 tap_at_;
    const char* tap_what_ = "";
    engine::Vector2 from_, to_;
};

}  // namespace player
