/*
 * Places styled text as glyph boxes on lines, with y growing downwards. layout_text flattens the
 * runs into items, splits them into paragraphs at '\n', cuts each paragraph into index ranges that
 * fit the width, and then turns each range into a line with its glyphs. Alignment comes last,
 * because without a width limit the box is as wide as the widest line. The preferred-size
 * functions run the same layout and read off its size, so measuring and placing cannot disagree.
 * Line breaks are decided by can_break_between from the two neighbouring characters alone.
 */
#include "engine/text/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Slack in pixels, so that rounding in the summed advances does not wrap text whose box is exactly
// as wide as the text.
constexpr float kFitTolerance = 1e-3f;
constexpr float kTabSpaces = 4.0f;

// Characters a line may not begin with: closing brackets and punctuation, small kana,
// iteration marks and the long-vowel mark.
constexpr std::u32string_view kNoLineStart =
    U"!),.:;?]}"
    U"\u00BB\u2019\u201D\u2010\u2013\u2014\u2026\u2025\u203C\u2047\u2048\u2049"
    U"\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301B\u301C\u301E\u301F"
    U"\u303B\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
    U"\u309B\u309C\u309D\u309E\u30A0\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7"
    U"\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD\u30FE"
    U"\u31F0\u31F1\u31F2\u31F3\u31F4\u31F5\u31F6\u31F7\u31F8\u31F9\u31FA\u31FB\u31FC\u31FD\u31FE\u31FF"
    U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E\uFF60\uFF61\uFF63\uFF64\uFF65";

// Characters a line may not end with: opening brackets.
constexpr std::u32string_view kNoLineEnd =
    U"([{\u00AB\u2018\u201C"
    U"\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\u301D"
    U"\uFF08\uFF3B\uFF5B\uFF5F\uFF62";

bool no_line_start(char32_t c) { return kNoLineStart.find(c) != std::u32string_view::npos; }
bool no_line_end(char32_t c) { return kNoLineEnd.find(c) != std::u32string_view::npos; }

FontStyle font_style(const TextStyle& s) { return {s.bold, s.italic}; }

// The style pointer refers into the caller's ParsedText, so items must not outlive the layout
// call.
struct Item {
    char32_t cp;
    const TextStyle* style;
};

}  // namespace

bool is_cjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||    // Hangul jamo
           (c >= 0x2E80 && c <= 0x2FFF) ||    // radicals, ideographic description
           (c >= 0x3000 && c <= 0x303F) ||    // CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x33FF) ||    // kana, bopomofo, compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||    // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||    // Yi
           (c >= 0xAC00 && c <= 0xD7AF) ||    // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||    // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);    // supplementary ideographs
}

// The no-break space U+00A0 is not included, so between two Latin letters it gives no place to
// break.
bool is_breaking_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// The order of the tests matters. Space rules come first, so a break after a space is allowed even
// before a closing bracket. The forbidden line starts and ends come next and override the last
// rule, which otherwise allows a break on either side of a CJK character. Two Latin letters never
// break here.
bool can_break_between(char32_t before, char32_t after) {
    if (is_breaking_space(after)) return false;  // spaces stay at the end of the line
    if (is_breaking_space(before)) return true;
    if (no_line_start(after) || no_line_end(before)) return false;
    return is_cjk(before) || is_cjk(after);
}

int TextLayout::link_at(Vector2 point) const {
    for (const PlacedGlyph& g : glyphs_)
        if (g.style.link >= 0 && g.box.contains(point)) return g.style.link;
    return -1;
}

std::string_view TextLayout::link_id(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= links_.size()) return {};
    return links_[static_cast<std::size_t>(index)];
}

