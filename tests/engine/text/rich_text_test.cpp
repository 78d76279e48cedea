/*
 * Tests turning tagged text into styled runs and a list of link ids, along with colour parsing and
 * UTF-8 conversion. Most parser cases are rows of one table: the input is parsed, describe
 * flattens each run to a short string, and strings and link ids are compared with the expected
 * ones. This checks the merging of runs as well, since two neighbouring runs of one style would
 * give two strings instead of one. Colours and malformed UTF-8 have tables of their own, looped
 * over with a trace that names the failing row.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/text/rich_text.hpp"
#include "engine/text/utf8.hpp"

using namespace engine;

namespace {

// One run as "text|flags", flags being b, i, u, #RRGGBBAA and L<link index>.
std::string describe(const TextRun& run) {
    std::string s = utf8_encode(run.text) + "|";
    // Flags are added in a fixed order that the expected strings must follow, as in u#2F80EDFFL0.
    if (run.style.bold) s += "b";
    if (run.style.italic) s += "i";
    if (run.style.underline) s += "u";
    if (run.style.color) {
        // The cast truncates, so 0.5 is added to round to the nearest byte. Without it, 0x2F / 255
        // scaled back to just under 47 would print as 2E.
        const Color32 c = {static_cast<std::uint8_t>(run.style.color->r * 255 + 0.5f),
                           static_cast<std::uint8_t>(run.style.color->g * 255 + 0.5f),
                           static_cast<std::uint8_t>(run.style.color->b * 255 + 0.5f),
                           static_cast<std::uint8_t>(run.style.color->a * 255 + 0.5f)};
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
        s += buf;
    }
    // Index 0 is a real link, the first one; only a negative index means the run has none.
    if (run.style.link >= 0) s += "L" + std::to_string(run.style.link);
    return s;
}

std::vector<std::string> describe(const ParsedText& p) {
    std::vector<std::string> out;
    for (const TextRun& r : p.runs) out.push_back(describe(r));
    return out;
}

struct ParseCase {
    const char* name;
    std::string input;
    std::vector<std::string> runs;
    // Rows that leave this empty also check that the parser reported no links.
    std::vector<std::string> links = {};
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class RichTextParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParsing, produces_the_expected_runs_and_links) {
    const ParseCase& c = GetParam();
    const ParsedText p = parse_rich_text(c.input);
    EXPECT_EQ(describe(p), c.runs);
    EXPECT_EQ(p.links, c.links);
}

const std::string kUrl = "https://example.com/privacypolicy.html";

// In the doubled bold row the first closing tag leaves one bold open, so x and y share a run.
// Closing an inner colour or link brings the outer one back, which is why c returns to L0. #12345
// has five digits and is no colour, so both its tag and the matching close stay as text.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParsing,
    ::testing::Values(
        ParseCase{"plain_text_is_one_unstyled_run", "hello", {"hello|"}},
        ParseCase{"empty_text_has_no_runs", "", {}},
        ParseCase{"closing_tag_ends_the_style", "<b>bold</b> plain", {"bold|b", " plain|"}},
        ParseCase{"styles_nest", "<b>a<i>b<u>c</u></i>d</b>", {"a|b", "b|bi", "c|biu", "d|b"}},
        ParseCase{"doubled_bold_stays_bold_until_both_close", "<b><b>x</b>y</b>z", {"xy|b", "z|"}},
        ParseCase{"colours_stack_and_restore_the_outer_one",
                  "<color=red>r<color=#00FF0080>g</color>r</color>n",
                  {"r|#FF0000FF", "g|#00FF0080", "r|#FF0000FF", "n|"}},
        ParseCase{"quoted_colour_value", "<color=\"#2F80ED\">x</color>", {"x|#2F80EDFF"}},
        ParseCase{"tag_names_ignore_case", "<B>x</b><COLOR=Red>y</Color>", {"x|b", "y|#FF0000FF"}},
        ParseCase{"unknown_tags_stay_as_text", "<size=20>x</size><sprite>", {"<size=20>x</size><sprite>|"}},
        ParseCase{"closing_tag_with_nothing_open_stays_as_text", "a</b>c</link>", {"a</b>c</link>|"}},
        ParseCase{"bad_colour_keeps_the_tag_and_its_close_as_text", "<color=#12345>x</color>",
                  {"<color=#12345>x</color>|"}},
        ParseCase{"stray_angle_brackets_are_text", "a < b <b>c</b> > d <", {"a < b |", "c|b", " > d <|"}},
        ParseCase{"unterminated_tag_is_text", "x <b", {"x <b|"}},
        ParseCase{"line_break_tags_become_newlines", "a<br>b</br>c<br/>d", {"a\nb\nc\nd|"}},
        ParseCase{"link_ids_accept_any_quoting", "<link=\"a\">1</link><link='b'>2</link><link=c>3</link>",
                  {"1|L0", "2|L1", "3|L2"}, {"a", "b", "c"}},
        ParseCase{"inner_link_wins_and_outer_resumes", "<link=\"out\">a<link=\"in\">b</link>c</link>",
                  {"a|L0", "b|L1", "c|L0"}, {"out", "in"}},
        ParseCase{"link_id_keeps_equals_signs", "<link=\"https://h/p?a=b&c=d\">x</link>", {"x|L0"},
                  {"https://h/p?a=b&c=d"}},
        ParseCase{"non_ascii_tag_is_text", "<色>x", {"<色>x|"}},
        ParseCase{"japanese_consent_text",
                  "\"Jigsaw\"を使用する為には<link=\"" + kUrl +
                      "\"><color=#2F80ED><u>プライバシーポリシー</u></color></link>への同意が必要になります。",
                  {"\"Jigsaw\"を使用する為には|", "プライバシーポリシー|u#2F80EDFFL0",
                   "への同意が必要になります。|"},
                  {kUrl}},
        ParseCase{"english_consent_text",
                  "To use \"Jigsaw\" you must agree to our <link=\"" + kUrl +
                      "\"><color=#2F80ED><u>privacy policy</u></color></link>.",
                  {"To use \"Jigsaw\" you must agree to our |", "privacy policy|u#2F80EDFFL0", ".|"},
                  {kUrl}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(RichTextLinks, link_id_by_index_is_empty_when_out_of_range) {
    // The text has one link, so 1 is just past the end and -1 just below the start; both must give
    // an empty id.
    const ParsedText p = parse_rich_text("<link=\"x\">a</link>");
    EXPECT_EQ(p.link_id(0), "x");
    EXPECT_EQ(p.link_id(1), "");
    EXPECT_EQ(p.link_id(-1), "");
}

TEST(RichTextPlain, plain_text_drops_tags_and_keeps_literal_ones) {
    EXPECT_EQ(parse_rich_text("<b>a</b><x>b").plain_text(), U"a<x>b");
}

struct ColorCase {
    const char* text;
    std::optional<Color> expected;
};

TEST(TextColor, parses_hex_forms_and_names_and_rejects_the_rest) {
    // Short forms double each digit, so the 8 in #F008 becomes 0x88, and forms without alpha
    // digits get an alpha of 1. Five digits, a missing hash and an unknown name are refused.
    const std::vector<ColorCase> cases = {
        {"#2F80ED", Color{0x2F / 255.0f, 0x80 / 255.0f, 0xED / 255.0f, 1}},
        {"#2f80ed80", Color{0x2F / 255.0f, 0x80 / 255.0f, 0xED / 255.0f, 0x80 / 255.0f}},
        {"#F00", Color{1, 0, 0, 1}},
        {"#F008", Color{1, 0, 0, 0x88 / 255.0f}},
        {"red", Color{1, 0, 0, 1}},
        {"YELLOW", Color{1, 1, 0, 1}},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
        {"2F80ED", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"pink", std::nullopt},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parse_text_color(c.text);
        // Has to be an ASSERT: if only got held a value, the lines below would dereference an
        // empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(got->r, c.expected->r);
            EXPECT_FLOAT_EQ(got->g, c.expected->g);
            EXPECT_FLOAT_EQ(got->b, c.expected->b);
            EXPECT_FLOAT_EQ(got->a, c.expected->a);
        }
    }
}

TEST(Utf8, japanese_round_trips) {
    const std::string s = "次へ「プライバシー」🎨";
    // The emoji lies beyond U+FFFF, so the round trip covers four-byte sequences as well as
    // three-byte ones.
    const std::u32string d = utf8_decode(s);
    EXPECT_EQ(d, U"次へ「プライバシー」🎨");
    EXPECT_EQ(utf8_encode(d), s);
}

TEST(Utf8, each_malformed_byte_becomes_one_replacement_character) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // Replacements are counted per byte and not per broken sequence, so the surrogate ED A0 80
    // gives three. The byte that interrupts a sequence is kept: E3 followed by a gives one
    // replacement and then the a. Literals such as "\xE3" "a" are split because the hex escape
    // would otherwise take the a as another digit.
    const std::vector<Case> cases = {
        {"lone continuation", "a\x80z", U"a\uFFFDz"},
        {"truncated at end", "a\xE3\x81", U"a\uFFFD\uFFFD"},
        {"interrupted sequence", "\xE3" "a", U"\uFFFDa"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF" "b", U"\uFFFDb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_decode(c.bytes), c.expected);
    }
}

}  // namespace
