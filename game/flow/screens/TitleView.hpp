#pragma once
// The title gallery: "STAGE" with the number, and for a completed stage its painting in a
// medal frame with the stars of its best time; an empty frame for one not completed yet.
// Follows the current stage index and fades the title screen in on each Title entry.
#include <vector>

#include "engine/async/task.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/stages/FrameType.hpp"

class TitleView : public engine::Component {
public:
    static constexpr float FadeInSeconds = 0.2f;

    // Subscribes to the stage index, then adds the Title handler. Runs after the progress
    // load (AchievementManager runs first), since the first delivery reads the progress.
    void on_start() override;

    // Set with the scene.
    engine::Ref<engine::CanvasGroup> backgroundCanvas;
    engine::Ref<engine::Image> puzzleImage;
    engine::Ref<engine::Label> currentStageTMP;
    engine::Ref<engine::Image> goldFrame;
    engine::Ref<engine::Image> silverFrame;
    engine::Ref<engine::Image> bronzeFrame;
    engine::Ref<engine::Image> emptyFrame;
    std::vector<engine::Ref<engine::Image>> stargather;

private:
    static constexpr int StarRatingAmount = 3;

    engine::Task<> Title();
    void UpdateGallery(int stageIndex);
    void ToggleFrame(FrameType _frameType);
    void ShowStarRating(int number);
    void HideStarRating();
};
