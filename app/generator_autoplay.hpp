#pragma once
// Plays the generation screen by itself through the window's own mouse events: steps
// through the first-time guide, then either presses the first saved generated puzzle (when
// the list has one) and waits for its generation, or sets the sliders to 4 x 3, generates,
// shuffles, carries every piece home and waits for the "complete" overlay.
#include <string>

#include "app/autoplay.hpp"

namespace player {

class GeneratorAutoPlayer final : public ScriptedPlay {
public:
    explicit GeneratorAutoPlayer(engine::SdlPlatform& platform) : platform_(platform) {}
    void before_frame() override;
    bool finished() const override { return phase_ == Phase::Done; }
    const char* goal() const override { return "the end of its generation screen script"; }

private:
    enum class Phase { Start, Guide, Choose, OpenMenu, Cols, Rows, CloseMenu, Generate, Shuffle, Pieces, Drag,
                       Settle, Complete, OpenList, PressSaved, Saved, Done };
    // A click on the named UI element: down this frame, up in the next.
    bool click(const char* name);
    bool drag_slider(const char* name, float value);
    bool wait(int frames);

    engine::SdlPlatform& platform_;
    Phase phase_ = Phase::Start;
    int frames_ = 0;
    int step_ = 0;
    int placed_ = 0;
    int piece_ = -1;
    engine::Vector2 from_, to_, up_at_;
    PieceCarry carry_;
    std::string expected_;  // name of the puzzle a press should make
};

}  // namespace player
