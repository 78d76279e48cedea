#pragma once
// The gallery's back arrow: hidden at the first stage; a press moves one stage back.
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "game/flow/screens/AbstructButton.hpp"

class PreviousStageButton : public AbstructButton {
public:
    void on_start() override;

private:
    engine::Ref<engine::CanvasGroup> _canvas;
    engine::Ref<engine::Image> _buttonImage;
};
