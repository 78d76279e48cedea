#pragma once
// The gallery's forward arrow: shown on a completed stage that is not the last one (or
// when every stage is unlocked); a press moves one stage forward.
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "game/flow/screens/AbstructButton.hpp"

class NextStageButton : public AbstructButton {
public:
    void on_start() override;

private:
    void ApplyVisibility(int index);
    void SetShown(bool shown);

    engine::Ref<engine::CanvasGroup> _canvas;
    engine::Ref<engine::Image> _buttonImage;
};
