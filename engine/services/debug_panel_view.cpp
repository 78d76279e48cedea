/*
 * Builds the debug panel as scene objects from one snapshot of the container's entries, then keeps
 * its texts and colours in step with the live values. create() makes the canvas, and build() lays
 * out the headings and rows and connects the buttons to change(), to an entry's run function or to
 * toggle_open(). change() reads the value through the entry's getter, alters it, writes it back
 * and calls refresh(), which property_changed and open() use too. entries_ and rows_ share one
 * index that the button callbacks capture, so neither may be reordered or resized after build().
 */
#include "engine/services/debug_panel_view.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/input/keyboard.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// Design units of the panel's canvas (900 x 1600 reference, like the game's screens).
constexpr float kMargin = 40;
constexpr float kTop = 50;
constexpr float kBottom = 110;  // the corner button's strip
constexpr float kMaxRowHeight = 84;
constexpr float kFont = 30;
// Right-hand part of a row: a step button of 72 at either end leaves 186 between them for the
// value.
constexpr float kControlWidth = 330;
constexpr float kStepWidth = 72;

constexpr Color kBackdrop{0.07f, 0.08f, 0.11f, 0.96f};
constexpr Color kHeading{1.0f, 0.82f, 0.4f, 1};
constexpr Color kText{0.93f, 0.94f, 0.96f, 1};
constexpr Color kControl{0.25f, 0.28f, 0.36f, 1};
constexpr Color kOn{0.2f, 0.6f, 0.35f, 1};
constexpr Color kOff{0.38f, 0.38f, 0.42f, 1};
constexpr Color kAction{0.5f, 0.33f, 0.2f, 1};
constexpr Color kCorner{0.1f, 0.1f, 0.12f, 0.6f};

// Arguments of element(). Where the two anchors differ on an axis, size is added to the parent's
// span on that axis: zero fills it and a negative value insets it.
struct Place {
    Vector2 anchor_min, anchor_max, pivot, position, size;
};

SceneObject& element(Scene& scene, const std::string& name, Transform& parent, const Place& p) {
    SceneObject& o = scene.create_object(name, &parent);
    o.add_component_with<RectTransform>([&](RectTransform& rt) {
        rt.anchor_min = p.anchor_min;
        rt.anchor_max = p.anchor_max;
        rt.pivot = p.pivot;
        rt.anchored_position = p.position;
        rt.size_delta = p.size;
    });
    return o;
}

Place fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}}; }
// Centred vertically in the parent, `width` wide, one text line high.
Place text_line(Vector2 anchor, Vector2 pivot, float x, float width, float font) {
    // The height follows the font: a font of 30 gets a box 39 high.
    return {anchor, anchor, pivot, {x, 0}, {width, font * 1.3f}};
}

// Wrapping is off because rows have a fixed height and a second line would run into the next row.
Label& text(SceneObject& o, const std::string& s, float size, Color c, TextAlignment align, bool bold = false) {
    return o.add_component_with<Label>([&](Label& l) {
        l.text = s;
        l.font_size = size;
        l.color = c;
        l.alignment = align;
        l.bold = bold;
        l.word_wrap = false;
    });
}

Image& plain(SceneObject& o, Color c) {
    return o.add_component_with<Image>([&](Image& i) { i.color = c; });
}

// A plain coloured button with a centred caption.
Button& button(Scene& scene, const std::string& name, Transform& parent, const Place& p, Color c,
               const std::string& caption, Label** caption_out) {
    SceneObject& o = element(scene, name, parent, p);
    plain(o, c);
    Button& b = o.add_component<Button>();
    SceneObject& t = element(scene, "Label", o.transform(), text_line({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 0, kFont));
    // text_line() gave the caption zero width at the centre; spreading the anchors sideways turns
    // that into the full width of the button.
    t.get_component<RectTransform>()->anchor_min = {0, 0.5f};
    t.get_component<RectTransform>()->anchor_max = {1, 0.5f};
    Label& l = text(t, caption, kFont, kText, TextAlignment::Center);
    // Only callers that rewrite the caption later, as toggles do, ask for it; the others pass
    // nullptr.
    if (caption_out) *caption_out = &l;
    return b;
}

}  // namespace

