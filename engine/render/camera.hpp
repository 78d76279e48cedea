#pragma once
// Cameras. A camera looks along its object's +z (so a smaller z is nearer the viewer),
// with +y up and +x to the right on screen. Screen points are pixels with the origin at
// the bottom left, y up, and a z that is the distance in front of the camera; viewport
// points are the same, normalised to the camera's viewport rectangle (0..1 inside it).
// Every conversion goes through the viewport rectangle, so a letterboxed camera maps the
// pointer into its own picture and not into the bars.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    ENGINE_CLONEABLE(Camera)

    bool orthographic = true;
    // Half the visible height in world units.
    float orthographic_size = 5;
    // Vertical field of view in degrees, used when not orthographic.
    float field_of_view = 60;
    // Normalised viewport rectangle on the screen.
    Rect rect{0, 0, 1, 1};
    // Cameras draw in ascending depth; a higher one draws over a lower one.
    float depth = 0;
    std::uint32_t culling_mask = 0xFFFFFFFFu;
    CameraClearFlags clear_flags = CameraClearFlags::SolidColor;
    Color background_color = Color::black();
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000;

    // The viewport rectangle clipped to the screen, in pixels.
    Rect pixel_rect() const;
    // Pixel-rect width over height; 1 when the rectangle is empty.
    float aspect() const;

    Vector3 screen_to_world_point(Vector3 screen) const;
    Vector3 world_to_screen_point(Vector3 world) const;
    Vector3 viewport_to_world_point(Vector3 viewport) const;
    Vector3 world_to_viewport_point(Vector3 world) const;
    Vector3 screen_to_viewport_point(Vector3 screen) const;
    Vector3 viewport_to_screen_point(Vector3 viewport) const;
    // From the near plane through the screen point; the direction has unit length.
    // An orthographic camera's rays all run along its forward axis.
    Ray screen_point_to_ray(Vector3 screen) const;
    Ray viewport_point_to_ray(Vector3 viewport) const;

    // The first enabled camera, in creation order, on an active object tagged
    // "MainCamera"; none when there is no such camera.
    static Camera* main();
    // Every enabled camera on an active object, in ascending depth (ties: creation order).
    static std::vector<Camera*> all_cameras();

    static constexpr const char* kMainCameraTag = "MainCamera";

private:
    void scene_attached() override;
    void scene_detached() override;

    struct Frame {
        Vector3 position, right, up, forward;
    };
    Frame frame() const;
    // Half extents of the view at distance `d` in front of the camera.
    Vector2 half_extents_at(float d) const;
};

}  // namespace engine
