/*
 * Checks the drawn interface pieces and picture frames by measuring their pixels instead of
 * comparing them with stored images. A table of makers with one common signature lets the size and
 * background tests run over each listed piece, while separate tests probe the features that tell a
 * piece apart, such as arrow direction, colour or a hole. Frames get a parameterised test that
 * runs once per style, plus tests for medal colours, a zero border, bad sizes and enum values.
 * Coordinates are texture coordinates, with y running upwards.
 */
#include "content/art/ui_art.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "tests/content/art/art_test_util.hpp"

using namespace content::art;

namespace {

using Maker = std::function<std::shared_ptr<engine::Texture2D>(int, int)>;

// Pairs a maker with the label that failure messages print, since a loop over makers would
// otherwise not show which piece failed.
struct Named {
    const char* name;
    Maker make;
};

const std::vector<Named>& all_makers() {
    // The lambdas hide differing parameters, such as the button's colour, behind a plain (width,
    // height) call. The table is built on the first call and lives until the program ends, so the
    // returned reference stays valid. A piece added here is picked up by both tests that loop over
    // the table.
    static const std::vector<Named> makers = {
        {"button", [](int w, int h) { return make_button(w, h, {0.2f, 0.6f, 0.9f, 1}); }},
        {"left arrow", [](int w, int h) { return make_left_arrow(w, h); }},
        {"right arrow", [](int w, int h) { return make_right_arrow(w, h); }},
        {"home", [](int w, int h) { return make_home_icon(w, h); }},
        {"gear", [](int w, int h) { return make_gear_icon(w, h); }},
        {"close", [](int w, int h) { return make_close_icon(w, h); }},
        {"filled star", [](int w, int h) { return make_filled_star(w, h); }},
        {"empty star", [](int w, int h) { return make_empty_star(w, h); }},
        {"hand", [](int w, int h) { return make_tutorial_hand(w, h); }},
        {"panel", [](int w, int h) { return make_panel(w, h); }},
    };
    return makers;
}

// Opaque pixels in column x (texture coordinates).
int column_mass(const engine::Texture2D& t, int x) {
    // The cut at 128 counts an antialiased edge pixel only when it is more than half covered.
    int n = 0;
    for (int y = 0; y < t.height(); ++y) n += t.get_pixel32(x, y).a > 128;
    return n;
}

TEST(UiArt, EveryPieceHonoursTheRequestedSize) {
    for (const Named& m : all_makers()) {
        // Besides a square, this covers a wide shape, a tall one and the smallest possible size.
        for (const auto& [w, h] : {std::pair{64, 64}, std::pair{90, 40}, std::pair{33, 77}, std::pair{1, 1}}) {
            const auto t = m.make(w, h);
            EXPECT_EQ(t->width(), w) << m.name;
            EXPECT_EQ(t->height(), h) << m.name;
        }
    }
}

TEST(UiArt, EveryPieceHasATransparentBackgroundAndSolidContent) {
    for (const Named& m : all_makers()) {
        const auto t = m.make(96, 80);
        // Glyphs are centred in their box, so the corners are background; even the button and
        // the panel round their corners off.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{95, 0}, std::pair{0, 79}, std::pair{95, 79}}) {
            EXPECT_EQ(t->get_pixel32(x, y).a, 0) << m.name << " at " << x << "," << y;
        }
        // More than 768 of the 7680 pixels must be fully opaque, so a blank or merely faint
        // drawing fails.
        EXPECT_GT(art_test::count_alpha_at_least(*t, 255), 96 * 80 / 10) << m.name;
    }
}

TEST(UiArt, ArrowsPointTheirOwnWay) {
    // Near the tip an arrow is thin, near its base tall.
    const auto right = make_right_arrow(100, 100);
    const auto left = make_left_arrow(100, 100);
    // The left arrow is probed at the mirrored columns, x becoming 99 - x: 32 turns into 67 and 72
    // into 27.
    EXPECT_GT(column_mass(*right, 32), 2 * column_mass(*right, 72));
    EXPECT_GT(column_mass(*left, 67), 2 * column_mass(*left, 27));
}

TEST(UiArt, ButtonTakesItsColour) {
    // Averaging only pixels with alpha 255 keeps antialiased edges and the clear background out of
    // the mean. The requested channels lie 0.7 or more apart, so a margin of 0.3 leaves room for
    // shading.
    const auto red = art_test::mean_colour(*make_button(120, 48, {0.9f, 0.15f, 0.1f, 1}), 255);
    const auto green = art_test::mean_colour(*make_button(120, 48, {0.1f, 0.8f, 0.2f, 1}), 255);
    EXPECT_GT(red.r, red.g + 0.3);
    EXPECT_GT(green.g, green.r + 0.3);
}

TEST(UiArt, GearHasAHoleInTheMiddle) {
    const auto gear = make_gear_icon(100, 100);
    // Both probes share the centre column; the second lies 25 rows above the first.
    EXPECT_EQ(gear->get_pixel32(50, 50).a, 0);
    EXPECT_EQ(gear->get_pixel32(50, 75).a, 255);  // the ring around the hole
}

TEST(UiArt, FilledStarIsGoldAndEmptyStarIsGrey) {
    const auto gold = art_test::mean_colour(*make_filled_star(64, 64), 255);
    const auto grey = art_test::mean_colour(*make_empty_star(64, 64), 255);
    EXPECT_GT(gold.r - gold.b, 0.4);
    // Only red and blue are compared: they nearly match in a grey, while gold has far less blue.
    EXPECT_LT(std::abs(grey.r - grey.b), 0.1);
}

