#include "game/puzzle/play/CameraController.hpp"

#include <algorithm>
#include <memory>

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"

using engine::Vector3;

namespace {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

void CameraController::on_start() { Init(); }

void CameraController::ReInit() { Init(); }

void CameraController::Init() {
    if (!controlledCamera) controlledCamera = object().get_component<engine::Camera>();
    if (!controlledCamera) {
        controlledCamera = engine::Camera::main();
        engine::Log::warning("There's no <i>camera</i> attached/assigned for <b>CameraController<b> component of " +
                                 object().name() + ". We'll use first found Main Camera.",
                             &object());
    }
    if (!controlledCamera) {
        // Without any camera the component stays inactive: the late step finds none.
        engine::Log::error("We can't find any camera in scene - please add it", &object());
        return;
    }
    cameraTransform = &controlledCamera->transform();
    initialZoom = controlledCamera->orthographic_size;
    initialPosition = cameraTransform->position();
}

Vector3 CameraController::PointerWorldPoint() const {
    const engine::Vector2 p = engine::input().pointer_position();
    return controlledCamera->screen_to_world_point({p.x, p.y, 0});
}

Vector3 CameraController::ClampToPanBox(Vector3 p) const {
    return {Clamp(p.x, initialPosition.x - panLimits.x, initialPosition.x + panLimits.x),
            Clamp(p.y, initialPosition.y - panLimits.y, initialPosition.y + panLimits.y), p.z};
}

void CameraController::on_late_update() {
    if (!controlledCamera || !cameraTransform) return;
    const engine::Input& in = engine::input();
    if (!disablePanning && in.touch_count() < 2) Pan();
    if (disableZooming) return;
    Zoom();
}

void CameraController::Pan() {
    const engine::Input& in = engine::input();
    inMovement = false;
    if (in.pointer_down() || Vector3::approximately(oldPointerPosition, kNoAnchor))
        oldPointerPosition = PointerWorldPoint();
    if (!in.pointer_held()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Equals(GameStatus::InGame)) return;
    inMovement = true;
    deltaPosition = oldPointerPosition - PointerWorldPoint();
    // Below the threshold the anchor stays, so slow drags add up until they count.
    if (std::abs(deltaPosition.x) > 0.001f || std::abs(deltaPosition.y) > 0.001f) {
        const Vector3 at = cameraTransform->position();
        cameraTransform->set_position(ClampToPanBox({at.x + deltaPosition.x, at.y + deltaPosition.y, at.z}));
        // Converted again after the move, so the board point under the finger stays put.
        oldPointerPosition = PointerWorldPoint();
    }
}

void CameraController::Zoom() {
    const engine::Input& in = engine::input();
    engine::Camera& cam = *controlledCamera;
    if (in.touch_count() >= 2) {
        oldPointerPosition = kNoAnchor;  // a pan after the pinch starts afresh
        const engine::Touch& t0 = in.touch(0);
        const engine::Touch& t1 = in.touch(1);
        const float previous = ((t0.position - t0.delta_position) - (t1.position - t1.delta_position)).magnitude();
        const float current = (t0.position - t1.position).magnitude();
        cam.orthographic_size += (previous - current) * zoomSpeed / 100.0f;
    }
    if (doubleClickZooming && in.pointer_up() && engine::time().time_scale() > 0) {
        const float now = engine::time().time();
        if (doubleClickDelay > now) {
            if (cam.orthographic_size < initialZoom) {
                cam.orthographic_size = initialZoom;
            } else {
                const Vector3 w = PointerWorldPoint();
                const Vector3 at = cameraTransform->position();
                cameraTransform->set_position(ClampToPanBox({w.x, w.y, at.z}));
                cam.orthographic_size = initialZoom + zoomLimits.y;
            }
            doubleClickDelay = 0;
        } else {
            doubleClickDelay = now + doubleClickMaxDelay;
        }
    }
    cam.orthographic_size = Clamp(cam.orthographic_size, initialZoom + zoomLimits.y, initialZoom + zoomLimits.x);
}

engine::Task<> CameraController::ReturnCamera(bool resetZoom, bool animation) {
    // The component may go while the glide runs; its fields are not touched after that.
    const engine::Ref<CameraController> self(this);
    engine::Transform* t = cameraTransform.get();
    if (!t) co_return;
    if (animation) {
        auto arrived = std::make_shared<bool>(false);
        // Built before the await: temporaries inside a co_await expression are best avoided.
        engine::TweenHandle glide = engine::tweens::move(*t, initialPosition, 0.9f);
        glide.set_ease(engine::Ease::InOutSine);
        glide.on_complete([arrived] { *arrived = true; });
        co_await glide;
        // Stopped short (the camera went, or the engine is shutting down): the caller's
        // sequence must not go on as if the camera were back.
        if (!*arrived) throw engine::OperationCancelled{};
        if (!self) co_return;
    } else {
        t->set_position(initialPosition);
    }
    if (resetZoom && controlledCamera) controlledCamera->orthographic_size = initialZoom;
}