// `options` must not be null. The canvas is added before the view because build() looks it up on
// the same object to learn the height.
DebugPanelView& DebugPanelView::create(Scene& scene, std::shared_ptr<DebugOptionContainer> options) {
    SceneObject& root = scene.create_object("DebugPanel");
    root.add_component<RectTransform>();
    root.add_component_with<Canvas>([](Canvas& c) { c.sorting_order = kSortingOrder; });
    DebugPanelView& view = root.add_component<DebugPanelView>();
    view.options_ = std::move(options);
    // Taken once and before build(), which reads both members. Entries the container gains later
    // do not appear in this view.
    view.entries_ = view.options_->entries();
    view.build();
    // The container is shared and may outlive the view, so the listener holds a weak reference and
    // does nothing once the view is gone.
    view.options_->property_changed.add_listener([weak = Ref<DebugPanelView>(view)](std::string_view name) {
        if (DebugPanelView* v = weak.get()) v->refresh(name);
    });
    return view;
}

void DebugPanelView::build() {
    Scene& sc = scene();
    Transform& root = transform();

    SceneObject& window = element(sc, "DebugPanelWindow", root, fill());
    plain(window, kBackdrop);  // takes every press while open, so none reaches the game's UI
    window_ = &window;

    const std::vector<DebugSection> sections = layout_debug_entries(options_->categories(), entries_);
    // Rows share the height evenly, so the lines are counted first, with one extra per group for
    // its heading.
    std::size_t line_count = 0;
    for (const DebugSection& s : sections) line_count += 1 + s.entries.size();
    const Canvas* canvas = root.object().get_component<Canvas>();
    // Without a canvas the reference height stands in, which leaves 1600 - 50 - 110 = 1440 for the
    // lines: 10 lines would get 144 and are held to 84, 30 lines get 48, and beyond 60 lines the
    // height stays at 24.
    const float height = canvas ? canvas->size().y : 1600.0f;
    const float row_h =
        line_count ? std::clamp((height - kTop - kBottom) / static_cast<float>(line_count), 24.0f, kMaxRowHeight)
                   : kMaxRowHeight;
    // Controls are centred in the row, so this leaves a gap of 8 above and below.
    const float control_h = row_h - 16;

    // Indexed like entries_, not in shown order; lines_ has the shown order. Sized before the loop
    // because the `row` references and refresh() need every element in place.
    rows_.assign(entries_.size(), Row{});
    float y = -kTop;
    // Places a full-width row, inset by kMargin on both sides, at y and moves y down for the next
    // one. y counts downwards from the window's top edge, hence the negative values.
    auto next_row = [&](const std::string& name) -> SceneObject& {
        SceneObject& r = element(sc, name, window.transform(),
                                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-2 * kMargin, row_h}});
        y -= row_h;
        return r;
    };
    for (const DebugSection& s : sections) {
        SceneObject& heading = next_row("Heading");
        SceneObject& t = element(sc, "Label", heading.transform(), text_line({0, 0.5f}, {0, 0.5f}, 0, 0, kFont + 4));
        t.get_component<RectTransform>()->anchor_max = {1, 0.5f};
        text(t, s.category, kFont + 4, kHeading, TextAlignment::Left, true);
        lines_.push_back("# " + s.category);

        for (const std::size_t i : s.entries) {
            const DebugEntry& e = entries_[i];
            Row& row = rows_[i];
            row.name = e.name;
            lines_.push_back(e.display_name);
            SceneObject& r = next_row("Row:" + e.name);
            if (e.kind == DebugEntryKind::Action) {
                Button& b = button(sc, "Action", r.transform(), {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {}, {0, control_h}},
                                   kAction, e.display_name, nullptr);
                // Captures the index and looks the entry up at the click. An action entry must
                // have `run` set, since calling an empty std::function throws.
                b.on_click.add_listener([this, i] { entries_[i].run(); });
                row.action = &b;
                continue;
            }
            SceneObject& name_object = element(sc, "Name", r.transform(),
                                               text_line({0, 0.5f}, {0, 0.5f}, 0, 0, kFont));
            name_object.get_component<RectTransform>()->anchor_max = {1, 0.5f};
            // Stops the name 10 short of the controls: in a row 820 wide it gets 820 - 340 = 480.
            name_object.get_component<RectTransform>()->size_delta.x = -kControlWidth - 10;
            text(name_object, e.display_name, kFont, kText, TextAlignment::Left);

            if (e.kind == DebugEntryKind::Toggle) {
                Label* value = nullptr;
                Button& b = button(sc, "Toggle", r.transform(), {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {}, {200, control_h}},
                                   kOff, "", &value);
                // The direction has no meaning for a toggle, so 0 is passed and change() ignores
                // it.
                b.on_click.add_listener([this, i] { change(i, 0); });
                row.toggle = &b;
                row.value = value;
            } else {
                Button& plus = button(sc, "Plus", r.transform(),
                                      {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {}, {kStepWidth, control_h}}, kControl, "+",
                                      nullptr);
                // Shifted left by 330 - 72 = 258, so that its left edge lies exactly kControlWidth
                // from the row's right edge.
                Button& minus = button(sc, "Minus", r.transform(),
                                       {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-(kControlWidth - kStepWidth), 0},
                                        {kStepWidth, control_h}},
                                       kControl, "-", nullptr);
                // Centred 165 from the right edge and 178 wide, it covers 76 to 254, which leaves
                // 4 free on the side of either button.
                SceneObject& value = element(sc, "Value", r.transform(),
                                             text_line({1, 0.5f}, {0.5f, 0.5f}, -kControlWidth / 2, 
                                                       kControlWidth - 2 * kStepWidth - 8, kFont));
                row.value = &text(value, "", kFont, kText, TextAlignment::Center);
                plus.on_click.add_listener([this, i] { change(i, +1); });
                minus.on_click.add_listener([this, i] { change(i, -1); });
                row.plus = &plus;
                row.minus = &minus;
            }
            // The controls were made with an empty value and the off colour; this fills in the
            // real state, so it must come after the Row's references are set.
            refresh(e.name);
        }
    }
    window.set_active(false);

    // Bottom right, over the banner's strip: the game's own controls sit in the top corners.
    corner_ = &button(sc, "DebugPanelButton", root, {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {72, 72}}, kCorner, "F1",
                      nullptr);
    // The button's parent is the root, not the window, so it remains usable while the window is
    // inactive.
    corner_->on_click.add_listener([this] { toggle_open(); });
}