TEST(UiArt, HandIsWhiteWithADarkOutline) {
    const auto hand = make_tutorial_hand(120, 160);
    int white = 0, dark = 0;
    for (const engine::Color32& c : hand->pixels()) {
        if (c.a < 255) continue;
        // Opaque pixels between the two limits, such as blends of fill and outline, count as
        // neither. Blue has a slightly higher dark limit, so a bluish outline still counts.
        white += c.r > 240 && c.g > 240 && c.b > 240;
        dark += c.r < 70 && c.g < 70 && c.b < 80;
    }
    EXPECT_GT(white, 2000);
    EXPECT_GT(dark, 600);
}

TEST(UiArt, FingertipIsAtTheTopOfTheIndexFinger) {
    for (const auto& [w, h] : {std::pair{120, 160}, std::pair{200, 120}}) {
        const auto hand = make_tutorial_hand(w, h);
        const engine::Vector2 tip = tutorial_hand_fingertip(w, h);
        const int x = static_cast<int>(tip.x), y = static_cast<int>(tip.y);
        // The probe distance grows with the height: 160 gives 6, so the probes sit 6 rows below
        // the tip and 12 above it. The floor of 3 takes effect for heights under 75.
        const int step = std::max(3, h / 25);
        EXPECT_EQ(hand->get_pixel32(x, y - step).a, 255) << w << "x" << h;      // inside the finger
        EXPECT_EQ(hand->get_pixel32(x, y + 2 * step).a, 0) << w << "x" << h;  // above it
    }
}

TEST(UiArt, PanelIsPlainWhiteInside) {
    const auto panel = make_panel(200, 120);
    // Skips a margin of 12 pixels on each side, leaving room for the rounded corners and edge.
    for (int y = 12; y < 108; ++y) {
        for (int x = 12; x < 188; ++x) {
            ASSERT_EQ(panel->get_pixel32(x, y), (engine::Color32{255, 255, 255, 255})) << x << "," << y;
        }
    }
}

struct FrameCase {
    FrameStyle style;
    const char* name;
};

// GoogleTest finds this through the parameter's namespace and prints the style name instead of the
// raw bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, RingIsOpaqueAndThePictureAreaFullyTransparent) {
    constexpr int pw = 120, ph = 80, border = 16;
    const auto frame = make_frame(GetParam().style, pw, ph, border);
    ASSERT_EQ(frame->width(), pw + 2 * border);
    ASSERT_EQ(frame->height(), ph + 2 * border);
    for (int y = 0; y < frame->height(); ++y) {
        for (int x = 0; x < frame->width(); ++x) {
            // The picture area covers x 16 to 135 and y 16 to 95 of a 152 x 112 texture. Alpha
            // must switch between 255 and 0 exactly at that edge, with no soft pixels on either
            // side.
            const bool inside = x >= border && x < border + pw && y >= border && y < border + ph;
            ASSERT_EQ(frame->get_pixel32(x, y).a, inside ? 0 : 255) << GetParam().name << " at " << x << "," << y;
        }
    }
}

// The names become part of the test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(AllStyles, FrameTest,
                         ::testing::Values(FrameCase{FrameStyle::Gold, "gold"}, FrameCase{FrameStyle::Silver, "silver"},
                                           FrameCase{FrameStyle::Bronze, "bronze"}, FrameCase{FrameStyle::Empty, "empty"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Frames, MedalsReadAsGoldSilverAndBronze) {
    // The picture area is transparent, so the alpha limit of 255 restricts the mean to the ring.
    const auto gold = art_test::mean_colour(*make_frame(FrameStyle::Gold, 60, 60, 20), 255);
    const auto silver = art_test::mean_colour(*make_frame(FrameStyle::Silver, 60, 60, 20), 255);
    const auto bronze = art_test::mean_colour(*make_frame(FrameStyle::Bronze, 60, 60, 20), 255);
    EXPECT_GT(gold.r - gold.b, 0.35);           // warm yellow
    EXPECT_GT(gold.g, bronze.g + 0.1);          // yellower than bronze
    EXPECT_LT(std::abs(silver.r - silver.b), 0.08);  // neutral
    EXPECT_GT(bronze.r - bronze.b, 0.3);        // warm brown
    EXPECT_GT(silver.r + silver.g + silver.b, bronze.r + bronze.g + bronze.b);
}

TEST(Frames, ZeroBorderIsJustTheTransparentPicture) {
    const auto frame = make_frame(FrameStyle::Gold, 30, 20, 0);
    EXPECT_EQ(frame->width(), 30);
    EXPECT_EQ(frame->height(), 20);
    EXPECT_EQ(art_test::count_alpha_at_least(*frame, 1), 0);
}

TEST(Frames, BadSizesAreRejected) {
    EXPECT_THROW(make_frame(FrameStyle::Gold, 0, 10, 4), std::invalid_argument);
    EXPECT_THROW(make_frame(FrameStyle::Gold, 10, -2, 4), std::invalid_argument);
    // A negative border is refused, whereas zero is a valid one.
    EXPECT_THROW(make_frame(FrameStyle::Gold, 10, 10, -1), std::invalid_argument);
}

TEST(Frames, StyleValuesMatchTheMedalOrder) {
    // Pins the numeric values, so reordering the enum or inserting a style before the end fails
    // here.
    EXPECT_EQ(static_cast<int>(FrameStyle::Gold), 0);
    EXPECT_EQ(static_cast<int>(FrameStyle::Silver), 1);
    EXPECT_EQ(static_cast<int>(FrameStyle::Bronze), 2);
    EXPECT_EQ(static_cast<int>(FrameStyle::Empty), 3);
}

}  // namespace
