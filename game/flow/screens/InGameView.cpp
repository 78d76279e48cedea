/*
 * Writes index plus one to the label whenever the stage index changes; without a stage manager the
 * label keeps its scene text.
 */
#include "game/flow/screens/InGameView.hpp"

#include <string>

#include "engine/reactive/observable.hpp"
#include "game/flow/stages/StageManager.hpp"

void InGameView::on_start() {
    StageManager* stages = StageManager::Instance();
    if (!stages) return;
    stages->currentStageIndex
        .subscribe_distinct([this](std::int32_t index) {
            if (engine::Label* label = stageNumberTMP.get()) label->text = std::to_string(index + 1);
        })
        .add_to(*this);
}
