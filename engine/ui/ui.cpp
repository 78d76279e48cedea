/*
 * Lays out UI rectangles, caches text layouts and turns pointer samples into handler calls. Sizes
 * flow down from the canvas: a rectangle asks its parent for a size, resolves its anchors against
 * it, then maps its corners back up through each enclosing scale and finally into screen pixels.
 * Hit testing uses those same screen rectangles, so it follows the current anchors and scales
 * without a separate update step. The event system remembers the press and click targets between
 * the press and the release, and both are cleared before the release handlers run.
 */
#include <algorithm>
#include <cmath>

#include "engine/app/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_events.hpp"

namespace engine {


// ---------------------------------------------------------------- canvas

float Canvas::scale_factor() const {
    const Vector2 s = UiScreen::size();
    // An empty screen or design size would put a zero or negative ratio into the logarithms or a
    // zero scale into later divisions, so the scale falls back to 1.
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1.0f;
    if (scale_mode == CanvasScaleMode::FitInside)
        return std::min(s.x / reference_resolution.x, s.y / reference_resolution.y);
    // Blending logarithms makes the result a weighted geometric mean, so doubling one side and
    // halving the other cancel out at 0.5. A 1800x1600 screen with a 900x1600 design gives lw = 1
    // and lh = 0, hence 2^0.5, about 1.41.
    const float lw = std::log2(s.x / reference_resolution.x);
    const float lh = std::log2(s.y / reference_resolution.y);
    return std::exp2(lw + (lh - lw) * clamp01(match_width_or_height));
}

Vector2 Canvas::size() const {
    const Vector2 s = UiScreen::size();
    if (scale_mode == CanvasScaleMode::FitInside && s.x > 0 && s.y > 0 && reference_resolution.x > 0 &&
        reference_resolution.y > 0)
        return reference_resolution;
    // Dividing by the scale keeps size times scale equal to the screen, so this canvas covers it
    // exactly whatever the blend.
    const float k = scale_factor();
    return {s.x / k, s.y / k};
}

// Asked for every element's screen rect each frame: only a letterboxed canvas is offset, and
// the blend of the other mode (a log and an exp) is not worked out for nothing.
Vector2 Canvas::screen_origin() const {
    if (scale_mode != CanvasScaleMode::FitInside) return {};
    const Vector2 s = UiScreen::size();
    const Vector2 d = size();  // the design size itself unless the screen or the design is empty
    const float k = scale_factor();
    // Half of the space left over on each axis. A 1600x1600 screen with a 900x1600 design has
    // scale 1, leaving 700 pixels across, so the origin is (350, 0).
    return {(s.x - d.x * k) / 2, (s.y - d.y * k) / 2};
}

Vector2 UiScreen::size() {
    // Lets layout be computed with no engine running, using the default screen size.
    if (!Engine::has_current()) return {Screen::kDefaultWidth, Screen::kDefaultHeight};
    const Screen& s = screen();
    return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

// ---------------------------------------------------------------- rect transform

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->object().get_component<Canvas>()) return c;
    return nullptr;
}

// The nearest ancestor with a canvas or a rectangle supplies the size; ancestors with neither are
// passed over. The origin is reported as zero because children measure from their parent's bottom
// left corner, wherever that parent lies. The canvas is tested first, as its size overrides any
// rectangle on the same object.
Rect RectTransform::parent_rect() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* c = t->object().get_component<Canvas>()) {
            const Vector2 s = c->size();
            return {0, 0, s.x, s.y};
        }
        if (auto* rt = t->object().get_component<RectTransform>()) {
            const Rect r = rt->local_rect();
            return {0, 0, r.width, r.height};
        }
    }
    // With nothing above to measure against, anchors collapse to the origin and the size comes
    // from size_delta alone.
    return {0, 0, 0, 0};
}