bool DebugPanelView::is_open() const { return window_ && window_->active_self(); }

// Rereads all values on opening, because they may have changed without a notification. When
// already open it does nothing.
void DebugPanelView::open() {
    if (!window_ || is_open()) return;
    window_->set_active(true);
    for (const DebugEntry& e : entries_) refresh(e.name);
}

void DebugPanelView::close() {
    if (window_) window_->set_active(false);
}

void DebugPanelView::toggle_open() {
    if (is_open())
        close();
    else
        open();
}

// With duplicate names the first in declaration order wins; an unknown name gives nullptr. The
// pointer leads into rows_ and lives no longer than the view.
const DebugPanelView::Row* DebugPanelView::row(std::string_view name) const {
    for (const Row& r : rows_)
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<std::string> DebugPanelView::shown_lines() const { return lines_; }

// Goes on after a match, so entries that share a name are all updated. Unknown names, actions and
// entries without a getter are passed over.
void DebugPanelView::refresh(std::string_view name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const DebugEntry& e = entries_[i];
        if (e.name != name || e.kind == DebugEntryKind::Action || !e.get) continue;
        const DebugValue v = e.get();
        if (Label* value = rows_[i].value.get()) value->text = debug_value_text(v);
        // The colour belongs to the Image that button() put on the same object. A toggle's getter
        // must return a bool, or std::get throws.
        if (Button* t = rows_[i].toggle.get())
            if (Image* img = t->object().get_component<Image>()) img->color = std::get<bool>(v) ? kOn : kOff;
    }
}

// Starts from the live value, not the shown text, so a change made elsewhere is not overwritten
// with a stale number. An entry lacking a getter or setter ignores the press.
void DebugPanelView::change(std::size_t index, int direction) {
    const DebugEntry& e = entries_[index];
    if (!e.get || !e.set) return;
    DebugValue v = e.get();
    switch (e.kind) {
        case DebugEntryKind::Toggle: v = !std::get<bool>(v); break;
        // The step is stored as a float and cut to a whole number here: 2.5 moves the value by 2.
        case DebugEntryKind::Integer: {
            // Saturates rather than wrapping past the ends of the range.
            const std::int64_t next = static_cast<std::int64_t>(std::get<std::int32_t>(v)) +
                                      direction * static_cast<std::int64_t>(e.step);
            // The sum is made in 64 bits, so 2147483640 plus 10 is 2147483650 at this point and is
            // stored as 2147483647.
            v = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
            break;
        }
        case DebugEntryKind::Float: v = std::get<float>(v) + static_cast<float>(direction) * e.step; break;
        case DebugEntryKind::Action: return;
    }
    // refresh() asks the getter again after the write, so if the setter limits or refuses the
    // value, the panel shows what was really kept.
    e.set(v);
    refresh(e.name);
}

// Runs on the root object, which closing leaves active, so F1 can also reopen the panel.
void DebugPanelView::on_update() {
    if (keyboard().key_down(Key::F1)) toggle_open();
}

}  // namespace engine
