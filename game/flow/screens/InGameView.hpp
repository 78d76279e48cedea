#pragma once
// Keeps the in-game stage-number label equal to the current stage (1 for the first).
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/stages/AchievementManager.hpp"

class InGameView : public engine::Component {
public:
    // A subscriber of the current stage index: starts after the progress load.
    int execution_order() const override { return AchievementManager::ExecutionOrder + 1; }
    void on_start() override;

    // Set with the scene.
    engine::Ref<engine::Label> stageNumberTMP;
};
