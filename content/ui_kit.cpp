/*
 * The layout helpers add a component to a scene object and set its fields in a callback, so
 * callers chain them: make an element with ui or stretched, then pass it to image or label.
 */
#include "content/ui_kit.hpp"

namespace content::kit {

using namespace engine;

Canvas& design_canvas(SceneObject& o, int order) {
    return o.add_component_with<Canvas>([&](Canvas& c) {
        c.sorting_order = order;
        c.scale_mode = CanvasScaleMode::FitInside;
    });
}

std::shared_ptr<Sprite> sprite_of(std::shared_ptr<Texture2D> t, Vector2 pivot) {
    // The size is read before the texture pointer is moved on the next line, and t must not be
    // null.
    const Rect r{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
    return Sprite::create(std::move(t), r, pivot, 100.0f);
}

SceneObject& ui(Scene& scene, const std::string& name, Transform& parent, Vector2 pos, Vector2 size, Vector2 anchor) {
    auto& o = scene.create_object(name, &parent);
    o.add_component_with<RectTransform>([&](RectTransform& rt) {
        // Equal anchors make a single point, so size_delta is the element's actual size.
        rt.anchor_min = rt.anchor_max = anchor;
        rt.pivot = {0.5f, 0.5f};
        rt.anchored_position = pos;
        rt.size_delta = size;
    });
    return o;
}

SceneObject& stretched(Scene& scene, const std::string& name, Transform& parent) {
    auto& o = scene.create_object(name, &parent);
    o.add_component_with<RectTransform>([](RectTransform& rt) { rt.stretch(); });
    return o;
}

Image& image(SceneObject& o, std::shared_ptr<Texture2D> t, Color c) {
    return o.add_component_with<Image>([&](Image& i) {
        // A null texture leaves the sprite at its default.
        if (t) i.sprite = sprite_of(std::move(t));
        i.color = c;
    });
}

Label& label(SceneObject& o, const std::string& text, float size, Color c, bool bold) {
    return o.add_component_with<Label>([&](Label& l) {
        l.text = text;
        l.font_size = size;
        l.color = c;
        l.bold = bold;
    });
}

}  // namespace content::kit
