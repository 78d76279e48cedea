#pragma once
// Drives one generation on the generation screen: takes the play controller off its puzzle,
// removes that puzzle and its background, has the generator cut a new one from the picture
// (or the address), and hands it over once it exists: old saved pieces cleared, a background
// made, the play started as at a stage entry, the shuffle button bound. The two slider
// handlers choose the grid size.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "game/puzzle/generation/PuzzleGenerator_Runtime.hpp"
#include "game/puzzle/play/GameController.hpp"

class RuntimeGeneration : public engine::Component {
public:
    // ---- Set with the scene
    // The picture to cut; when none, pathToImage is loaded.
    std::shared_ptr<engine::Texture2D> image;
    bool generateBackground = true;
    bool clearOldSaves = true;
    std::string pathToImage;
    engine::Ref<PuzzleGenerator_Runtime> puzzleGenerator;
    engine::Ref<GameController> gameController;
    engine::Ref<engine::Label> rows;
    engine::Ref<engine::Label> cols;
    engine::Ref<engine::Button> shuffleButton;

    void GeneratePuzzle();
    void SetRows(float _amount);
    void SetCols(float _amount);

private:
    engine::Routine HandOver();
    void StartPlay(PuzzleController& puzzle);
    // The hand-over still waiting for an earlier generation; stopped before a new one.
    engine::RoutineHandle handOver;
};
