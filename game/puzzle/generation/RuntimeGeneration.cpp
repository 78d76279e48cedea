#include "game/puzzle/generation/RuntimeGeneration.hpp"

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/preference_store.hpp"

void RuntimeGeneration::GeneratePuzzle() {
    if (!puzzleGenerator || !gameController) {
        engine::Log::warning("Please assign <i>puzzleGenerator</i> and <i>gameController</i> to " + object().name() +
                                 " <b>RuntimeGenerator</b>",
                             &object());
        return;
    }
    GameController& play = *gameController;
    play.set_enabled(false);
    if (play.puzzle) scene().destroy(play.puzzle->object());
    if (play.background) scene().destroy(play.background->object());
    if (image)
        play.puzzle = puzzleGenerator->CreatePuzzleFromImage(image);
    else
        puzzleGenerator->CreateFromExternalImage(pathToImage);
    // A hand-over left waiting by a failed generation would hand this puzzle over a second time.
    if (handOver.running()) stop_routine(handOver);
    handOver = start_routine(HandOver());
}

engine::Routine RuntimeGeneration::HandOver() {
    while (!puzzleGenerator || !puzzleGenerator->puzzle) co_await engine::NextFrame{};
    PuzzleController& made = *puzzleGenerator->puzzle;
    const std::string name = made.object().name();
    if (clearOldSaves) {
        engine::PreferenceStore& prefs = engine::PreferenceStore::instance();
        prefs.delete_key(name);
        prefs.delete_key(name + PuzzleController::PositionsSuffix);
    }
    if (!gameController) co_return;
    GameController& play = *gameController;
    play.puzzle = &made;
    if (generateBackground)
        play.background = made.GenerateBackground(puzzleGenerator->GetSourceImage(), true,
                                                  puzzleGenerator->anchoring == PuzzleAnchor::Center);
    play.set_enabled(true);
    StartPlay(made);
    if (shuffleButton) {
        const engine::Ref<PuzzleGenerator_Runtime> generator = puzzleGenerator;
        shuffleButton->on_click.add_listener([generator] {
            if (generator && generator->puzzle) generator->puzzle->ShufflePuzzle();
        });
    }
}

// As at a stage entry: the saved values read, the clock reset, the pieces scattered and
// the background faded to its play alpha. The controller was enabled before it had its
// pieces, so its counters are set to the piece count first (saved progress then counts
// from there).
void RuntimeGeneration::StartPlay(PuzzleController& puzzle) {
    puzzle.CountAllPiecesRemaining();
    gameController->InitPuzzle();
}

void RuntimeGeneration::SetRows(float _amount) {
    // Values no slider gives (NaN, huge) end at the type's edge.
    const std::int32_t n = engine::truncate_saturated(_amount);
    if (puzzleGenerator) puzzleGenerator->rows = n;
    if (rows) rows->text = std::to_string(n);
}

void RuntimeGeneration::SetCols(float _amount) {
    const std::int32_t n = engine::truncate_saturated(_amount);
    if (puzzleGenerator) puzzleGenerator->cols = n;
    if (cols) cols->text = std::to_string(n);
}
