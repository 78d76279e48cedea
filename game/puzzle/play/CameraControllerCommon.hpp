#pragma once
// Fits the game camera's viewport to the design aspect (bars above and below, or left and
// right, on screens of another shape) and puts a camera behind it that clears the bars.
#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"

namespace Project::Scripts::Tools::Common {

class CameraControllerCommon : public engine::Component {
public:
    // ---- Set with the scene: the design size.
    float baseWidth = 900;
    float baseHeight = 1600;

    // Screen height / width as last applied.
    float currentAspect = 0;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Camera> backgroundCamera;

    void on_create() override;
    // Fits again when the screen's shape has changed (a resized desktop window).
    void on_update() override;

    static constexpr const char* kBackgroundCameraName = "BackgroundCamera";

private:
    void UpdateViewport();
};

}  // namespace Project::Scripts::Tools::Common
