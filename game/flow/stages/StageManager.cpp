/*
 * Switches between the stage puzzles under one root object and looks up the painting that belongs
 * to the selected stage. The observable index is the shared state: SelectPuzzle changes it and the
 * active object together, while the two step methods change the index alone.
 */
#include "game/flow/stages/StageManager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/stages/StageInfoConstants.hpp"

void StageManager::SelectPuzzle(int index) {
    currentStageIndex.set_value(index);
    DisableAllStage();
    // Read back instead of using the argument, because subscribers run inside set_value and may
    // have moved the index on.
    const int current = currentStageIndex.value();
    // A missing root counts as 0 stages, so this test also keeps the dereference below from
    // meeting a null root. The old stage is already hidden by then.
    if (current < 0 || current >= GetStageAmount()) {
        engine::Log::warning("<b>StageManager</b>: no stage object for index " + std::to_string(current), this);
        return;
    }
    stageTransform->child(current).object().set_active(true);
}

void StageManager::DisableAllStage() {
    engine::Transform* root = stageTransform.get();
    if (!root) return;
    for (engine::Transform* child : root->children()) child->object().set_active(false);
}

std::shared_ptr<engine::Sprite> StageManager::GetCurrentStageSprite() const {
    const int index = currentStageIndex.value();
    if (index < 0 || index >= StageInfoConstants::StageCount) return nullptr;
    // PaintId is 1-based and the sprite list 0-based: stage index 20 has PaintId 1 and takes entry
    // 0.
    const int entry = StageInfoConstants::PaintId[static_cast<std::size_t>(index)] - 1;
    if (entry < 0 || entry >= static_cast<int>(completePuzzleSprite.size())) return nullptr;
    return completePuzzleSprite[static_cast<std::size_t>(entry)];
}

void StageManager::IncrementStageIndex() {
    if (currentStageIndex.value() < SettingManager::LatestCompleteStageNumber.value())
        currentStageIndex.set_value(currentStageIndex.value() + 1);
}

void StageManager::DecrementStageIndex() {
    if (currentStageIndex.value() > 0) currentStageIndex.set_value(currentStageIndex.value() - 1);
}

int StageManager::GetStageAmount() const {
    const engine::Transform* root = stageTransform.get();
    return root ? root->child_count() : 0;
}
