#pragma once
// The drawing functions behind make_painting. Each draws in the unit square (y down) and
// takes every random choice from the generator it is given.
#include <cairo.h>

#include "content/art/art_kit.hpp"

namespace content::art::detail {

using PaintFn = void (*)(cairo_t*, kit::Rng&);

void paint_spring_meadow(cairo_t*, kit::Rng&);
void paint_harbour_at_dusk(cairo_t*, kit::Rng&);
void paint_still_life(cairo_t*, kit::Rng&);
void paint_city_lights(cairo_t*, kit::Rng&);
void paint_geometric(cairo_t*, kit::Rng&);
void paint_midnight_stars(cairo_t*, kit::Rng&);
void paint_tulip_garden(cairo_t*, kit::Rng&);
void paint_alpine_lake(cairo_t*, kit::Rng&);
void paint_autumn_forest(cairo_t*, kit::Rng&);
void paint_desert_dunes(cairo_t*, kit::Rng&);
void paint_tropical_beach(cairo_t*, kit::Rng&);
void paint_lavender_fields(cairo_t*, kit::Rng&);
void paint_winter_village(cairo_t*, kit::Rng&);
void paint_koi_pond(cairo_t*, kit::Rng&);
void paint_balloon_festival(cairo_t*, kit::Rng&);
void paint_rose_window(cairo_t*, kit::Rng&);
void paint_coral_reef(cairo_t*, kit::Rng&);
void paint_northern_lights(cairo_t*, kit::Rng&);
void paint_canal_houses(cairo_t*, kit::Rng&);
void paint_cherry_blossom(cairo_t*, kit::Rng&);

}  // namespace content::art::detail