Rect RectTransform::local_rect() const {
    // A canvas is always as large as the screen in design units.
    if (auto* c = object().get_component<Canvas>()) {
        const Vector2 s = c->size();
        return {0, 0, s.x, s.y};
    }
    // Recurses through parent_rect up to the canvas on each call; nothing is cached, so changes to
    // an ancestor show at once.
    const Rect p = parent_rect();
    const Vector2 amin{p.x + anchor_min.x * p.width, p.y + anchor_min.y * p.height};
    const Vector2 amax{p.x + anchor_max.x * p.width, p.y + anchor_max.y * p.height};
    // size_delta is added to the span between the anchors: it is the whole size when the anchors
    // coincide, and an inset or outset when they are apart. In a 900x1600 parent, full-stretch
    // anchors with a delta of (-20, -20) give 880x1580.
    const Vector2 size{amax.x - amin.x + size_delta.x, amax.y - amin.y + size_delta.y};
    // The reference point lies between the anchors at the pivot's fraction, so growth spreads
    // around the pivot. In the 880x1580 case with a centre pivot and no anchored position it is
    // (450, 800), and the rectangle starts at (10, 10).
    const Vector2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    const Vector2 pivot_pos = ref + anchored_position;
    return {pivot_pos.x - size.x * pivot.x, pivot_pos.y - size.y * pivot.y, size.x, size.y};
}

// Parent space is the parent's rectangle with its own origin at that rectangle's bottom left.
Vector2 RectTransform::parent_to_canvas(Vector2 p) const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->object().get_component<Canvas>()) return p;
        if (auto* rt = t->object().get_component<RectTransform>()) {
            const Rect r = rt->local_rect();
            // The point is relative to the parent's bottom left corner, so that corner is added
            // before the parent applies its own scale. This call and to_canvas alternate up the
            // hierarchy until a canvas is reached.
            return rt->to_canvas({r.x + p.x, r.y + p.y});
        }
    }
    return p;
}

// A point of this element's parent space (unscaled) onto the canvas, with this element's
// scale applied about its pivot.
Vector2 RectTransform::to_canvas(Vector2 p) const {
    if (object().get_component<Canvas>()) return p;
    const Rect r = local_rect();
    const Vector2 pv{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    const Vector3 s = transform().local_scale();
    return parent_to_canvas({pv.x + (p.x - pv.x) * s.x, pv.y + (p.y - pv.y) * s.y});
}

Rect RectTransform::canvas_rect() const {
    const Rect r = local_rect();
    if (object().get_component<Canvas>()) return r;
    const Vector2 a = to_canvas({r.x, r.y});
    const Vector2 b = to_canvas({r.x + r.width, r.y + r.height});
    // A negative scale swaps the corners, so the lower one is picked again and the sizes are made
    // positive. With x from 400 to 500 and a scale of -1 about 450, the corners map to 500 and
    // 400, giving x = 400 and width 100.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect RectTransform::screen_rect() const {
    const Canvas* c = canvas();
    const float k = c ? c->scale_factor() : 1.0f;
    const Vector2 o = c ? c->screen_origin() : Vector2{};
    const Rect r = canvas_rect();
    // Only the letterbox offset is already in pixels; the rectangle is in design units and has to
    // be scaled before the offset is added.
    return {o.x + r.x * k, o.y + r.y * k, r.width * k, r.height * k};
}

// ---------------------------------------------------------------- graphics

float Graphic::effective_alpha() const {
    // Groups multiply rather than override: a colour alpha of 0.8 under two groups of 0.5 gives
    // 0.2.
    float a = color.a;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) a *= g->alpha;
    return a;
}

bool Graphic::receives_raycasts() const {
    // One enabled blocking-off group anywhere above is enough to refuse hits; an inner group
    // cannot turn them back on. Disabled groups are ignored.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->object().get_component<CanvasGroup>(); g && g->enabled() && !g->blocks_raycasts) return false;
    return true;
}

Canvas* Graphic::canvas_of() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->object().get_component<Canvas>()) return c;
    return nullptr;
}

namespace {
std::shared_ptr<FontMetrics>& font_slot() {
    // A function-local static is built on first use, so metrics can be asked for during the
    // start-up of other static objects.
    static std::shared_ptr<FontMetrics> m = std::make_shared<FixedAdvanceMetrics>();
    return m;
}
}  // namespace

const FontMetrics& UiFonts::metrics() { return *font_slot(); }
void UiFonts::set_metrics(std::shared_ptr<FontMetrics> m) {
    // Null restores the fixed-advance face, so the slot is never left empty by this call and
    // metrics() can dereference it. The old face is released here, so a reference from metrics()
    // must not be kept across a change unless something else owns it.
    font_slot() = m ? std::move(m) : std::make_shared<FixedAdvanceMetrics>();
}

