/*
 * Starts one entry of a puzzle list on the play controller. Enabling the component runs the switch
 * for activePuzzle. An accepted index turns the controller off and hides its current puzzle and
 * background before the copies are made; the list entry is then handed over and the controller
 * turned on.
 */
#include "game/puzzle/play/ChoosePuzzleFromList.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

void ChoosePuzzleFromList::on_enable() {
    if (!gameController) {
        engine::Log::warning("There's no <i>GameController</i> assigned to <b>ChoosePuzzle</b> component", &object());
        gameController = object().get_component<GameController>();
    }
    SwitchPuzzle(activePuzzle);
    set_enabled(false);
}

bool ChoosePuzzleFromList::InList(std::int32_t id) const {
    return id >= 0 && static_cast<std::size_t>(id) < puzzles.size();
}

// A refused id leaves activePuzzle unchanged, so the earlier choice is handed over instead: with
// three entries and activePuzzle 1, id 3 logs the warning and passes entry 1.
void ChoosePuzzleFromList::SwitchPuzzle(std::int32_t _id) {
    GameController* play = gameController.get();
    if (!play) return;
    // An entry whose puzzle has gone (a generation removed it) cannot be shown either.
    if (!InList(_id) || !puzzles[static_cast<std::size_t>(_id)].puzzle) {
        engine::Log::warning("Saved puzzle number is out of <i>Puzzles list</i> in <b>ChoosePuzzle</b> component",
                             &object());
    } else {
        play->set_enabled(false);
        if (play->background) play->background->object().set_active(false);
        if (play->puzzle) play->puzzle->object().set_active(false);
        activePuzzle = _id;
        const Puzzles& entry = puzzles[static_cast<std::size_t>(_id)];
        engine::SceneObject& copy = scene().instantiate(entry.puzzle->object());
        copy.transform().set_position(puzzlePosition);
        copy.transform().set_rotation(engine::Quaternion{});
        play->puzzle = copy.get_component<PuzzleController>();
        if (entry.background) {
            engine::SceneObject& bg = scene().instantiate(entry.background->object());
            bg.transform().set_position({0, 0, 0});
            bg.transform().set_rotation(engine::Quaternion{});
            play->background = bg.get_component<engine::Renderer>();
        }
    }
    // With activePuzzle itself outside the list there is no entry to start.
    if (InList(activePuzzle)) {
        const Puzzles& entry = puzzles[static_cast<std::size_t>(activePuzzle)];
        // Either pointer may be null; the controller skips null ones and those it already holds.
        play->SwitchPuzzle(entry.puzzle.get(), entry.background.get());
    }
    // Reached after a refused id too, and also wakes a controller that disabled itself at stage
    // entry for lack of a puzzle.
    play->set_enabled(true);
}
