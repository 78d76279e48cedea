/*
 * Converts points between world space, a camera's viewport and screen pixels, and finds the
 * cameras of the current scene. World and viewport meet through frame() and half_extents_at(),
 * viewport and screen through pixel_rect(); the other conversions and the rays are built from
 * those steps, so both directions must change together to stay inverses. Cameras join a registry
 * held by the scene on attachment and leave it on detachment, and main() and all_cameras() filter
 * that registry at the time of the call.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

namespace {

// Falls back to the default size when no engine is running, so the conversions still give finite
// pixels.
Vector2 screen_size() {
    if (!Engine::has_current()) return {static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
    const Screen& s = screen();
    return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

float safe_ratio(float num, float den, float fallback) { return den != 0 ? num / den : fallback; }

bool usable(const Camera* c) { return !c->destroy_pending() && c->is_active_and_enabled(); }

// Every created camera of the scene that is not yet destroyed, so the main camera is found
// without a walk over all components; the answer is still filtered as the walk filters.
struct CameraRegistry final : SceneExtension {
    std::vector<Camera*> cameras;
};

CameraRegistry* registry() {
    Scene* s = Scene::current();
    return s ? &s->extension<CameraRegistry>() : nullptr;
}

// In creation order, the scene's component order.
std::vector<Camera*> usable_cameras() {
    std::vector<Camera*> out;
    if (CameraRegistry* r = registry())
        for (Camera* c : r->cameras)
            if (usable(c)) out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](const Camera* a, const Camera* b) { return a->creation_index() < b->creation_index(); });
    return out;
}

}  // namespace

// Clamps the two edges separately and takes the size from the results, so a rectangle hanging off
// the screen loses only the part outside: x -0.25 with width 0.75 becomes 0 to 0.5, or 400 pixels
// of an 800 pixel screen.
Rect Camera::pixel_rect() const {
    const Vector2 size = screen_size();
    const float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
    const float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
    return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x, std::max(y1 - y0, 0.0f) * size.y};
}

float Camera::aspect() const {
    const Rect r = pixel_rect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Camera::Frame Camera::frame() const {
    const Transform& t = transform();
    const Quaternion q = t.rotation().normalized();
    return {t.position(), q * Vector3{1, 0, 0}, q * Vector3{0, 1, 0}, q * Vector3{0, 0, 1}};
}

// An orthographic view ignores d. In perspective the extents grow with it: 60 degrees at d 10
// gives a half height of 10 * tan(30°), about 5.77. A negative d gives negative extents, so points
// behind the camera come out mirrored.
Vector2 Camera::half_extents_at(float d) const {
    const float a = aspect();
    if (orthographic) return {orthographic_size * a, orthographic_size};
    const float h = d * std::tan(field_of_view * 0.5f * kDeg2Rad);
    return {h * a, h};
}

// v.z is measured along the forward axis, not along the slanted line of sight. With orthographic
// size 5 and aspect 2, v.x 0.75 lies 0.5 * 10 = 5 units right of the centre.
Vector3 Camera::viewport_to_world_point(Vector3 v) const {
    const Frame f = frame();
    const Vector2 he = half_extents_at(v.z);
    return f.position + f.right * ((v.x * 2 - 1) * he.x) + f.up * ((v.y * 2 - 1) * he.y) + f.forward * v.z;
}

Vector3 Camera::world_to_viewport_point(Vector3 w) const {
    const Frame f = frame();
    const Vector3 rel = w - f.position;
    const float d = Vector3::dot(rel, f.forward);
    const Vector2 he = half_extents_at(d);
    // A point in the camera's own plane has no perspective projection; it maps to the centre.
    return {safe_ratio(Vector3::dot(rel, f.right), he.x, 0) * 0.5f + 0.5f,
            safe_ratio(Vector3::dot(rel, f.up), he.y, 0) * 0.5f + 0.5f, d};
}

Vector3 Camera::screen_to_viewport_point(Vector3 s) const {
    const Rect r = pixel_rect();
    return {safe_ratio(s.x - r.x, r.width, 0.5f), safe_ratio(s.y - r.y, r.height, 0.5f), s.z};
}

Vector3 Camera::viewport_to_screen_point(Vector3 v) const {
    const Rect r = pixel_rect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::screen_to_world_point(Vector3 s) const { return viewport_to_world_point(screen_to_viewport_point(s)); }

Vector3 Camera::world_to_screen_point(Vector3 w) const { return viewport_to_screen_point(world_to_viewport_point(w)); }

Ray Camera::viewport_point_to_ray(Vector3 v) const {
    const Vector3 origin = viewport_to_world_point({v.x, v.y, near_clip_plane});
    // Must return before the perspective step: a line from the camera's position would slant for
    // every point off the centre.
    if (orthographic) return {origin, frame().forward};
    // Direction from a point at unit distance, so a zero near plane still gives one.
    const Vector3 through = viewport_to_world_point({v.x, v.y, 1});
    // Measured from the camera's position and not from origin, which coincides with through when
    // the near plane is at 1.
    return {origin, (through - frame().position).normalized()};
}

Ray Camera::screen_point_to_ray(Vector3 s) const { return viewport_point_to_ray(screen_to_viewport_point(s)); }

void Camera::scene_attached() { scene().extension<CameraRegistry>().cameras.push_back(this); }

// The registry holds plain pointers, so an entry must not outlive its camera.
void Camera::scene_detached() { std::erase(scene().extension<CameraRegistry>().cameras, this); }

// One pass without sorting: the creation index is compared first, so the state and tag checks run
// only for a camera that could replace the best so far.
Camera* Camera::main() {
    CameraRegistry* r = registry();
    if (!r) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : r->cameras)
        if ((!best || c->creation_index() < best->creation_index()) && usable(c) &&
            c->object().compare_tag(kMainCameraTag))
            best = c;
    return best;
}

std::vector<Camera*> Camera::all_cameras() {
    std::vector<Camera*> out = usable_cameras();
    // Has to be a stable sort, since the creation order of equal depths comes from
    // usable_cameras().
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
