#pragma once
// The result screen: the painting of the stage just completed fades in from faint while the
// medal frame and the stars rate this play's clear time.
#include <vector>

#include "engine/async/task.hpp"
#include "engine/ui/image.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/stages/FrameType.hpp"

class ResultView : public engine::Component {
public:
    static constexpr float FadeInSeconds = 1.0f;
    static constexpr float StartAlpha = 0.2f;

    // Adds the Initialize (hide the stars) and Result handlers.
    void on_start() override;

    // Set with the scene.
    engine::Ref<engine::Image> resultPuzzlePainting;
    engine::Ref<engine::Image> goldFrame;
    engine::Ref<engine::Image> silverFrame;
    engine::Ref<engine::Image> bronzeFrame;
    std::vector<engine::Ref<engine::Image>> stargather;

private:
    void Hide();
    engine::Task<> Result();
    void ToggleFrame(FrameType _frameType);
    void ShowStarRating(int number);
};
