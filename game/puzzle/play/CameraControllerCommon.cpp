#include "game/puzzle/play/CameraControllerCommon.hpp"

#include "engine/app/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"

namespace Project::Scripts::Tools::Common {

void CameraControllerCommon::on_create() {
    cam = object().get_component<engine::Camera>();
    if (!cam) return;  // nothing to fit
    UpdateViewport();
    engine::SceneObject& child = scene().create_object(kBackgroundCameraName, &cam->transform());
    auto& bg = child.add_component<engine::Camera>();
    bg.culling_mask = 0;  // draws nothing, only clears
    bg.clear_flags = engine::CameraClearFlags::SolidColor;
    bg.background_color = {0, 0, 0, 0};
    bg.depth = cam->depth - 1;  // renders before the game camera
    bg.far_clip_plane = 100;
    backgroundCamera = &bg;
}

void CameraControllerCommon::on_update() {
    // A desktop window changes shape like an editor's view; on a fixed screen the aspect
    // never changes and this returns at once.
    UpdateViewport();
}

void CameraControllerCommon::UpdateViewport() {
    if (!cam) return;
    const engine::Screen& s = engine::screen();
    const float a = static_cast<float>(s.height()) / static_cast<float>(s.width());
    if (engine::approximately(a, currentAspect)) return;
    currentAspect = a;
    const float b = baseHeight / baseWidth;
    if (a >= b)
        cam->rect = {0, (1 - b / a) / 2, 1, b / a};  // taller: bars above and below
    else
        cam->rect = {(1 - a / b) / 2, 0, a / b, 1};  // wider: bars left and right
}

}  // namespace Project::Scripts::Tools::Common
