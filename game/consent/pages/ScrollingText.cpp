/*
 * Breaks a long text into lines and, each frame, writes the slice picked by the scrollbar's value
 * into the label. The lines and their height are laid out on demand and shared by the other
 * methods. on_update() gets a fresh layout through VisibleLines() before it turns a drag into a
 * new scrollbar value, and Show() then reads that value back to place both text and thumb.
 */
#include "game/consent/pages/ScrollingText.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/canvas.hpp"

namespace TemplateUIViews::Scripts::Common {

const std::vector<std::string>& ScrollingText::Lines() {
    engine::Label* l = label.get();
    const engine::RectTransform* rt = l ? l->object().get_component<engine::RectTransform>() : nullptr;
    if (!rt) return lines_;
    const float width = rt->local_rect().width;
    // Width and font size are the cache key; the text itself is taken as fixed once laid out.
    if (width == laid_width_ && l->font_size == laid_size_) return lines_;
    laid_width_ = width;
    laid_size_ = l->font_size;
    engine::ParsedText parsed;
    parsed.runs.push_back({engine::utf8_decode(text), {}});
    engine::TextLayoutSettings s;
    s.font_size = l->font_size;
    s.max_width = width;
    const engine::TextLayout layout = engine::layout_text(parsed, engine::UiFonts::metrics(), s);
    lines_.clear();
    for (const engine::TextLine& line : layout.lines()) {
        std::u32string cps;
        // Line breaks are dropped here because Show() puts its own between the lines.
        for (std::size_t i = line.first_glyph; i < line.first_glyph + line.glyph_count; ++i)
            if (const char32_t cp = layout.glyphs()[i].code_point; cp != U'\n') cps.push_back(cp);
        while (!cps.empty() && cps.back() == U' ') cps.pop_back();
        lines_.push_back(engine::utf8_encode(cps));
        // Starts at 1 and only grows, so the divisions by it never meet zero.
        line_height_ = std::max(line_height_, line.height);
    }
    return lines_;
}

int ScrollingText::VisibleLines() {
    Lines();
    const engine::RectTransform* rt = label ? label->object().get_component<engine::RectTransform>() : nullptr;
    const float height = rt ? rt->local_rect().height : 0.0f;
    return std::max(1, static_cast<int>(height / line_height_));
}

int ScrollingText::HiddenLines(int visible) const { return std::max(0, static_cast<int>(lines_.size()) - visible); }

float ScrollingText::TopLine(int hidden) const {
    const float value = scrollbar ? scrollbar->value : 1.0f;
    return (1.0f - value) * static_cast<float>(hidden);
}

void ScrollingText::on_pointer_down(const engine::PointerEventData& data) {
    dragging_ = true;
    drag_from_y_ = data.position.y;
    drag_from_line_ = TopLine(HiddenLines(VisibleLines()));
}

void ScrollingText::on_pointer_up(const engine::PointerEventData&) { dragging_ = false; }

void ScrollingText::on_update() {
    // Ends a drag whose release never reached on_pointer_up().
    if (dragging_ && !engine::input().pointer_held()) dragging_ = false;
    const bool drag = dragging_ && scrollbar;
    float moved = 0;
    if (drag) {
        const engine::Canvas* canvas = label ? label->canvas_of() : nullptr;
        const float k = canvas ? canvas->scale_factor() : 1.0f;
        // Up moves the text up: later lines come into view. In lines as laid out so far.
        moved = (engine::input().pointer_position().y - drag_from_y_) / k / line_height_;
    }
    const int visible = VisibleLines();  // lays the text out for this frame
    const int hidden = HiddenLines(visible);
    if (drag && hidden > 0) scrollbar->SetValue(1.0f - (drag_from_line_ + moved) / static_cast<float>(hidden));
    Show(visible, hidden);
}

void ScrollingText::Show(int visible, int hidden) {
    engine::Label* l = label.get();
    if (!l) return;
    const std::vector<std::string>& lines = lines_;
    const auto first = static_cast<std::size_t>(std::lround(TopLine(hidden)));
    std::string window;
    for (std::size_t i = first; i < lines.size() && i < first + static_cast<std::size_t>(visible); ++i)
        window += (i > first ? "\n" : "") + lines[i];
    if (window != shown_) {
        shown_ = window;
        l->text = window;
        // The lines are already broken to fit; wrapping them again could split one and push the
        // last out of the label.
        l->word_wrap = false;
        l->alignment = engine::TextAlignment::Left;
    }
    engine::RectTransform* t = thumb.get();
    const engine::RectTransform* track = t && t->transform().parent()
                                             ? t->transform().parent()->object().get_component<engine::RectTransform>()
                                             : nullptr;
    if (!track || lines.empty()) return;
    // The thumb is as long as the share of lines shown and slides from the top to the bottom.
    const float span = track->local_rect().height;
    // With 10 of 40 lines shown on a track 200 high, the thumb is 50 long; at value 0.5 its top
    // lies 0.5 * 200 * 0.75 = 75 below the track's top.
    const float share = std::min(1.0f, static_cast<float>(visible) / static_cast<float>(lines.size()));
    const float value = scrollbar ? scrollbar->value : 1.0f;
    t->anchor_min = t->anchor_max = {0.5f, 1.0f};
    t->pivot = {0.5f, 1.0f};
    t->size_delta = {t->size_delta.x, span * share};
    t->anchored_position = {0, -(1.0f - value) * span * (1.0f - share)};
}

}  // namespace TemplateUIViews::Scripts::Common
