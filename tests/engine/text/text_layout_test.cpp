/*
 * Tests laying out parsed rich text as lines of placed glyphs, and then asking the layout which
 * link lies under a point. Most tests build settings with box, pass the parsed text through
 * layout_text with fixed-width metrics, and read back lines, glyphs, sizes or link hits. With
 * fixed widths the expected positions are simple multiples of the glyph cell. A second set of
 * metrics brings in kerning and mixed line heights, which fixed ones can't show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/font_metrics.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/text/utf8.hpp"

using namespace engine;

namespace {

// At size 20 every glyph is 10 wide and every line 20 high (baseline 16 below its top).
const FixedAdvanceMetrics kFixed{0.5f, 1.0f, 0.8f};
// The numbers expected below are worked out from this size and kFixed, so changing either means
// working them out again.
constexpr float kSize = 20.0f;

TextLayoutSettings box(float max_width, TextAlignment align = TextAlignment::Left) {
    TextLayoutSettings s;
    s.font_size = kSize;
    s.max_width = max_width;
    s.alignment = align;
    return s;
}

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// The text of each line, without the spaces it ends with.
std::vector<std::string> lines_of(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines()) {
        std::u32string s;
        // All lines share one glyph list; a line owns glyph_count entries starting at first_glyph.
        for (std::size_t i = 0; i < line.glyph_count; ++i) s.push_back(layout.glyphs()[line.first_glyph + i].code_point);
        while (!s.empty() && is_breaking_space(s.back())) s.pop_back();
        out.push_back(utf8_encode(s));
    }
    return out;
}

struct WrapCase {
    const char* name;
    std::string text;
    float max_width;
    std::vector<std::string> lines;
    bool word_wrap = true;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextWrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapping, breaks_lines_where_expected) {
    const WrapCase& c = GetParam();
    TextLayoutSettings s = box(c.max_width);
    s.word_wrap = c.word_wrap;
    const TextLayout layout = layout_text(parse_rich_text(c.text), kFixed, s);
    EXPECT_EQ(lines_of(layout), c.lines);
    // Only a lone glyph wider than the box may overflow it.
    if (c.word_wrap && std::isfinite(c.max_width)) {
        // line.width leaves out spaces hanging at a break: the first line of "ab     cd" holds
        // seven glyphs, but counts as 20 wide and passes in a box of 40.
        for (const TextLine& line : layout.lines()) {
            if (line.glyph_count > 1) {
                EXPECT_LE(line.width, c.max_width);
            }
        }
    }
}

// At 10 per glyph "hello world" needs 110, so it fits at 110 and breaks at 109. A box of 30 holds
// three Japanese characters, yet "あいう。え" breaks after い: the full stop may not start a line, so う
// moves down with it. An opening bracket may not end a line and moves down too. Where no break is
// allowed, the text is cut between glyphs and does not overflow.
INSTANTIATE_TEST_SUITE_P(
    Layout, TextWrapping,
    ::testing::Values(
        WrapCase{"words_wrap_at_the_space", "hello world", 60, {"hello", "world"}},
        WrapCase{"an_exact_fit_stays_on_one_line", "hello world", 110, {"hello world"}},
        WrapCase{"one_pixel_short_wraps", "hello world", 109, {"hello", "world"}},
        WrapCase{"a_word_wider_than_the_box_is_cut_between_letters", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        WrapCase{"a_long_word_first_moves_to_its_own_line", "a abcdefghij", 40, {"a", "abcd", "efgh", "ij"}},
        WrapCase{"spaces_at_a_break_hang_past_the_edge", "ab     cd", 40, {"ab", "cd"}},
        WrapCase{"tags_do_not_split_a_word", "<b>hel</b>lo world", 60, {"hello", "world"}},
        WrapCase{"newlines_always_break", "ab\ncd", kNoLimit, {"ab", "cd"}},
        WrapCase{"an_empty_paragraph_is_an_empty_line", "ab\n\ncd", kNoLimit, {"ab", "", "cd"}},
        WrapCase{"a_trailing_newline_opens_a_last_line", "ab<br>", kNoLimit, {"ab", ""}},
        WrapCase{"leading_spaces_after_a_newline_are_kept", "a\n  b", kNoLimit, {"a", "  b"}},
        WrapCase{"no_word_wrap_keeps_long_lines", "hello world", 60, {"hello world"}, false},
        WrapCase{"japanese_wraps_between_any_two_characters", "あいうえおか", 30, {"あいう", "えおか"}},
        WrapCase{"closing_punctuation_pulls_the_previous_character_down", "あいう。え", 30, {"あい", "う。え"}},
        WrapCase{"small_kana_never_starts_a_line", "あいしゃ", 30, {"あい", "しゃ"}},
        WrapCase{"an_opening_bracket_never_ends_a_line", "あい「う", 30, {"あい", "「う"}},
        WrapCase{"a_latin_word_inside_japanese_stays_whole", "同意abc", 30, {"同意", "abc"}},
        WrapCase{"no_break_place_at_all_falls_back_to_cutting", "「「「「", 20, {"「「", "「「"}},
        WrapCase{"a_box_narrower_than_one_glyph_still_places_each_glyph", "abc", 5, {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextLayoutGeometry, lines_stack_downward_with_their_baselines_and_gaps) {
    TextLayoutSettings s = box(60);
    s.line_gap = 5;
    const TextLayout layout = layout_text(parse_rich_text("hello world"), kFixed, s);
    ASSERT_EQ(layout.lines().size(), 2u);
    const TextLine& second = layout.lines()[1];
    // The first line is 20 high and the gap adds 5, so this one starts at 25, with its baseline 16
    // lower at 41. The total height of 45 has no gap after the last line.
    EXPECT_FLOAT_EQ(second.top, 25);
    EXPECT_FLOAT_EQ(second.baseline, 41);
    const PlacedGlyph& w = layout.glyphs()[second.first_glyph];
    EXPECT_EQ(w.code_point, U'w');
    EXPECT_EQ(w.box, (Rect{0, 25, 10, 20}));
    EXPECT_FLOAT_EQ(layout.height(), 45);
    // The hanging space after "hello" takes no width.
    EXPECT_FLOAT_EQ(layout.lines()[0].width, 50);
    // Glyph 5 is that space: it keeps its place in the glyph list, with a box of no width.
    EXPECT_FLOAT_EQ(layout.glyphs()[5].box.width, 0);
}

TEST(TextLayoutGeometry, alignment_places_each_line_within_the_box) {
    struct Case {
        TextAlignment align;
        float max_width;
        float x_short, x_long;  // left edges of "ab" and "abcd"
    };
    // In a box of 100, "ab" is 20 wide and leaves 80 free: all of it goes to the left for Right
    // and half for Center. "abcd" leaves 60, hence 60 and 30. With no limit the box is 40 wide,
    // and "ab" gets (40 - 20) / 2 = 10.
    const std::vector<Case> cases = {
        {TextAlignment::Left, 100, 0, 0},
        {TextAlignment::Center, 100, 40, 30},
        {TextAlignment::Right, 100, 80, 60},
        {TextAlignment::Center, kNoLimit, 10, 0},  // without a limit the widest line is the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const TextLayout layout = layout_text(parse_rich_text("ab\nabcd"), kFixed, box(c.max_width, c.align));
        ASSERT_EQ(layout.lines().size(), 2u);
        EXPECT_FLOAT_EQ(layout.lines()[0].x, c.x_short);
        EXPECT_FLOAT_EQ(layout.glyphs()[layout.lines()[0].first_glyph].box.x, c.x_short);
        EXPECT_FLOAT_EQ(layout.glyphs()[layout.lines()[1].first_glyph + 1].box.x, c.x_long + 10);
    }
}

TEST(TextLayoutGeometry, a_line_wider_than_the_box_starts_at_its_left_edge_when_centred) {
    TextLayoutSettings s = box(50, TextAlignment::Center);
    s.word_wrap = false;
    const TextLayout layout = layout_text(parse_rich_text("abcdefgh"), kFixed, s);
    // Eight glyphs take 80 in a box of 50. Plain centring would give (50 - 80) / 2 = -15, so the
    // offset must stop at 0.
    EXPECT_FLOAT_EQ(layout.lines()[0].x, 0);
}

// Kerning for "AV", and Japanese set taller than Latin, as a fallback face would be.
class MixedMetrics final : public FontMetrics {
public:
    float advance(char32_t, float size, FontStyle) const override { return size * 0.5f; }
    float line_height(char32_t cp, float size, FontStyle) const override { return is_cjk(cp) ? size * 1.5f : size; }
    float ascent(char32_t cp, float size, FontStyle) const override { return is_cjk(cp) ? size * 1.2f : size * 0.8f; }
    // Only A followed by V is kerned, not V followed by A, and the amount does not scale with
    // size.
    float kerning(char32_t l, char32_t r, float, FontStyle) const override { return (l == U'A' && r == U'V') ? -4.0f : 0.0f; }
};

TEST(TextLayoutGeometry, kerning_moves_the_pen_but_not_the_first_glyph_of_a_line) {
    const MixedMetrics m;
    const TextLayout one = layout_text(parse_rich_text("AVA"), m, box(kNoLimit));
    // V starts at 10 - 4 = 6. The last A follows at 16 without kerning, which makes the width 26.
    EXPECT_FLOAT_EQ(one.glyphs()[1].box.x, 6);
    EXPECT_FLOAT_EQ(one.width(), 26);
    // "AV" fits in 16 only because of the kerning; after the wrap "V" starts the line at 0.
    const TextLayout wrapped = layout_text(parse_rich_text("AAV"), m, box(16));
    // Two As need 20, so the first stands alone; the second with its V takes 10 - 4 + 10 = 16, an
    // exact fit.
    EXPECT_EQ(lines_of(wrapped), (std::vector<std::string>{"A", "AV"}));
    const TextLayout fits = layout_text(parse_rich_text("AV"), m, box(16));
    EXPECT_EQ(lines_of(fits), (std::vector<std::string>{"AV"}));
    const TextLayout cut = layout_text(parse_rich_text("AV"), m, box(15));
    EXPECT_EQ(lines_of(cut), (std::vector<std::string>{"A", "V"}));
    // Kerning against the A on the line above must not apply here, or V would sit at -4.
    EXPECT_FLOAT_EQ(cut.glyphs()[1].box.x, 0);
}

TEST(TextLayoutGeometry, a_line_is_as_tall_as_its_tallest_glyph_and_shares_one_baseline) {
    const MixedMetrics m;
    const TextLayout layout = layout_text(parse_rich_text("aあ\na"), m, box(kNoLimit));
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines()[0].height, 30);  // ascent 24 + descent 6
    // The a alone has an ascent of 16 and a descent of 4; the Japanese glyph's 24 and 6 set the
    // line, and the a sits lower to share the baseline.
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline, 24);
    EXPECT_FLOAT_EQ(layout.glyphs()[0].baseline, layout.glyphs()[1].baseline);
    EXPECT_FLOAT_EQ(layout.lines()[1].top, 30);
    EXPECT_FLOAT_EQ(layout.lines()[1].height, 20);
}

struct SizeCase {
    const char* name;
    std::string text;
    float max_width;
    float width, height;
};

TEST(TextPreferredSize, width_ignores_wrapping_and_height_follows_the_box) {
    // The wrapped row gives 110 by 40: width is measured as if nothing wrapped, while height
    // counts the two lines a box of 60 makes. Empty text has no height, but a lone newline makes
    // two empty lines of 20 each.
    const std::vector<SizeCase> cases = {
        {"one line", "hello world", kNoLimit, 110, 20},
        {"wrapped", "hello world", 60, 110, 40},
        {"explicit lines", "ab\nabcd", 100, 40, 40},
        {"trailing spaces do not count", "ab   ", kNoLimit, 20, 20},
        {"tags take no room", "<b><color=red>ab</color></b>", kNoLimit, 20, 20},
        {"empty", "", 100, 0, 0},
        {"only a newline", "\n", 100, 0, 40},
        {"japanese", "次へ", kNoLimit, 20, 20},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedText p = parse_rich_text(c.text);
        EXPECT_FLOAT_EQ(preferred_width(p, kFixed, box(c.max_width)), c.width);
        EXPECT_FLOAT_EQ(preferred_height(p, kFixed, box(c.max_width)), c.height);
    }
}

// "ab cd" on the first line, "ef gh" on the second; the link covers "cd ef".
class LinkHitTest : public ::testing::Test {
protected:
    TextLayout layout(float line_gap = 0) const {
        // "ab cd" takes exactly 50, so the space after it, which is part of the link, hangs at the
        // break.
        TextLayoutSettings s = box(50);
        s.line_gap = line_gap;
        return layout_text(parse_rich_text("ab <link=\"policy\">cd ef</link> gh"), kFixed, s);
    }
};

TEST_F(LinkHitTest, finds_the_link_on_both_lines_it_spans) {
    const TextLayout l = layout();
    ASSERT_EQ(lines_of(l), (std::vector<std::string>{"ab cd", "ef gh"}));
    EXPECT_EQ(l.link_at({35, 10}), 0);  // "c"
    EXPECT_EQ(l.link_at({49.9f, 19.9f}), 0);  // bottom-right corner of "d"
    EXPECT_EQ(l.link_at({15, 30}), 0);  // "f", on the second line
    EXPECT_EQ(l.link_id(l.link_at({15, 30})), "policy");
}

TEST_F(LinkHitTest, misses_outside_the_link_glyphs) {
    const TextLayout l = layout();
    // Right and bottom edges count as outside: d covers x from 40 up to but not including 50, and
    // the second line ends at y = 40. The hanging space belongs to the link but has no width, so x
    // = 55 can't hit it.
    const std::vector<Vector2> misses = {
        {5, 10},    // "a", before the link
        {25, 10},   // the space before the link
        {55, 10},   // right of the box, beside the link's hanging space
        {35, 30},   // "g", after the link
        {50, 20},   // right of "d", one line down
        {15, 40},   // just below the last line
        {-1, 10},   // left of the box
        {35, -0.1f} // above the box
    };
    for (Vector2 p : misses) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(l.link_at(p), -1);
    }
}

TEST_F(LinkHitTest, the_gap_between_lines_is_not_part_of_the_link) {
    const TextLayout l = layout(10);
    // With a gap of 10 the lines cover y from 0 to 20 and from 30 to 50, so 25 and 29 fall between
    // them and 31 lands on f.
    EXPECT_EQ(l.link_at({35, 25}), -1);
    EXPECT_EQ(l.link_at({15, 29}), -1);
    EXPECT_EQ(l.link_at({15, 31}), 0);
}

TEST_F(LinkHitTest, follows_the_glyphs_when_lines_are_centred) {
    const TextLayout wide =
        layout_text(parse_rich_text("ab <link=\"policy\">cd</link>"), kFixed, box(90, TextAlignment::Center));
    // The shift of 20 puts b at 30 to 40, under this point, and c at 50 to 60.
    EXPECT_EQ(wide.link_at({35, 10}), -1);  // where "c" would be left-aligned
    EXPECT_EQ(wide.link_at({55, 10}), 0);   // shifted by (90 - 50) / 2
}

TEST(LinkHitTestMany, reports_which_of_several_links_is_hit) {
    const TextLayout l = layout_text(parse_rich_text("<link=\"a\">x</link> <link=\"b\">y</link>"), kFixed, box(kNoLimit));
    // x covers 0 to 10 and y covers 20 to 30; the space between them lies outside both tags, so 15
    // hits nothing.
    EXPECT_EQ(l.link_at({5, 5}), 0);
    EXPECT_EQ(l.link_at({15, 5}), -1);
    EXPECT_EQ(l.link_at({25, 5}), 1);
    EXPECT_EQ(l.link_id(1), "b");
    EXPECT_EQ(l.link_id(2), "");
}

}  // namespace
