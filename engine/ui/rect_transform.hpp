#pragma once
// Layout rectangle of a UI element, relative to its parent's rectangle (anchors, pivot,
// anchored position, size delta), in canvas units with the origin at the bottom left.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    ENGINE_CLONEABLE(RectTransform)
    Vector2 anchor_min{0.5f, 0.5f};
    Vector2 anchor_max{0.5f, 0.5f};
    Vector2 anchored_position;
    Vector2 size_delta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // Fills the parent: anchors at the corners, no offsets.
    void stretch() {
        anchor_min = {0, 0};
        anchor_max = {1, 1};
        anchored_position = {};
        size_delta = {};
    }
    void set_size(Vector2 size) { size_delta = size; }

    // Unscaled rectangle in the parent's rectangle space.
    Rect local_rect() const;
    // On-canvas rectangle, every enclosing local scale applied about the pivots.
    Rect canvas_rect() const;
    // On-screen rectangle in pixels (origin bottom left).
    Rect screen_rect() const;
    Canvas* canvas() const;

private:
    // Parent's rectangle and the mapping of a point of this element's parent space onto the canvas.
    Rect parent_rect() const;
    Vector2 parent_to_canvas(Vector2 p) const;
    Vector2 to_canvas(Vector2 p) const;
};

}  // namespace engine
