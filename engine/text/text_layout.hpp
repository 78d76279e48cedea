#pragma once
// Lays parsed rich text out in lines inside a box of limited width.
//
// Layout space: origin at the top-left corner of the text box, x to the right, y DOWN.
// (A UI label converts its rect-local point with x - left, top - y before asking.)
//
// Line breaking: Latin text wraps at spaces; CJK text may wrap between any two characters,
// except before closing punctuation and small kana or after opening brackets. A word wider
// than the box is broken between characters. Spaces where a line ends take no width, so
// they neither push a line over the limit nor skew its alignment. '\n' always breaks.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/text/font_metrics.hpp"
#include "engine/text/rich_text.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct TextLayoutSettings {
    float font_size = 36.0f;
    // Width of the box. Infinite (or not above 0) means no limit; lines are then aligned
    // within the widest one.
    float max_width = std::numeric_limits<float>::infinity();
    bool word_wrap = true;  // off: only '\n' breaks, lines may overflow the box
    TextAlignment alignment = TextAlignment::Left;
    float line_gap = 0.0f;  // extra pixels between one line's bottom and the next one's top
};

// The settings a UI text element lays out with: a box `width` wide, no limit when not above 0.
inline TextLayoutSettings text_settings(float font_size, float width, bool wrap, TextAlignment alignment) {
    TextLayoutSettings s;
    s.font_size = font_size;
    s.max_width = width > 0 ? width : std::numeric_limits<float>::infinity();
    s.word_wrap = wrap;
    s.alignment = alignment;
    return s;
}

struct PlacedGlyph {
    char32_t code_point = 0;
    Rect box;              // pen box: x, line top, advance, line height
    float baseline = 0;    // y of the baseline
    TextStyle style;
    std::size_t line = 0;  // index into TextLayout::lines()
};

struct TextLine {
    std::size_t first_glyph = 0, glyph_count = 0;
    float x = 0;       // left edge after alignment
    float top = 0;
    float width = 0;   // without the spaces at its end
    float height = 0;
    float baseline = 0;
};

class TextLayout {
public:
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    const std::vector<std::string>& links() const { return links_; }
    // Widest line and the full height, both in pixels.
    float width() const { return width_; }
    float height() const { return height_; }
    // Width the lines were aligned in (the limit when there is one).
    float box_width() const { return box_width_; }
    float font_size() const { return font_size_; }

    // Index of the link whose glyph box holds `point` (layout space), or -1.
    int link_at(Vector2 point) const;
    // Empty when `index` names no link.
    std::string_view link_id(int index) const;

private:
    friend TextLayout layout_text(const ParsedText&, const FontMetrics&, const TextLayoutSettings&);
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
    std::vector<std::string> links_;
    float width_ = 0, height_ = 0, box_width_ = 0, font_size_ = 0;
};

TextLayout layout_text(const ParsedText& text, const FontMetrics& metrics, const TextLayoutSettings& settings);

// The width the text needs to stay on its explicit lines (no wrapping), and the height it
// needs at the settings' width.
float preferred_width(const ParsedText& text, const FontMetrics& metrics, const TextLayoutSettings& settings);
float preferred_height(const ParsedText& text, const FontMetrics& metrics, const TextLayoutSettings& settings);

// Character classes used by the line breaker (exposed for tests and for editors).
bool is_cjk(char32_t cp);
bool is_breaking_space(char32_t cp);
// True when a line may end between `before` and `after`.
bool can_break_between(char32_t before, char32_t after);

}  // namespace engine
