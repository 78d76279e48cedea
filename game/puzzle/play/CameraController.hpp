#pragma once
// The game camera's look-around: drag over empty board to pan, two fingers to pinch, a
// double tap to zoom in on a point or back out. Every move stays within limits around
// the pose the camera had at set-up, and ReturnCamera brings it back there.
#include "engine/async/task.hpp"
#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

class CameraController : public engine::Component {
public:
    // Found at set-up: the camera on this object, else the main camera.
    engine::Ref<engine::Camera> controlledCamera;
    // ---- Set with the scene
    float zoomSpeed = 1;
    // x: how far the size may grow above initialZoom; y: offset of the smallest size.
    engine::Vector2 zoomLimits{14, -14};
    bool doubleClickZooming = true;
    bool disableZooming = false;
    // Half-width and half-height of the pan box around initialPosition.
    engine::Vector2 panLimits{10, 8};
    bool disablePanning = false;

    // ---- Taken at set-up
    engine::Ref<engine::Transform> cameraTransform;
    float initialZoom = 0;
    engine::Vector3 initialPosition;

    // ---- Gesture state
    engine::Vector3 deltaPosition;
    // The pan anchor; kNoAnchor stands for none (the zero vector is an anchor).
    engine::Vector3 oldPointerPosition;
    static constexpr float doubleClickMaxDelay = 0.3f;
    // Scaled time until which the next release is a second tap; 0 when none is pending.
    float doubleClickDelay = 0;
    // True in a frame in which the pointer is held for panning.
    bool inMovement = false;

    static constexpr engine::Vector3 kNoAnchor{0, 0, 1};

    // Back to the start position, in a 0.9 s glide when `animation` (scaled time), else at
    // once; the size goes back too when `resetZoom`. Works while disabled. A glide stopped
    // before its end ends the task with OperationCancelled.
    engine::Task<> ReturnCamera(bool resetZoom, bool animation);
    // Set-up again: the camera found before stays, the start pose is taken anew.
    void ReInit();
    bool IsCameraMoved() const { return inMovement; }
    void SetInitialZoom(float _initialZoom) { initialZoom = _initialZoom; }
    void SetInitialPosition(engine::Vector3 _initialPosition) { initialPosition = _initialPosition; }

    void on_start() override;
    void on_late_update() override;

private:
    void Init();
    engine::Vector3 PointerWorldPoint() const;
    engine::Vector3 ClampToPanBox(engine::Vector3 p) const;
    void Pan();
    void Zoom();
};
