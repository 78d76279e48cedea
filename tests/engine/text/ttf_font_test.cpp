/*
 * Checks text drawing with real font files, from finding a font to the pixels it yields. Marked-up
 * text goes through parse_rich_text, then layout_text, which takes its measurements from the font,
 * and then render, which gives a texture. The drawing tests need an installed font and skip
 * without one. Glyph shapes depend on that font, so they check bounds, or compare one font object
 * with another, instead of fixed pixels. The last tests cover how font files are found and
 * refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/backend/sdl/font_ttf.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/text_layout.hpp"

using namespace engine;

namespace {

// Mixes Latin, kanji and kana with a link, a colour and an underline nested in each other. The
// test below relies on the link's id and on the colour 2F80ED, so change them together.
const char* kJapanese =
    "\"Jigsaw Gallery\"を使用する為には<link=\"https://example.com/privacypolicy.html\"><color=#2F80ED><u>"
    "プライバシーポリシー</u></color></link>への同意が必要になります。ご確認をお願い致します。";

// Turns a FontError into null so that callers can skip; any other exception still fails the test.
std::unique_ptr<TtfFontMetrics> open_font_or_null() {
    try {
        return TtfFontMetrics::open_default();
    } catch (const FontError&) {
        return nullptr;
    }
}

TEST(TtfFont, japanese_text_lays_out_in_the_box_and_renders_ink_in_its_colours) {
    const auto font = open_font_or_null();
    if (!font) GTEST_SKIP() << "no Japanese-capable font installed";

    // Real metrics: kanji are full width, Latin is proportional.
    const float kanji = font->advance(U'次', 36, {});
    // At size 36 a full-width character advances by about 36, so 30 leaves some room for the font,
    // while a narrow i must stay under half of it.
    EXPECT_GT(kanji, 30.0f);
    EXPECT_LT(font->advance(U'i', 36, {}), kanji * 0.5f);
    EXPECT_GT(font->line_height(U'次', 36, {}), 36.0f);

    TextLayoutSettings s;
    s.font_size = 36;
    s.max_width = 600;
    s.alignment = TextAlignment::Center;
    const ParsedText text = parse_rich_text(kJapanese);
    const TextLayout layout = layout_text(text, *font, s);
    ASSERT_GE(layout.lines().size(), 3u);
    for (const TextLine& line : layout.lines()) EXPECT_LE(line.width, 600.0f);
    // Measuring the height alone must agree with the full layout, or a box sized from it would not
    // fit the text.
    EXPECT_FLOAT_EQ(preferred_height(text, *font, s), layout.height());
    // The preferred width is that of the unwrapped text, so it goes beyond the 600 that the lines
    // are held to.
    EXPECT_GT(preferred_width(text, *font, s), 600.0f);

    // The middle of the first link glyph is a hit on the policy address.
    const auto first_link = std::find_if(layout.glyphs().begin(), layout.glyphs().end(),
                                         [](const PlacedGlyph& g) { return g.style.link == 0; });
    ASSERT_NE(first_link, layout.glyphs().end());
    const Vector2 mid{first_link->box.x + first_link->box.width / 2, first_link->box.y + first_link->box.height / 2};
    // Goes the whole way of a click: point to link index, then index to the id in the markup.
    EXPECT_EQ(layout.link_id(layout.link_at(mid)), "https://example.com/privacypolicy.html");

    const Texture2D tex = font->render(layout, Color::black());
    // The texture is as wide as max_width, not as the ink, and its height is rounded up so that a
    // fraction of a row is not cut off.
    ASSERT_EQ(tex.width(), 600);
    ASSERT_EQ(tex.height(), static_cast<int>(std::ceil(layout.height())));
    std::size_t ink = 0, link_ink = 0;
    for (const Color32& p : tex.pixels()) {
        if (p.a == 0) continue;
        ++ink;
        if (p == Color32{0x2F, 0x80, 0xED, 255}) ++link_ink;  // solid underline in the link colour
    }
    // Loose lower bounds, because the exact counts vary with the installed font.
    EXPECT_GT(ink, 2000u);
    EXPECT_GT(link_ink, 50u);

    // The first line's ink lies in the top rows of the texture (row 0 is the bottom).
    const TextLine& top_line = layout.lines().front();
    std::size_t top_ink = 0;
    // Rows count from the bottom, so the first line fills the highest ones: with a height of 160
    // and a line of 52, y runs from 108 to 159.
    for (int y = tex.height() - static_cast<int>(top_line.height); y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x) top_ink += tex.get_pixel32(x, y).a != 0;
    EXPECT_GT(top_ink, 200u);

    if (const char* dir = std::getenv("JG_TEXT_DUMP")) {
        // Binary PAM for a person to look at; not part of the check.
        std::ofstream out(std::string(dir) + "/consent_ja.pam", std::ios::binary);
        out << "P7\nWIDTH " << tex.width() << "\nHEIGHT " << tex.height()
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        // PAM stores the top row first, while row 0 of the texture is the bottom one, so y counts
        // down.
        for (int y = tex.height() - 1; y >= 0; --y)
            for (int x = 0; x < tex.width(); ++x) {
                const Color32 c = tex.get_pixel32(x, y);
                // Four bytes a pixel in the order red, green, blue, alpha, as DEPTH and TUPLTYPE
                // in the header announce.
                out.put(static_cast<char>(c.r)).put(static_cast<char>(c.g)).put(static_cast<char>(c.b)).put(static_cast<char>(c.a));
            }
    }
}

TEST(TtfFont, bold_and_italic_runs_get_their_own_faces) {
    const auto font = open_font_or_null();
    if (!font) GTEST_SKIP() << "no Japanese-capable font installed";
    const float regular = font->advance(U'W', 40, {});
    const float bold = font->advance(U'W', 40, {true, false});
    EXPECT_GT(regular, 0.0f);
    // Equal widths are allowed; bold just must not come out narrower.
    EXPECT_GE(bold, regular);
    const TextLayout layout = layout_text(parse_rich_text("<b>Bold</b> <i>italic</i>"), *font, TextLayoutSettings{});
    const Texture2D tex = font->render(layout, Color::white());
    // One fully opaque pixel is enough to show that the styled runs were drawn.
    EXPECT_TRUE(std::any_of(tex.pixels().begin(), tex.pixels().end(), [](Color32 p) { return p.a == 255; }));
}

// Sizes and styles are switched on one open font per file; a label measured or drawn after
// another size or style must come out as it does on a fresh font.
TEST(TtfFont, one_font_per_file_serves_every_size_and_style_as_a_fresh_one_would) {
    const auto fresh = open_font_or_null();
    const auto shared = open_font_or_null();
    if (!fresh || !shared) GTEST_SKIP() << "no Japanese-capable font installed";
    struct Label {
        const char* text;
        float size;
    };
    // Neighbours differ in size, and bold, italic and plain runs alternate, so a setting left over
    // from the label before would change the next one.
    const Label labels[] = {{"<b>Stage</b> 12", 20}, {"<i>次</i>のステージ", 48}, {"Play", 20}, {"<b>あ</b>i", 73}};
    // Returns the width and the pixels, so that both measuring and drawing are compared.
    auto draw = [](const TtfFontMetrics& font, const Label& l) {
        TextLayoutSettings s;
        s.font_size = l.size;
        const TextLayout layout = layout_text(parse_rich_text(l.text), font, s);
        return std::pair{layout.width(), font.render(layout, Color::white()).pixels()};
    };
    // The shared font sees every label in turn, twice over; each answer must match what a
    // font that only ever saw that label gives.
    std::vector<std::pair<float, std::vector<Color32>>> expected;
    for (const Label& l : labels) {
        const auto single = open_font_or_null();
        expected.push_back(draw(*single, l));
    }
    // In the second round the first label, at size 20, follows the one at 73, an order that the
    // first round does not have.
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(labels); ++i) {
            const auto got = draw(*shared, labels[i]);
            EXPECT_FLOAT_EQ(got.first, expected[i].first) << labels[i].text << " round " << round;
            // EXPECT_EQ would print both pixel lists on a failure; this names just the label and
            // the round.
            EXPECT_TRUE(got.second == expected[i].second) << labels[i].text << " round " << round;
            // And at its own size: a line is a little taller than the size asked for.
            const float line = shared->line_height(U'a', labels[i].size, {});
            EXPECT_FLOAT_EQ(line, fresh->line_height(U'a', labels[i].size, {}));
            EXPECT_GT(line, labels[i].size) << labels[i].text;
            EXPECT_LT(line, 2 * labels[i].size) << labels[i].text;
        }
    // One face for the regular file and one more if there is a bold file. The sizes used and the
    // italic style must not open others.
    EXPECT_EQ(shared->faces_open(), shared->files().bold.empty() ? 1u : 2u);
}

TEST(TtfFontFiles, a_missing_font_is_a_clear_error_naming_the_paths_tried) {
    try {
        find_cjk_font({"/nonexistent/a.ttc", "/nonexistent/b.ttf"});
        // Reached if no exception came, since the search would then have accepted paths that do
        // not exist.
        FAIL() << "expected FontError";
    } catch (const FontError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("/nonexistent/a.ttc"), std::string::npos);
        EXPECT_NE(msg.find("/nonexistent/b.ttf"), std::string::npos);
        // The message also has to name the package that would supply a font.
        EXPECT_NE(msg.find("fonts-noto-cjk"), std::string::npos);
    }
}

TEST(TtfFontFiles, a_file_that_is_no_font_is_refused) {
    // The process id keeps test runs that go on at the same time from sharing one file.
    const std::filesystem::path junk =
        std::filesystem::temp_directory_path() / ("jg_not_a_font_" + std::to_string(::getpid()) + ".ttf");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the font code opens it.
    std::ofstream(junk) << "this is not a font";
    EXPECT_THROW(TtfFontMetrics(FontFiles{junk.string(), {}}), FontError);
    EXPECT_THROW(TtfFontMetrics(FontFiles{"/nonexistent/font.ttf", {}}), FontError);
    std::filesystem::remove(junk);
}

TEST(TtfFontFiles, finds_the_first_installed_candidate_and_its_bold_sibling) {
    const std::string noto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(noto)) GTEST_SKIP() << "fonts-noto-cjk not installed";
    // The first path does not exist, so the search has to go on to the second.
    const FontFiles f = find_cjk_font({"/nonexistent/a.ttc", noto});
    EXPECT_EQ(f.regular, noto);
    // The bold file was not passed in; it is found from the regular one, in the same folder with
    // Bold in place of Regular.
    EXPECT_EQ(f.bold, "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
}

}  // namespace
