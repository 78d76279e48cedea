#pragma once
// Plays the first launch by itself, through the same window events a person's mouse makes:
// presses the consent popup's agree button, drags every piece of the opened stage to its
// place, and stops once the result screen has been shown for a moment. Used by checks of
// the real player binary.
#include <cstdint>

#include "engine/core/math.hpp"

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
    bool pick_next_piece();

    engine::SdlPlatform& platform_;
    Phase phase_ = Phase::Consent;
    int wait_ = 0;
    int step_ = 0;
    int placed_ = 0;
    int piece_ = -1;
    engine::Vector2 from_, to_;
};

}  // namespace player