// The returned reference is to the label's single cached layout: a later call with another width
// rebuilds it in place. The metrics pointer is part of the key, so installing another font also
// triggers a rebuild.
const TextLayout& Label::layout(float width) const {
    const FontMetrics* metrics = &UiFonts::metrics();
    if (!laid_out_ || metrics != cached_metrics_ || text != cached_text_ || font_size != cached_size_ || width != cached_width_ ||
        alignment != cached_alignment_ || bold != cached_bold_ || word_wrap != cached_wrap_) {
        // Plain labels show their text as typed: no tags.
        ParsedText parsed;
        TextStyle style;
        style.bold = bold;
        parsed.runs.push_back({utf8_decode(text), style});
        layout_ = layout_text(parsed, *metrics, text_settings(font_size, width, word_wrap, alignment));
        cached_metrics_ = metrics;
        cached_text_ = text;
        cached_size_ = font_size;
        cached_width_ = width;
        cached_alignment_ = alignment;
        cached_bold_ = bold;
        cached_wrap_ = word_wrap;
        laid_out_ = true;
    }
    return layout_;
}

const TextLayout& RichText::layout() const {
    // Without a rectangle on the object the width passed to the layout is 0.
    const auto* rt = object().get_component<RectTransform>();
    const float width = rt ? rt->local_rect().width : 0.0f;
    if (text != cached_text_ || font_size != cached_size_ || width != cached_width_ ||
        alignment != cached_alignment_ || word_wrap != cached_wrap_) {
        layout_ = layout_text(parse_rich_text(text), UiFonts::metrics(),
                              text_settings(font_size, width, word_wrap, alignment));
        cached_text_ = text;
        cached_size_ = font_size;
        cached_width_ = width;
        cached_alignment_ = alignment;
        cached_wrap_ = word_wrap;
    }
    return layout_;
}

int RichText::link_at_screen(Vector2 screen_point) const {
    const auto* rt = object().get_component<RectTransform>();
    if (!rt) return -1;
    const Canvas* c = rt->canvas();
    const float k = c ? c->scale_factor() : 1.0f;
    const Vector2 o = c ? c->screen_origin() : Vector2{};
    const Rect r = rt->canvas_rect();
    const Rect lr = rt->local_rect();
    // Undo the element's scale so the point lands in layout units.
    const float sx = lr.width > 0 ? r.width / lr.width : 1.0f;
    const float sy = lr.height > 0 ? r.height / lr.height : 1.0f;
    const Vector2 p{(screen_point.x - o.x) / k, (screen_point.y - o.y) / k};
    // Screen y grows upwards but the layout counts down from the top edge, so y is measured from
    // the rectangle's top. For a canvas rectangle 200 high at y = 0 with a scale of 2, a point at
    // y = 150 lands 25 layout units below the top.
    const Vector2 local{(p.x - r.x) / sx, (r.y + r.height - p.y) / sy};
    return layout().link_at(local);
}

float RichText::preferred_height() const { return layout().height(); }
float RichText::preferred_width() const {
    TextLayoutSettings s;
    s.font_size = font_size;
    // No width is set, so the answer does not depend on the element's current rectangle, unlike
    // preferred_height. The engine:: prefix is needed because the member of the same name hides
    // the free function.
    return engine::preferred_width(parse_rich_text(text), UiFonts::metrics(), s);
}

bool Button::is_interactable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->object().get_component<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

void Button::on_pointer_click(const PointerEventData&) {
    // Interactability is checked at delivery, so a button switched off between press and release
    // does not fire.
    if (is_active_and_enabled() && is_interactable()) on_click.invoke();
}

// ---------------------------------------------------------------- events

PointerSample UiEventSystem::sample() const {
    // An installed source replaces the real input entirely for both event dispatch and
    // is_pointer_over_ui.
    if (source_) return source_();
    const Input& in = engine_.system<Input>();
    return {in.pointer_down(), in.pointer_held(), in.pointer_up(), in.pointer_position()};
}

namespace {
void collect_graphics(const Transform& t, std::vector<Graphic*>& out) {
    // An inactive object cuts off its whole subtree. Otherwise parents are listed before their
    // children and siblings in order, and raycast reads the list backwards to try the later ones
    // first.
    if (!t.object().active_self()) return;
    for (const auto& c : t.object().components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) out.push_back(g);
    for (Transform* ch : t.children()) collect_graphics(*ch, out);
}

template <class H>
H* handler_on(SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->destroy_pending() && c->is_active_and_enabled())
            if (auto* h = dynamic_cast<H*>(c.get())) return h;
    return nullptr;
}

