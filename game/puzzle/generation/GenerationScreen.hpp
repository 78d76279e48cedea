#pragma once
// The generation screen's own frame around the play: it holds the app status in InGame
// (there is no stage flow on this screen), ends a completion on the screen with a short
// "complete" overlay, tells the user when a picture could not be loaded or cut, and frames
// the game camera on every new puzzle with its scatter area.
#include <cstdint>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"
#include "game/puzzle/generation/PuzzleGenerator_Runtime.hpp"
#include "game/puzzle/play/CameraController.hpp"
#include "game/puzzle/play/ChoosePuzzleFromList.hpp"
#include "game/puzzle/play/GameController.hpp"

class GenerationScreen : public engine::Component {
public:
    // ---- Set with the scene
    engine::Ref<GameController> gameController;
    engine::Ref<PuzzleGenerator_Runtime> puzzleGenerator;
    engine::Ref<engine::SceneObject> completeOverlay;
    engine::Ref<engine::Label> messageLabel;
    // Optional: the ready-made puzzles, the first of which is played at the start.
    engine::Ref<ChoosePuzzleFromList> chooser;
    float overlaySeconds = 2.5f;  // unscaled
    float messageSeconds = 5;     // unscaled
    // Share of the view's height the puzzle and its scatter area may fill, and the view
    // height (0 bottom, 1 top) of their middle: the bars above and below stay free.
    float framedHeight = 0.66f;
    float framedCentre = 0.53f;

    // Shows `text` in the message line for messageSeconds.
    void ShowMessage(const std::string& text);
    bool OverlayShown() const;
    // Shows the chooser's entry `id` and, when the played puzzle changed, starts it.
    void ShowReadyMade(std::int32_t id);
    // Starts the played puzzle the way a stage entry does: its saved values read, then the
    // pieces scattered afresh and the clock reset. The chooser hands an entry over without
    // this, so one with saved places would be taken as solved at once.
    void StartChosenPuzzle();

    void on_start() override;
    void on_update() override;

private:
    void Frame(PuzzleController& puzzle);
    float overlayUntil = -1;
    float messageUntil = -1;
    engine::Ref<PuzzleController> framed;
};
