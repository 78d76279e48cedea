#pragma once
// A vertical scroll view: a content rectangle taller than its viewport, dragged up and
// down by the pointer and kept within its travel; the viewport clips what it shows (give
// it a RectMask). A drag longer than drag_threshold pixels takes the press over, so the
// button under the pointer is not clicked at the release.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"

namespace engine {

class RectTransform;

// Clips the drawing and the hits of everything below it to its element's rectangle.
class RectMask : public Component {
public:
    ENGINE_CLONEABLE(RectMask)
};

class ScrollView : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    // Defaults to this element; the content's top edge should sit on the viewport's top.
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    float drag_threshold = 10;  // screen pixels

    // How far the content is pulled up, 0 at the top, in canvas units.
    float scroll_offset() const;
    // Largest offset: the content's height beyond the viewport's (0 when it fits).
    float max_scroll_offset() const;
    void set_scroll_offset(float offset);
    bool dragging() const { return dragging_; }

    void on_update() override;
    void on_disable() override;
    void on_pointer_down(const PointerEventData& data) override;
    void on_pointer_up(const PointerEventData& data) override;

private:
    RectTransform* viewport_rect() const;
    bool dragging_ = false;
    bool took_over_ = false;
    float start_pointer_y_ = 0;
    float start_offset_ = 0;
};

}  // namespace engine
