/*
 * Checks how drawing done through a cairo context arrives in an engine texture: flipped
 * vertically, with straight alpha, and clear where nothing was drawn. The tests draw through cr(),
 * convert with to_texture() and compare pixels; the last one checks the sizes the constructor
 * refuses.
 */
#include "content/art/cairo_canvas.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using content::art::CairoCanvas;

namespace {

TEST(CairoCanvas, TopOfTheDrawingBecomesTheLastTextureRow) {
    CairoCanvas canvas(4, 6);
    cairo_set_source_rgb(canvas.cr(), 1, 0, 0);
    cairo_rectangle(canvas.cr(), 0, 0, 4, 2);  // cairo's y runs down: this is the top
    cairo_fill(canvas.cr());
    const auto t = canvas.to_texture();
    ASSERT_EQ(t->width(), 4);
    ASSERT_EQ(t->height(), 6);
    for (int x = 0; x < 4; ++x) {
        // Cairo rows 0 and 1 of 6 must land in texture rows 5 and 4.
        EXPECT_EQ(t->get_pixel32(x, 5), (engine::Color32{255, 0, 0, 255}));
        EXPECT_EQ(t->get_pixel32(x, 4), (engine::Color32{255, 0, 0, 255}));
        EXPECT_EQ(t->get_pixel32(x, 0), (engine::Color32{0, 0, 0, 0}));
    }
}

TEST(CairoCanvas, TranslucentColourComesOutStraightNotPremultiplied) {
    CairoCanvas canvas(2, 2);
    cairo_set_operator(canvas.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(canvas.cr(), 1.0, 0.5, 0.0, 0.5);
    cairo_paint(canvas.cr());
    const engine::Color32 c = canvas.to_texture()->get_pixel32(0, 0);
    // Premultiplied storage holds about 128 red and 64 green here; dividing by alpha restores 255
    // and 128. The division magnifies rounding, hence the wider green tolerance.
    EXPECT_NEAR(c.a, 128, 1);
    EXPECT_NEAR(c.r, 255, 1);
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_EQ(c.b, 0);
}

TEST(CairoCanvas, FullyTransparentPixelsCarryNoColour) {
    CairoCanvas canvas(3, 3);
    const auto t = canvas.to_texture();
    for (const engine::Color32& c : t->pixels()) EXPECT_EQ(c, (engine::Color32{0, 0, 0, 0}));
}

TEST(CairoCanvas, RejectsSizesCairoCannotHold) {
    // 40000 exceeds cairo's image limit of 32767 pixels a side.
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 5}, std::pair{40000, 2}}) {
        EXPECT_THROW(CairoCanvas(w, h), std::invalid_argument) << w << "x" << h;
    }
}

}  // namespace
