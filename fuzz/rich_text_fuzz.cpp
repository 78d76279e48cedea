// Rich text from outside (the consent pages, messages) parsed and laid out at any size and
// width, with link hit tests anywhere, odd points included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/text/font_metrics.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/text_layout.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

// Takes size, width and a mode byte from the front of the input and the text from the rest, then
// parses, lays out and measures it. The checks tie the results together: runs and glyphs point at
// listed links, lines cover the glyphs without gaps, and hit tests agree with glyph styles. A link
// index is either -1, for none, or a position in the list, so -2 is refused.
bool ValidLink(int index, std::size_t links) { return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < links); }

// Uses up one byte per call, so the order of calls decides what an input means. A byte of 8 with
// six entries picks entry 2; an exhausted input picks entry 0.
float Pick(fuzz::Input& in, const float* table, std::size_t n) { return table[in.byte() % n]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr float kInf = std::numeric_limits<float>::infinity();
    static constexpr float kSizes[] = {36, 1, 0, 12.5f, 200, -5};
    static constexpr float kWidths[] = {kInf, 300, 0, 1, 57.3f, -10, 1e6f, 18};
    static constexpr float kOdd[] = {0, -1, 1e30f, -1e30f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN()};
    fuzz::Input in(data, size);
    engine::TextLayoutSettings settings;
    settings.font_size = Pick(in, kSizes, std::size(kSizes));
    settings.max_width = Pick(in, kWidths, std::size(kWidths));
    // A mode of 13 turns wrapping on, gives alignment 6 % 3 = 0 and sets the gap to 4. The
    // alignment draws on the gap's bit as well, so the two are not independent.
    const std::uint8_t mode = in.byte();
    settings.word_wrap = mode & 1;
    settings.alignment = static_cast<engine::TextAlignment>((mode >> 1) % 3);
    settings.line_gap = (mode & 8) ? 4.0f : 0.0f;
    const std::string_view text = in.rest();

    const engine::ParsedText parsed = engine::parse_rich_text(text);
    for (std::size_t i = 0; i < parsed.runs.size(); ++i) {
        FUZZ_CHECK(!parsed.runs[i].text.empty(), "no run is empty");
        // Text of one style must come out as one run, not several in a row.
        FUZZ_CHECK(i == 0 || !(parsed.runs[i].style == parsed.runs[i - 1].style), "neighbour runs differ in style");
        FUZZ_CHECK(ValidLink(parsed.runs[i].style.link, parsed.links.size()), "a run's link is listed");
    }

    const engine::FixedAdvanceMetrics metrics;
    const engine::TextLayout layout = engine::layout_text(parsed, metrics, settings);
    const auto& glyphs = layout.glyphs();
    const auto& lines = layout.lines();
    // Counts the glyphs covered so far: lines of 3 and 2 glyphs must start at 0 and 3 and end at a
    // total of 5.
    std::size_t next = 0;
    for (const engine::TextLine& line : lines) {
        FUZZ_CHECK(line.first_glyph == next, "lines follow each other");
        next += line.glyph_count;
    }
    // Catches glyphs left over after the last line, which the loop alone would miss.
    FUZZ_CHECK(next == glyphs.size(), "lines hold every glyph");
    for (const engine::PlacedGlyph& g : glyphs) {
        FUZZ_CHECK(g.line < lines.size(), "a glyph sits on a line");
        FUZZ_CHECK(ValidLink(g.style.link, layout.links().size()), "a glyph's link is listed");
        const engine::Vector2 centre{g.box.x + g.box.width / 2, g.box.y + g.box.height / 2};
        const int hit = layout.link_at(centre);
        // Holds for every glyph, even one whose box is empty or not finite; the stricter check
        // below needs a real centre.
        FUZZ_CHECK(ValidLink(hit, layout.links().size()), "a hit names a link or none");
        // Fixed advances never overlap, so a glyph's own centre finds its own link.
        if (g.box.width > 0 && g.box.height > 0 && std::isfinite(centre.x) && std::isfinite(centre.y))
            FUZZ_CHECK(hit == g.style.link, "the centre of a linked glyph hits its link");
    }
    // Pairs each odd value with every other, 49 points in all, NaN and both infinities included.
    for (const float x : kOdd)
        for (const float y : kOdd) FUZZ_CHECK(ValidLink(layout.link_at({x, y}), layout.links().size()), "odd points");
    // Runs one step outside the list at both ends: with 2 links it asks for -1, 0, 1 and 2. The
    // answers are dropped; the calls only have to return.
    for (int i = 0; i < static_cast<int>(layout.links().size()) + 2; ++i) (void)layout.link_id(i - 1);

    const float w = engine::preferred_width(parsed, metrics, settings);
    const float h = engine::preferred_height(parsed, metrics, settings);
    // Infinity is accepted here, NaN is not.
    FUZZ_CHECK(!std::isnan(w) && !std::isnan(h), "preferred sizes are numbers");
    return 0;
}
