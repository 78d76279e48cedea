#pragma once
// Sprites (a rectangle of a texture with a pivot), materials and sprite renderers.
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/scene/component.hpp"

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

class SpriteRenderer : public Renderer {
public:
    ENGINE_CLONEABLE(SpriteRenderer)
    SpriteRenderer() = default;
    // A copy works out its own box.
    SpriteRenderer(const SpriteRenderer& o) : Renderer(o), sprite(o.sprite), color(o.color) {}
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    // Cached until the transform (or a parent's) changes or another sprite is set.
    Bounds bounds() const override;

private:
    void world_moved() override { bounds_valid_ = false; }
    Bounds compute_bounds() const;
    mutable Bounds bounds_;
    mutable const Sprite* bounds_sprite_ = nullptr;
    mutable bool bounds_valid_ = false;
};

}  // namespace engine
