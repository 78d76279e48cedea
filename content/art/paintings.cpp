/*
 * Turns a painting id into a finished texture. A table pairs painting functions with their
 * finishing strengths, and the id minus one indexes both that table and the titles. The chosen
 * function draws in unit-square coordinates with a generator seeded from the id alone, so repeated
 * calls draw the same random numbers. Grain and vignette follow in pixel coordinates, after the
 * saved cairo state is restored, and only then are the pixels copied out.
 */
#include "content/art/paintings.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "content/art/cairo_canvas.hpp"
#include "content/art/paintings_internal.hpp"

namespace content::art {

const std::array<std::string_view, kPaintingCount> kPaintingTitles = {
    "Spring Meadow",    "Harbour at Dusk", "Still Life with Fruit", "City Lights",     "Circles and Squares",
    "Midnight Stars",   "Tulip Garden",    "Alpine Lake",           "Autumn Forest",   "Desert Dunes",
    "Tropical Beach",   "Lavender Fields", "Winter Village",        "Koi Pond",        "Balloon Festival",
    "Rose Window",      "Coral Reef",      "Northern Lights",       "Canal Houses",    "Cherry Blossom River",
};

namespace {

struct Entry {
    detail::PaintFn paint;
    double grain;     // canvas texture strength
    double vignette;  // corner darkening
};

// Row order is the painting id and must match kPaintingTitles. Too few rows would still compile
// and leave value-initialised entries at the end.
constexpr std::array<Entry, kPaintingCount> kEntries = {{
    {detail::paint_spring_meadow, 0.05, 0.22},   {detail::paint_harbour_at_dusk, 0.05, 0.3},
    {detail::paint_still_life, 0.06, 0.35},      {detail::paint_city_lights, 0.04, 0.25},
    {detail::paint_geometric, 0.07, 0.12},       {detail::paint_midnight_stars, 0.03, 0.25},
    {detail::paint_tulip_garden, 0.05, 0.2},     {detail::paint_alpine_lake, 0.05, 0.22},
    {detail::paint_autumn_forest, 0.06, 0.3},    {detail::paint_desert_dunes, 0.05, 0.2},
    {detail::paint_tropical_beach, 0.05, 0.18},  {detail::paint_lavender_fields, 0.05, 0.22},
    {detail::paint_winter_village, 0.04, 0.25},  {detail::paint_koi_pond, 0.05, 0.3},
    {detail::paint_balloon_festival, 0.05, 0.18}, {detail::paint_rose_window, 0.06, 0.3},
    {detail::paint_coral_reef, 0.05, 0.28},      {detail::paint_northern_lights, 0.03, 0.25},
    {detail::paint_canal_houses, 0.05, 0.2},     {detail::paint_cherry_blossom, 0.05, 0.18},
}};

}  // namespace

std::string_view painting_title(int paint_id) {
    if (paint_id < 1 || paint_id > kPaintingCount) return {};
    return kPaintingTitles[static_cast<std::size_t>(paint_id - 1)];
}

std::shared_ptr<engine::Texture2D> make_painting(int paint_id, int width, int height) {
    if (paint_id < 1 || paint_id > kPaintingCount) {
        throw std::out_of_range("no painting with id " + std::to_string(paint_id));
    }
    // Built after the id check, so an unknown id throws before a surface is allocated. A bad size
    // throws from here.
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    const Entry& entry = kEntries[static_cast<std::size_t>(paint_id - 1)];

    // An opaque base first, so nothing a composition leaves uncovered can show through.
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);

    // Cover: the unit square spans the longer side and is centred on the shorter one.
    const double side = std::max(width, height);
    cairo_save(cr);
    // For 300 x 200, side is 300 and the shift is (0, -50), so unit y from about 0.17 to 0.83
    // stays visible.
    cairo_translate(cr, (width - side) / 2.0, (height - side) / 2.0);
    cairo_scale(cr, side, side);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Half a pixel of curve error is invisible under the grain and makes the many small
    // shapes markedly cheaper to fill.
    cairo_set_tolerance(cr, 0.5);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    // The unsigned product wraps modulo 2^64, which is well defined and gives widely spaced seeds
    // for neighbouring ids.
    const auto seed = static_cast<std::uint64_t>(paint_id) * 0x9E3779B97F4A7C15ull + 0x5EED;
    kit::Rng rng(seed);
    entry.paint(cr, rng);
    cairo_restore(cr);

    // A separate seed keeps the grain independent of how many numbers the painting consumed.
    kit::canvas_grain(cr, seed ^ 0xC0A7u, entry.grain);
    kit::vignette(cr, entry.vignette);

    auto texture = canvas.to_texture();
    texture->set_name("painting_" + std::to_string(paint_id));
    return texture;
}

}  // namespace content::art
