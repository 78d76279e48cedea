#pragma once
// Picks one puzzle of a list (each with an optional background), makes a copy of it and
// hands the entry to the play controller. Runs once per enabling, then disables itself.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "game/puzzle/model/PuzzleController.hpp"
#include "game/puzzle/play/GameController.hpp"

class ChoosePuzzleFromList : public engine::Component {
public:
    struct Puzzles {
        engine::Ref<PuzzleController> puzzle;
        engine::Ref<engine::Renderer> background;  // optional
    };

    // ---- Set with the scene
    // The one on this object when empty.
    engine::Ref<GameController> gameController;
    std::int32_t activePuzzle = 0;
    engine::Vector3 puzzlePosition;
    std::vector<Puzzles> puzzles;

    void SwitchPuzzle(std::int32_t _id);

    void on_enable() override;

private:
    bool InList(std::int32_t id) const;
};
