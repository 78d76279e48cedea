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
class PuzzleController;

namespace player {

// A script that plays through the window's own mouse events.
class ScriptedPlay {
public:
    virtual ~ScriptedPlay() = default;
    // Queues this frame's mouse events; call before the events are pumped.
    virtual void before_frame() = 0;
    virtual bool finished() const = 0;
    // What the script did not reach, for the failure message.
    virtual const char* goal() const = 0;
};

// The carry of the next piece of `puzzle` still off its place: from the middle of its picture
// to the same point over its solved place, in screen pixels. False when none is left.
bool next_piece_carry(const PuzzleController& puzzle, engine::Vector2& from, engine::Vector2& to, int& piece);

// One carry of a piece through the window's mouse: pressed at `from`, moved to `to` over
// kFrames frames, released there.
class PieceCarry {
public:
    static constexpr int kFrames = 12;
    void start(engine::SdlPlatform& platform, engine::Vector2 from, engine::Vector2 to);
    // Queues this frame's move; true in the frame it releases.
    bool step(engine::SdlPlatform& platform);

private:
    engine::Vector2 from_, to_;
    int step_ = 0;
};

class AutoPlayer final : public ScriptedPlay {
public:
    explicit AutoPlayer(engine::SdlPlatform& platform) : platform_(platform) {}
    void before_frame() override;
    bool finished() const override { return phase_ == Phase::Done; }
    const char* goal() const override { return "the result screen"; }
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
    int placed_ = 0;
    int piece_ = -1;
    int title_wait_ = 0;
    bool tap_held_ = false;
    engine::Vector2 tap_at_;
    const char* tap_what_ = "";
    engine::Vector2 from_, to_;
    PieceCarry carry_;
};

}  // namespace player
