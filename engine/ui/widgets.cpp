// Sliders and scroll views: both follow the held pointer in their update step, between the
// press and the release the UI events deliver to them.
#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_events.hpp"

namespace engine {

namespace {
// Turns a held pointer into a slider value or a scroll offset. A press sets dragging_, on_update
// then reads the pointer each frame, and a release, a disable or a sample no longer held ends the
// drag. The slider maps the pointer straight to a value, while the scroll view works from the
// pointer and offset stored at the press. The scale falls back to 1 without a canvas or with a
// scale not above 0, since scrolling divides by it.
float canvas_scale(const RectTransform& rt) {
    const Canvas* c = rt.canvas();
    const float k = c ? c->scale_factor() : 1.0f;
    return k > 0 ? k : 1.0f;
}
}  // namespace

// ---------------------------------------------------------------- slider

float Slider::clamped(float v) const {
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    // NaN passes through std::clamp and never equals itself, so set_value would report a change on
    // every call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return whole_numbers ? std::round(v) : v;
}

void Slider::set_value_without_notify(float v) {
    value_ = clamped(v);
    place_handle();
}

// Compares after clamping, so dragging on past an end invokes nothing more. Value and handle are
// already updated when listeners run.
void Slider::set_value(float v) {
    const float next = clamped(v);
    const bool changed = next != value_;
    value_ = next;
    place_handle();
    if (changed) on_value_changed.invoke(value_);
}

// The span keeps its sign, so reversed limits work: min 10, max 0 and value 7.5 give -2.5 / -10 =
// 0.25.
float Slider::normalized_value() const {
    const float span = max_value - min_value;
    return span == 0 ? 0.0f : std::clamp((value_ - min_value) / span, 0.0f, 1.0f);
}

void Slider::place_handle() {
    const float f = normalized_value();
    if (RectTransform* h = handle_rect.get()) {
        h->anchor_min.x = h->anchor_max.x = f;
        h->anchored_position.x = 0;
    }
    if (RectTransform* fill = fill_rect.get()) {
        fill->anchor_min.x = 0;
        fill->anchor_max.x = f;
        fill->anchored_position.x = 0;
        fill->size_delta.x = 0;
    }
}

void Slider::follow(Vector2 p) {
    const auto* rt = object().get_component<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screen_rect();
    if (r.width <= 0) return;
    // With the rect at x 100 and 200 wide, a pointer at 150 gives 0.25; on a range of 0 to 10 that
    // is 2.5, or 3 with whole_numbers.
    const float f = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
    set_value(min_value + (max_value - min_value) * f);
}

void Slider::on_enable() {
    value_ = clamped(value_);
    place_handle();
}

void Slider::on_disable() { dragging_ = false; }

void Slider::on_pointer_down(const PointerEventData& data) {
    if (!interactable) return;
    dragging_ = true;
    follow(data.position);
}

void Slider::on_pointer_up(const PointerEventData& data) {
    if (!dragging_) return;
    follow(data.position);
    dragging_ = false;
}

void Slider::on_update() {
    if (!dragging_) return;
    const PointerSample s = UiEventSystem::get().pointer();
    // Ends the drag even when no pointer up reaches this slider.
    if (!s.held) {
        dragging_ = false;
        return;
    }
    follow(s.position);
}

// ---------------------------------------------------------------- scroll view

RectTransform* ScrollView::viewport_rect() const {
    if (RectTransform* v = viewport.get()) return v;
    return object().get_component<RectTransform>();
}

float ScrollView::scroll_offset() const {
    const RectTransform* c = content.get();
    return c ? c->anchored_position.y : 0.0f;
}

float ScrollView::max_scroll_offset() const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewport_rect();
    if (!c || !v) return 0;
    // Content 900 high in a viewport of 600 scrolls up to 300. Shorter content gives 0, which
    // keeps the clamp range in set_scroll_offset valid.
    return std::max(0.0f, c->local_rect().height - v->local_rect().height);
}

void ScrollView::set_scroll_offset(float offset) {
    if (RectTransform* c = content.get()) c->anchored_position.y = std::clamp(offset, 0.0f, max_scroll_offset());
}

void ScrollView::on_pointer_down(const PointerEventData& data) {
    dragging_ = true;
    took_over_ = false;
    start_pointer_y_ = data.position.y;
    start_offset_ = scroll_offset();
}

void ScrollView::on_pointer_up(const PointerEventData&) { dragging_ = false; }

void ScrollView::on_disable() { dragging_ = false; }

void ScrollView::on_update() {
    if (!dragging_ || !content) return;
    const PointerSample s = UiEventSystem::get().pointer();
    if (!s.held) {
        dragging_ = false;
        return;
    }
    const float moved = s.position.y - start_pointer_y_;
    // Latched until the next press: moving back within the threshold keeps scrolling, and the
    // click is cancelled once.
    if (!took_over_ && std::fabs(moved) > drag_threshold) {
        took_over_ = true;
        UiEventSystem::get().cancel_click();
    }
    // From here the whole movement since the press counts, threshold included: 12 pixels at scale
    // 2 move the content 6 units.
    if (!took_over_) return;
    // Dragging up pulls the content up.
    set_scroll_offset(start_offset_ + moved / canvas_scale(*content));
}

}  // namespace engine
