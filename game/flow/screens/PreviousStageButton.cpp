/*
 * Shows the arrow for an index above 0 and hides it otherwise. The press only asks the stage
 * manager to step back; the arrow then follows the index.
 */
#include "game/flow/screens/PreviousStageButton.hpp"

#include "engine/scene/scene_object.hpp"
#include "game/flow/screens/GalleryArrow.hpp"
#include "game/flow/stages/StageManager.hpp"

void PreviousStageButton::on_start() {
    // Fetched before subscribing, because the handler uses both.
    _canvas = object().get_component<engine::CanvasGroup>();
    _buttonImage = object().get_component<engine::Image>();
    if (StageManager* stages = StageManager::Instance())
        stages->currentStageIndex
            .subscribe_distinct([this](std::int32_t index) {
                GalleryArrow::SetShown(_canvas.get(), _buttonImage.get(), index > 0);
            })
            .add_to(*this);
    OnClickCallback = [] {
        if (StageManager* stages = StageManager::Instance()) stages->DecrementStageIndex();
    };
}
