#pragma once
// The stage selector: the stage puzzles under one root, the finished paintings, and the
// current stage index that the screens and buttons follow.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/reactive/observable.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/Singleton.hpp"

class StageManager : public Singleton<StageManager> {
public:
    // Sets the index (its subscribers hear of a change at once), then shows only that stage.
    void SelectPuzzle(int index);
    // Deactivates every stage puzzle, in child order.
    void DisableAllStage();
    // The finished painting of the current stage; none when the scene lacks it.
    std::shared_ptr<engine::Sprite> GetCurrentStageSprite() const;
    // Forward only up to the first uncompleted stage (index = number of completed stages).
    void IncrementStageIndex();
    void DecrementStageIndex();
    int GetStageAmount() const;

    // Set with the scene: entry p - 1 is the painting whose PaintId is p.
    std::vector<std::shared_ptr<engine::Sprite>> completePuzzleSprite;
    // Set with the scene: child i is the puzzle object of stage index i.
    engine::Ref<engine::Transform> stageTransform;

    // 0-based index of the selected stage.
    engine::ObservableValue<std::int32_t> currentStageIndex{0};
};