template <class H>
SceneObject* find_handler_object(SceneObject* from) {
    // Walks up from the hit element, so pressing an icon inside a button finds the button. Objects
    // whose matching handlers are all disabled are passed over in favour of one further up.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (handler_on<H>(t->object())) return &t->object();
    return nullptr;
}

// False when a rect mask above the element leaves the point out.
bool inside_masks(const Graphic& g, Vector2 p) {
    // Starts at the graphic's own object, so a mask there counts too. Every enabled mask on the
    // way up must contain the point, edges included; a mask without a rectangle clips nothing.
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        const auto* mask = t->object().get_component<RectMask>();
        if (!mask || !mask->enabled()) continue;
        const auto* rt = t->object().get_component<RectTransform>();
        if (!rt) continue;
        const Rect r = rt->screen_rect();
        if (p.x < r.x || p.x > r.x + r.width || p.y < r.y || p.y > r.y + r.height) return false;
    }
    return true;
}
}  // namespace

Graphic* UiEventSystem::raycast(Vector2 p) const {
    auto canvases = engine_.scene().find_all_of_type<Canvas>();
    // Drawn in ascending order, later ones on top at a tie: hit in the reverse.
    std::reverse(canvases.begin(), canvases.end());
    // The sort must be stable to keep the reversed order among canvases with equal sorting_order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sorting_order > b->sorting_order; });
    std::vector<Graphic*> graphics;
    for (Canvas* c : canvases) {
        if (!c->is_active_and_enabled()) continue;
        // Nested canvases are walked by their own entry.
        graphics.clear();
        collect_graphics(c->transform(), graphics);
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->is_active_and_enabled() || !g->raycast_target || !g->receives_raycasts()) continue;
            // The walk also gathers graphics under nested canvases. Dropping them here makes each
            // one compete at its own canvas's sorting order.
            if (g->canvas_of() != c) continue;
            auto* rt = g->object().get_component<RectTransform>();
            if (!rt) continue;
            const Rect r = rt->screen_rect();
            if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height && inside_masks(*g, p))
                return g;
        }
    }
    return nullptr;
}

bool UiEventSystem::is_pointer_over_ui() const { return raycast(sample().position) != nullptr; }

void UiEventSystem::on_phase(Phase phase) {
    if (phase != Phase::UiEvents) return;
    const PointerSample s = sample();
    PointerEventData data{s.position, nullptr};
    if (s.down) {
        Graphic* hit = raycast(s.position);
        SceneObject* hit_object = hit ? &hit->object() : nullptr;
        // The two targets are looked up separately and may differ: for a button inside a scroll
        // view, the view gets the press while the button stays the click candidate.
        SceneObject* down = find_handler_object<PointerDownHandler>(hit_object);
        SceneObject* click = find_handler_object<PointerClickHandler>(hit_object);
        pressed_ = down ? down : click;
        click_target_ = click;
        data.press_target = pressed_.get();
        if (down)
            if (auto* h = handler_on<PointerDownHandler>(*down)) h->on_pointer_down(data);
    }
    // Not an else branch: a press and release reported in the same sample are both handled, press
    // first.
    if (s.up) {
        SceneObject* pressed = pressed_.get();
        SceneObject* click = click_target_.get();
        data.press_target = pressed;
        // Both references are cleared before any handler runs, so the finished press is no longer
        // recorded while the handlers do their work.
        pressed_.reset();
        click_target_.reset();
        if (pressed)
            if (auto* h = handler_on<PointerUpHandler>(*pressed)) h->on_pointer_up(data);
        if (click) {
            Graphic* hit = raycast(s.position);
            // Compares handler objects rather than graphics, so pressing a button's label and
            // releasing on its background still counts as a click. The new raycast runs after
            // on_pointer_up and sees whatever that handler changed.
            if (hit && find_handler_object<PointerClickHandler>(&hit->object()) == click)
                if (auto* h = handler_on<PointerClickHandler>(*click)) h->on_pointer_click(data);
        }
    }
}

}  // namespace engine
