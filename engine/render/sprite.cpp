/*
 * Turns a sprite's pixel rectangle and pivot into a local box, and that into a world box for its
 * renderer. Move notices from the scene drop the cached world box and tell the grid; bounds()
 * first flushes waiting notices, then recomputes if the cache was dropped or the sprite pointer
 * differs. Attaching puts a renderer into its scene's grid and detaching takes it out.
 */
#include "engine/render/sprite.hpp"

#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixels_per_unit) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Zero or a negative value falls to 100, so local_bounds() does not divide by zero.
    s->pixels_per_unit_ = pixels_per_unit > 0 ? pixels_per_unit : 100.0f;
    return s;
}

Bounds Sprite::local_bounds() const {
    const float w = rect_.width / pixels_per_unit_, h = rect_.height / pixels_per_unit_;
    // A 200x100 rect at 100 pixels per unit with pivot (0.5, 0.5) spans (-1, -0.5) to (1, 0.5).
    const Vector3 mn{-pivot_.x * w, -pivot_.y * h, 0};
    Bounds b;
    b.set_min_max(mn, mn + Vector3{w, h, 0});
    return b;
}

Bounds SpriteRenderer::bounds() const {
    scene().flush_moved_transforms();
    if (!bounds_valid_ || bounds_sprite_ != sprite.get()) {
        bounds_ = compute_bounds();
        bounds_sprite_ = sprite.get();
        bounds_valid_ = true;
    }
    return bounds_;
}

void SpriteRenderer::scene_attached() {
    SpriteRegistry::of(scene()).grid.add(*this);
}

void SpriteRenderer::scene_detached() {
    if (BoxGrid* g = grid()) g->remove(*this);
}

void SpriteRenderer::world_moved() {
    bounds_valid_ = false;
    grid_moved();
}

// Exactly the box bounds() gives, so a touch found in the grid is the touch intersects_xy sees.
bool SpriteRenderer::grid_box(float box[4]) {
    const Bounds b = bounds();
    const Vector3 mn = b.min(), mx = b.max();
    box[0] = mn.x;
    box[1] = mn.y;
    box[2] = mx.x;
    box[3] = mx.y;
    return true;
}

Bounds SpriteRenderer::compute_bounds() const {
    const Transform& t = transform();
    if (!sprite) return Bounds(t.position(), Vector3{});
    const Bounds lb = sprite->local_bounds();
    const Vector3 mn = lb.min(), mx = lb.max();
    Bounds out(t.transform_point(mn), Vector3{});
    // Under rotation the extremes can lie at any corner, so all four are transformed.
    const Vector3 corners[3] = {{mx.x, mn.y, 0}, {mn.x, mx.y, 0}, {mx.x, mx.y, 0}};
    for (const Vector3& c : corners) out.encapsulate(t.transform_point(c));
    // Flat: whatever the rotation, a sprite has no depth.
    out.extents.z = 0;
    return out;
}

}  // namespace engine