TextLayout layout_text(const ParsedText& text, const FontMetrics& metrics, const TextLayoutSettings& settings) {
    TextLayout out;
    out.links_ = text.links;
    out.font_size_ = settings.font_size;
    const float size = settings.font_size;
    // A zero, negative, infinite or NaN width means no limit: nothing wraps, and the box takes the
    // width of the text.
    const bool limited = std::isfinite(settings.max_width) && settings.max_width > 0;
    const bool wrap = settings.word_wrap && limited;
    const float limit = settings.max_width + kFitTolerance;

    std::vector<Item> items;
    for (const TextRun& run : text.runs)
        for (char32_t c : run.text)
            if (c != U'\r') items.push_back({c, &run.style});
    // Empty text gives no lines and zero size, and the code below may rely on at least one item.
    if (items.empty()) return out;

    auto advance_of = [&](const Item& it) {
        const FontStyle fs = font_style(*it.style);
        if (it.cp == U'\t') return kTabSpaces * metrics.advance(U' ', size, fs);
        return metrics.advance(it.cp, size, fs);
    };

    float top = 0;
    std::size_t p0 = 0;
    // The test is <= so that text ending in '\n' gets one more pass with p0 equal to the size,
    // which adds the empty last line.
    while (p0 <= items.size()) {
        std::size_t p1 = p0;
        while (p1 < items.size() && items[p1].cp != U'\n') ++p1;

        const std::size_t n = p1 - p0;
        // kern[k] is the adjustment between k-1 and k. It is left out wherever k starts a line,
        // since its left neighbour is then on another line.
        std::vector<float> adv(n), kern(n, 0.0f);
        for (std::size_t k = 0; k < n; ++k) {
            adv[k] = advance_of(items[p0 + k]);
            if (k > 0)
                kern[k] = metrics.kerning(items[p0 + k - 1].cp, items[p0 + k].cp, size,
                                          font_style(*items[p0 + k].style));
        }
        auto cp = [&](std::size_t k) { return items[p0 + k].cp; };

        // Greedy fill: remember the last place a line may end; on overflow end the line
        // there, or before the overflowing character when the line has no such place.
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        std::size_t s = 0, brk = kNone;
        float x = 0;
        for (std::size_t k = 0; k < n; ++k) {
            float w = adv[k] + (k > s ? kern[k] : 0.0f);
            // Spaces never overflow, and k > s lets a character wider than the limit stand alone
            // instead of looping forever. It is a loop because the part carried over may still be
            // too wide. With 5-pixel advances and a width of 20, "ab cd" reaches 25 at d; the last
            // break is 3, so the ranges are "ab " and "cd".
            while (wrap && !is_breaking_space(cp(k)) && k > s && x + w > limit) {
                const std::size_t cut = (brk != kNone && brk > s) ? brk : k;
                ranges.emplace_back(s, cut);
                s = cut;
                x = 0;
                brk = kNone;
                // Measures the characters carried over to the new line again, as the first one
                // loses its kerning, and finds the break places among them.
                for (std::size_t j = s; j < k; ++j) {
                    x += adv[j] + (j > s ? kern[j] : 0.0f);
                    if (can_break_between(cp(j), cp(j + 1))) brk = j + 1;
                }
                w = adv[k] + (k > s ? kern[k] : 0.0f);
            }
            x += w;
            if (k + 1 < n && can_break_between(cp(k), cp(k + 1))) brk = k + 1;
        }
        ranges.emplace_back(s, n);

        for (const auto& [a, b] : ranges) {
            TextLine line;
            line.first_glyph = out.glyphs_.size();
            line.glyph_count = b - a;
            const std::size_t line_index = out.lines_.size();

            // Stays at a when the range holds only spaces, so such a line has zero width but keeps
            // its height.
            std::size_t last_ink = a;  // one past the last character that is not a space
            for (std::size_t k = a; k < b; ++k)
                if (!is_breaking_space(cp(k))) last_ink = k + 1;

            float pen = 0, ascent = 0, descent = 0;
            for (std::size_t k = a; k < b; ++k) {
                const Item& it = items[p0 + k];
                const FontStyle fs = font_style(*it.style);
                const float lh = metrics.line_height(it.cp, size, fs);
                const float asc = metrics.ascent(it.cp, size, fs);
                // The two parts are maximised separately so that mixed fonts share a baseline.
                // Heights 20 and 18 with ascents 16 and 17 give 17 + 4 = 21, taller than either
                // font's line.
                ascent = std::max(ascent, asc);
                descent = std::max(descent, lh - asc);
                PlacedGlyph g;
                g.code_point = it.cp;
                g.style = *it.style;
                g.line = line_index;
                if (k < last_ink) {
                    if (k > a) pen += kern[k];
                    g.box = {pen, 0, adv[k], lh};
                    pen += adv[k];
                } else {
                    g.box = {pen, 0, 0, lh};  // a hanging space takes no room
                }
                out.glyphs_.push_back(g);
            }
            // Happens only for a paragraph without characters. The style comes from the '\n' that
            // ends it or, at the end of the text, from the '\n' before it.
            if (a == b) {
                // An empty line still has the height of its font.
                const TextStyle& st = (p1 < items.size()) ? *items[p1].style : *items[p0 == 0 ? 0 : p0 - 1].style;
                const FontStyle fs = font_style(st);
                ascent = metrics.ascent(U' ', size, fs);
                descent = metrics.line_height(U' ', size, fs) - ascent;
            }
            // The gap goes between lines, wrapped ones included, and never above the first or
            // below the last.
            if (!out.lines_.empty()) top += settings.line_gap;
            line.top = top;
            line.width = pen;
            line.height = ascent + descent;
            line.baseline = top + ascent;
            // A second pass, because the baseline is known only after every glyph of the line has
            // been measured.
            for (std::size_t gi = line.first_glyph; gi < out.glyphs_.size(); ++gi) {
                PlacedGlyph& g = out.glyphs_[gi];
                g.box.y = top;
                g.baseline = line.baseline;
            }
            top += line.height;
            out.width_ = std::max(out.width_, line.width);
            out.lines_.push_back(line);
        }

        if (p1 >= items.size()) break;
        p0 = p1 + 1;
    }
    out.height_ = top;
    out.box_width_ = limited ? settings.max_width : out.width_;

    if (settings.alignment != TextAlignment::Left) {
        for (TextLine& line : out.lines_) {
            // In a box of 100, a line of 60 moves by 20 when centred and by 40 when right-aligned;
            // a line of 120 has room -20 and stays at 0.
            const float room = out.box_width_ - line.width;
            // A line wider than the box starts at its left edge rather than being cut on both sides.
            const float dx = std::max(0.0f, settings.alignment == TextAlignment::Center ? room * 0.5f : room);
            line.x = dx;
            for (std::size_t gi = line.first_glyph; gi < line.first_glyph + line.glyph_count; ++gi)
                out.glyphs_[gi].box.x += dx;
        }
    }
    return out;
}

float preferred_width(const ParsedText& text, const FontMetrics& metrics, const TextLayoutSettings& settings) {
    TextLayoutSettings s = settings;
    // With wrapping off, only '\n' ends a line, so the result is the width of the widest
    // paragraph.
    s.word_wrap = false;
    s.max_width = std::numeric_limits<float>::infinity();
    return layout_text(text, metrics, s).width();
}

// Depends on the wrapping, so settings must carry the max_width the text will be laid out with.
float preferred_height(const ParsedText& text, const FontMetrics& metrics, const TextLayoutSettings& settings) {
    return layout_text(text, metrics, settings).height();
}

}  // namespace engine
