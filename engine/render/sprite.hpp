#pragma once
// Sprites (a rectangle of a texture with a pivot), materials and sprite renderers.
#include <memory>
#include <string>

#include "engine/core/box_grid.hpp"
#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

class Sprite {
public:
    // rect in texture pixels, pivot normalised within the rect.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixels_per_unit = 100.0f);
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixels_per_unit() const { return pixels_per_unit_; }
    // Local box of the drawn rectangle around the pivot; zero depth.
    Bounds local_bounds() const;
    std::string name;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixels_per_unit_ = 100;
};

// Shared by reference: changing its colour changes every renderer that uses it.
class Material {
public:
    Material() = default;
    explicit Material(std::string n, Color c = Color::white()) : name(std::move(n)), color(c) {}
    std::string name;
    Color color = Color::white();
};

class Renderer : public Component {
public:
    // World axis-aligned box of what is drawn.
    virtual Bounds bounds() const = 0;
    const std::shared_ptr<Material>& shared_material() const { return material_; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void set_material(std::shared_ptr<Material> m) { material_ = std::move(m); }
    int sorting_order = 0;

private:
    std::shared_ptr<Material> material_;
};

class SpriteRenderer : public Renderer, public BoxGridItem {
public:
    ENGINE_CLONEABLE(SpriteRenderer)
    SpriteRenderer() = default;
    // A copy works out its own box.
    SpriteRenderer(const SpriteRenderer& o) : Renderer(o), BoxGridItem(o), sprite(o.sprite), color(o.color) {}
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    // Cached until the transform (or a parent's) changes or another sprite is set.
    Bounds bounds() const override;

private:
    void scene_attached() override;
    void scene_detached() override;
    void world_moved() override;
    bool grid_box(float box[4]) override;
    Bounds compute_bounds() const;
    mutable Bounds bounds_;
    mutable const Sprite* bounds_sprite_ = nullptr;
    mutable bool bounds_valid_ = false;
};

// The sprite renderers of one scene in a grid of their world boxes, for finding those that
// touch a box without a walk over all. A box is refreshed when its transform moves; a sprite
// swapped in without a move shows at the renderer's next move.
class SpriteRegistry final : public SceneExtension {
public:
    static SpriteRegistry& of(Scene& scene) { return scene.extension<SpriteRegistry>(); }

    // Calls fn(SpriteRenderer&) once for every renderer whose box touches b in x and y
    // (edges included, as Bounds::intersects_xy), in no particular order.
    template <class Fn>
    void for_each_touching_xy(Scene& scene, const Bounds& b, Fn&& fn) {
        scene.flush_moved_transforms();
        grid.refresh();
        const Vector3 mn = b.min(), mx = b.max();
        grid.for_each_near(mn.x, mn.y, mx.x, mx.y, [&](BoxGridItem& i) { fn(static_cast<SpriteRenderer&>(i)); });
    }

    BoxGrid grid;
};

}  // namespace engine
