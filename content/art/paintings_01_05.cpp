// Paintings 1-5: meadow, harbour, still life, city at night, geometric composition.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/art/paintings_internal.hpp"

namespace content::art::detail {

using namespace kit;

// 1. Rolling green hills under a spring sky, a big tree, a path and a field of flowers.
void paint_spring_meadow(cairo_t* cr, Rng& rng) {
    // Coordinates are fractions of the unit square with y growing downward, since the caller has
    // already scaled the context. Layers go from back to front and later fills hide earlier ones,
    // so the order of the blocks matters. The numbers from rng are consumed in sequence: adding,
    // removing or moving one draw changes the random details that come after it in this painting.
    linear(cr, 0, 0, 0, 0.62, {{0, hex(0x4f9fdc)}, {0.6, hex(0xa6d6f2)}, {1, hex(0xf3f8e6)}});
    cairo_paint(cr);
    glow(cr, 0.78, 0.17, 0.3, {{0, hex(0xfff6d0), 0.9}, {0.3, hex(0xfff0b0), 0.35}, {1, hex(0xfff0b0), 0}});
    circle(cr, 0.78, 0.17, 0.055);
    set(cr, hex(0xfffbe8));
    cairo_fill(cr);

    cloud(cr, rng, 0.2, 0.15, 0.3, kWhite, hex(0xcfdff0));
    cloud(cr, rng, 0.52, 0.08, 0.2, kWhite, hex(0xd8e6f3));
    cloud(cr, rng, 0.98, 0.3, 0.24, kWhite, hex(0xd3e2f0));
    cloud(cr, rng, 0.45, 0.32, 0.14, kWhite, hex(0xdde9f4), 0.9);

    ridge(cr, rng, 0.5, 0.07, 5);
    linear(cr, 0, 0.45, 0, 0.6, {{0, hex(0xa8c9a6)}, {1, hex(0x86b585)}});
    cairo_fill(cr);

    // A farm on the far hill.
    for (int i = 0; i < 3; ++i) {
        // Houses stand at x = 0.6, 0.645 and 0.69, and the middle one sits 0.006 lower. With a
        // width of 0.035 they are 0.01 apart, and the roofs below overhang by 0.004 on both sides,
        // which still leaves a 0.002 gap between neighbours.
        const double x = 0.6 + i * 0.045, b = 0.535 + (i % 2) * 0.006, w = 0.035, hgt = 0.025;
        set(cr, hex(0xf4efe4));
        fill_rect(cr, x, b - hgt, w, hgt);
        const Pt roof[] = {{x - 0.004, b - hgt}, {x + w / 2, b - hgt - 0.02}, {x + w + 0.004, b - hgt}};
        polygon(cr, roof);
        set(cr, i == 1 ? hex(0x8a4b3a) : hex(0xc4493a));
        cairo_fill(cr);
    }
    // The row ends at x = 0.49, short of the first house at 0.6, so the trees do not cover the
    // farm painted just before.
    for (int i = 0; i < 5; ++i) round_tree(cr, rng, 0.05 + i * 0.11, 0.55, 0.07, hex(0x5b4632), hex(0x3f6e3a), hex(0x568c45), hex(0x76a85a));

    ridge(cr, rng, 0.6, 0.07, 4);
    linear(cr, 0, 0.52, 0, 0.72, {{0, hex(0x86bd5e)}, {1, hex(0x5f9a3f)}});
    cairo_fill(cr);
    // Hedgerows across the middle hill.
    for (int i = 0; i < 3; ++i) {
        const double y = 0.6 + i * 0.035;
        // The box is only 0.008 high, which turns scattered dabs into a hedge line. The three
        // lines lie at y = 0.6, 0.635 and 0.67, and the front hill painted next goes over them
        // where it reaches that high.
        Dabs d{90, -0.02, y - 0.004, 1.02, y + 0.004, 0.005, 0.011};
        const Rgb hedge[] = {hex(0x3e7a33), hex(0x4f8c3c), hex(0x2f6428)};
        dabs(cr, rng, d, hedge);
    }

    ridge(cr, rng, 0.73, 0.06, 3);
    linear(cr, 0, 0.66, 0, 1, {{0, hex(0x6aad45)}, {1, hex(0x3f7f2a)}});
    cairo_fill(cr);

    // The winding path, drawn before the grass so the verge overlaps it.
    auto path_x = [](double y) { return 0.55 + 0.1 * std::sin((y - 0.7) * 9) - (y - 0.7) * 0.2; };
    // Half the path's width at height y. It grows from 0.01 at 0.68 to about 0.11 at the bottom
    // edge, which gives the perspective. It turns negative above roughly y = 0.65, so callers have
    // to stay below that height.
    auto path_w = [](double y) { return 0.01 + (y - 0.68) * 0.32; };
    cairo_move_to(cr, path_x(0.68) - path_w(0.68), 0.68);
    // Down the left edge, then back up the right edge, so closing the path gives one simple
    // outline. The two loops do not land on exactly the same y values near 1.05, but that lies
    // below the visible square, where the difference cannot be seen.
    for (double y = 0.68; y <= 1.05; y += 0.02) cairo_line_to(cr, path_x(y) - path_w(y), y);
    for (double y = 1.05; y >= 0.68; y -= 0.02) cairo_line_to(cr, path_x(y) + path_w(y), y);
    cairo_close_path(cr);
    linear(cr, 0, 0.68, 0, 1, {{0, hex(0xd9c997)}, {1, hex(0xc2a66e)}});
    cairo_fill(cr);
    // True for points outside the path. The factor 0.95 lets plants reach slightly over the
    // border, so the path has no hard, bare edge. At y = 1.0 the half width is about 0.112, and
    // plants may start about 0.107 from the centre line.
    auto off_path = [&](double x, double y) { return std::abs(x - path_x(y)) > path_w(y) * 0.95; };

    // The tree's shadow. It goes under the trunk and under the grass, so the tree stands on it and
    // the tufts break up its outline.
    ellipse(cr, 0.24, 0.765, 0.14, 0.02);
    set(cr, hex(0x2a5a1c), 0.5);
    cairo_fill(cr);
    round_tree(cr, rng, 0.2, 0.76, 0.5, hex(0x5a3e28), hex(0x2f5d27), hex(0x46823a), hex(0x6fa64e));

    const Rgb grass[] = {hex(0x4f9436), hex(0x3c7d2b), hex(0x6bb04a), hex(0x2f6a22)};
    dabs(cr, rng, {900, -0.02, 0.72, 1.02, 1.02, 0.002, 0.012, 0.8}, grass, off_path);
    const Rgb flowers[] = {hex(0xe8433a), hex(0xf7d23e), hex(0xfafafa), hex(0xa66ad8), hex(0xf58fb5)};
    dabs(cr, rng, {420, -0.02, 0.74, 1.02, 1.02, 0.002, 0.011, 0.85}, flowers, off_path);
    // A few big flowers up front.
    for (int i = 0; i < 26; ++i) {
        const double x = rng.range(0.0, 1.0), y = rng.range(0.88, 1.0), r = rng.range(0.012, 0.02);
        // The three draws above have already been used when a flower is dropped, but the colour
        // draw below has not. A change to the path's shape therefore shifts the random numbers of
        // the flowers that follow, and fewer than 26 may appear.
        if (!off_path(x, y)) continue;
        // The upper bound must be exclusive: flowers has five entries, so 5 would be past the end.
        const Rgb c = flowers[rng.int_range(0, 5)];
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * kPi / 5;
            // Petals of radius 0.6r sit 72 degrees apart on a ring of 0.8r, so neighbours overlap.
            // They leave a small hole of about 0.27r in the middle, which the 0.4r centre covers.
            circle(cr, x + r * 0.8 * std::cos(a), y + r * 0.8 * std::sin(a), r * 0.6);
        }
        set(cr, c);
        cairo_fill(cr);
        circle(cr, x, y, r * 0.4);
        set(cr, hex(0xf2a81d));
        cairo_fill(cr);
    }
}

// 2. A harbour at sunset: lighthouse on the headland, sailboats, the sun's road on the water.
void paint_harbour_at_dusk(cairo_t* cr, Rng& rng) {
    constexpr double kHorizon = 0.56;
    linear(cr, 0, 0, 0, kHorizon,
           {{0, hex(0x2b1d4f)}, {0.35, hex(0x6b2f6b)}, {0.62, hex(0xd9546b)}, {0.84, hex(0xf7934c)},
            {1, hex(0xfdd37a)}});
    cairo_paint(cr);
    glow(cr, 0.5, kHorizon, 0.38, {{0, hex(0xffe3a0), 0.8}, {0.4, hex(0xffb070), 0.3}, {1, hex(0xff9060), 0}});
    // A full disc centred on the horizon. The water rectangle painted later covers its lower half,
    // which makes the sun look half set.
    circle(cr, 0.5, kHorizon, 0.085);
    set(cr, hex(0xffedb5));
    cairo_fill(cr);
    // Long thin clouds lit from below.
    for (int i = 0; i < 11; ++i) {
        const double y = rng.range(0.12, 0.47), x = rng.range(0.0, 1.0);
        // Height in the sky as a fraction, from about 0.21 for the highest cloud to about 0.84 for
        // the lowest. It drives the colour mix, so a cloud's tint depends on how near it is to the
        // sun.
        const double t = y / kHorizon;
        ellipse(cr, x, y, rng.range(0.08, 0.22), rng.range(0.006, 0.014));
        set(cr, mix(hex(0x7a3470), hex(0xffb37a), t), 0.75);
        cairo_fill(cr);
    }
    // Far shore on the right.
    const Pt shore[] = {{0.55, kHorizon}, {0.62, kHorizon - 0.012}, {0.7, kHorizon - 0.02}, {0.8, kHorizon - 0.015},
                        {0.88, kHorizon - 0.03}, {1.05, kHorizon - 0.022}};
    peaks(cr, shore, kHorizon);
    set(cr, hex(0x4a2a50));
    cairo_fill(cr);

    linear(cr, 0, kHorizon, 0, 1, {{0, hex(0x7a3a66)}, {0.3, hex(0x3f2654)}, {1, hex(0x17142e)}});
    // Starts exactly at the horizon and has to come after the sun and shore but before the
    // reflections, which lie on top of it.
    fill_rect(cr, -0.05, kHorizon, 1.1, 0.5);
    // The sun's road, widening toward the viewer.
    for (int i = 0; i < 46; ++i) {
        const double t = i / 45.0;
        // The exponent 1.4 packs the strips closely near the horizon and spreads them toward the
        // viewer. The last strip, at t = 1, lands at y = 1.004, just past the bottom edge, so the
        // road runs out of the picture without a gap.
        const double y = kHorizon + 0.004 + std::pow(t, 1.4) * 0.44;
        const double w = 0.015 + 0.12 * t * rng.range(0.5, 1.2);
        const double x = 0.5 + rng.range(-0.02, 0.02) * (1 + 3 * t);
        rounded_rect(cr, x - w / 2, y, w, 0.003 + 0.006 * t, 0.003);
        set(cr, mix(hex(0xffe0a0), hex(0xf08a5a), t), 0.85 - 0.4 * t);
        cairo_fill(cr);
    }
    // Wave glints across the water.
    for (int i = 0; i < 170; ++i) {
        const double t = rng.uniform();
        // Squaring t puts more glints near the horizon, where they are also shorter. For t = 0.5
        // the glint lies at y = 0.68 with length 0.035.
        const double y = kHorizon + 0.01 + t * t * 0.44;
        const double len = 0.01 + 0.05 * t;
        const double x = rng.range(-0.02, 1.0);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
    }
    cairo_set_line_width(cr, 0.0025);
    set(cr, hex(0xe9838a), 0.45);
    // All 170 lines are one path and one stroke. Crossing or touching glints therefore do not
    // build up extra opacity, as separate translucent strokes would.
    cairo_stroke(cr);

    // Headland with the lighthouse.
    const Pt head[] = {{-0.05, 0.44}, {0.05, 0.45}, {0.12, 0.46}, {0.2, 0.47}, {0.26, 0.52},
                       {0.31, 0.58}, {0.34, 0.64}, {0.3, 0.7}, {0.2, 0.74}};
    // The lighthouse foot at y = 0.467 and x = 0.17 lies on this outline, between the points at
    // 0.46 and 0.47. Moving the headland means moving the tower's base too.
    peaks(cr, head, 0.76);
    linear(cr, 0, 0.44, 0.3, 0.7, {{0, hex(0x3a2040)}, {1, hex(0x1b1024)}});
    cairo_fill(cr);
    ellipse(cr, 0.1, 0.76, 0.25, 0.03);
    set(cr, hex(0x1b1024));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        ellipse(cr, rng.range(0.2, 0.4), rng.range(0.66, 0.76), rng.range(0.015, 0.035), rng.range(0.008, 0.015));
    }
    set(cr, hex(0x24152c));
    cairo_fill(cr);
    {
        const double bx = 0.17, base = 0.467, top = 0.29;
        // Beam first so the tower sits on top of it.
        cairo_move_to(cr, bx, top - 0.012);
        cairo_line_to(cr, 0.75, top - 0.09);
        cairo_line_to(cr, 0.75, top + 0.03);
        cairo_close_path(cr);
        // Runs from the lamp to the beam's far edge at x = 0.75 and reaches zero opacity there, so
        // the triangle has no visible end.
        linear(cr, bx, 0, 0.75, 0, {{0, hex(0xfff2b0), 0.45}, {1, hex(0xfff2b0), 0}});
        cairo_fill(cr);
        const Pt tower[] = {{bx - 0.022, base}, {bx - 0.014, top}, {bx + 0.014, top}, {bx + 0.022, base}};
        polygon(cr, tower);
        cairo_save(cr);
        // Preserving keeps the tower outline as the current path, so the next fill can use it. The
        // clip also stays active until the restore and confines the shading to the tower. Without
        // the save around it, the boats and pier would be clipped away, because cairo can only
        // narrow a clip.
        cairo_clip_preserve(cr);
        set(cr, hex(0xf1e6dc));
        cairo_fill(cr);
        for (int b = 0; b < 4; ++b) fill_rect(cr, bx - 0.05, top + 0.012 + b * 0.044, 0.1, 0.022);
        set(cr, hex(0xc43a3a));
        cairo_fill(cr);
        // Transparent up to 60 percent of the width, then darkening to 0.45 at the right edge,
        // which makes the flat tower look round. The paint call has no path of its own and relies
        // on the clip.
        linear(cr, bx - 0.022, 0, bx + 0.022, 0, {{0, kWhite, 0}, {0.6, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.45}});
        cairo_paint(cr);
        cairo_restore(cr);
        set(cr, hex(0x2a1a22));
        fill_rect(cr, bx - 0.02, top - 0.004, 0.04, 0.006);
        fill_rect(cr, bx - 0.013, top - 0.03, 0.026, 0.004);
        const Pt cap[] = {{bx - 0.016, top - 0.03}, {bx, top - 0.05}, {bx + 0.016, top - 0.03}};
        polygon(cr, cap);
        cairo_fill(cr);
        glow(cr, bx, top - 0.016, 0.05, {{0, hex(0xfff6c8), 1}, {0.25, hex(0xffe080), 0.7}, {1, hex(0xffe080), 0}});
        set(cr, hex(0xfff4c0));
        fill_rect(cr, bx - 0.01, top - 0.026, 0.02, 0.02);
    }

    // Sailboats, small to large.
    struct Boat {
        double x, y, s;
    };
    const Boat boats[] = {{0.72, 0.62, 0.05}, {0.88, 0.59, 0.03}, {0.56, 0.8, 0.1}};
    // Everything on a boat is a multiple of s, measured from the waterline at (x, y), so one set
    // of proportions serves all sizes. For s = 0.1 at y = 0.8 the mast top is at 0.67.
    for (const Boat& b : boats) {
        const double s = b.s;
        const Pt hull[] = {{b.x - s * 0.6, b.y - s * 0.12}, {b.x + s * 0.65, b.y - s * 0.12}, {b.x + s * 0.45, b.y},
                           {b.x - s * 0.45, b.y}};
        polygon(cr, hull);
        set(cr, hex(0x1f1228));
        cairo_fill(cr);
        const Pt main_sail[] = {{b.x, b.y - s * 1.25}, {b.x + s * 0.55, b.y - s * 0.18}, {b.x, b.y - s * 0.18}};
        polygon(cr, main_sail);
        linear(cr, b.x, 0, b.x + s * 0.55, 0, {{0, hex(0xfbe3c0)}, {1, hex(0xf0a880)}});
        cairo_fill(cr);
        const Pt jib[] = {{b.x - s * 0.03, b.y - s * 1.05}, {b.x - s * 0.03, b.y - s * 0.2}, {b.x - s * 0.5, b.y - s * 0.2}};
        polygon(cr, jib);
        set(cr, hex(0xe58a6a));
        cairo_fill(cr);
        cairo_move_to(cr, b.x, b.y - s * 1.3);
        cairo_line_to(cr, b.x, b.y - s * 0.12);
        cairo_set_line_width(cr, s * 0.04);
        set(cr, hex(0x1f1228));
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
            // Four reflection lines shrink from s to 0.4s as they move down from 0.06s to 0.33s
            // below the waterline. For s = 0.1 that is widths 0.1 to 0.04 between y = 0.806 and
            // 0.833.
            const double w = s * (1.0 - k * 0.2);
            cairo_move_to(cr, b.x - w / 2 + rng.range(-0.01, 0.01) * s, b.y + s * (0.06 + k * 0.09));
            cairo_rel_line_to(cr, w, 0);
        }
        cairo_set_line_width(cr, s * 0.045);
        set(cr, hex(0x1f1228), 0.45);
        cairo_stroke(cr);
    }
    // Pier on the right.
    set(cr, hex(0x21142a));
    fill_rect(cr, 0.78, 0.78, 0.3, 0.025);
    // Post positions step by 0.055 from 0.8, so the fifth starts at 1.02, outside the square. The
    // pier deck runs off the right edge in the same way.
    for (int i = 0; i < 5; ++i) fill_rect(cr, 0.8 + i * 0.055, 0.78, 0.012, 0.2);
    for (int i = 0; i < 5; ++i) fill_rect(cr, 0.795 + i * 0.055, 0.985, 0.022, 0.01);
    // Gulls.
    for (int i = 0; i < 7; ++i) {
        const double x = rng.range(0.3, 0.9), y = rng.range(0.16, 0.36), s = rng.range(0.008, 0.016);
        cairo_move_to(cr, x - s, y - s * 0.3);
        // Two mirrored curves meet at (x, y), with the wing tips 0.3s higher and the bend of the
        // wings above that. The seven birds share one stroke.
        cairo_curve_to(cr, x - s * 0.5, y - s * 0.7, x - s * 0.2, y - s * 0.4, x, y);
        cairo_curve_to(cr, x + s * 0.2, y - s * 0.4, x + s * 0.5, y - s * 0.7, x + s, y - s * 0.3);
    }
    cairo_set_line_width(cr, 0.003);
    set(cr, hex(0x2a1630));
    cairo_stroke(cr);
}

// 3. Fruit in a bowl, a vase of flowers and a lemon on a wooden table before a green wall.
void paint_still_life(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 1, 0.6, {{0, hex(0x3f5e4c)}, {1, hex(0x1d2f27)}});
    cairo_paint(cr);
    glow(cr, 0.25, 0.2, 0.6, {{0, hex(0x7c9a72), 0.55}, {1, hex(0x7c9a72), 0}});
    // Wine-red curtain on the right, its folds as soft light and dark strokes.
    cairo_move_to(cr, 0.66, -0.02);
    cairo_line_to(cr, 1.05, -0.02);
    // The right side lies outside the square and the lower edge reaches 0.66. The table, painted
    // later from y = 0.64, overlaps that edge, so the curtain seems to fall behind it.
    cairo_line_to(cr, 1.05, 0.66);
    cairo_line_to(cr, 0.655, 0.66);
    cairo_curve_to(cr, 0.65, 0.5, 0.67, 0.3, 0.66, -0.02);
    cairo_close_path(cr);
    set(cr, hex(0x7a2232));
    cairo_fill(cr);
    // Each fold: a shadow band and a lit band, filled (wide strokes of curves cost far more).
    auto fold = [&](double x, double w, double sway) {
        // Traces the band only; the caller chooses the colour and fills. The way back up uses the
        // same control points in reverse order, shifted by w, so the band keeps the same width
        // along its length. The sway moves only the control points at y = 0.5, bending the middle
        // while both ends stay put.
        cairo_move_to(cr, x, -0.02);
        cairo_curve_to(cr, x + 0.01, 0.3, x - 0.012 + sway, 0.5, x + 0.004, 0.66);
        cairo_line_to(cr, x + 0.004 + w, 0.66);
        cairo_curve_to(cr, x - 0.012 + sway + w, 0.5, x + 0.01 + w, 0.3, x + w, -0.02);
        cairo_close_path(cr);
    };
    for (int i = 0; i < 7; ++i) {
        const double x = 0.672 + i * 0.052, sway = 0.02 * (i % 2);
        // Relative to x, the shadow covers 0.016 to 0.042, the lit band -0.012 to 0.012 and the
        // highlight -0.004 to 0.004. The highlight lies inside the lit band, so it has to be
        // filled last.
        fold(x + 0.016, 0.026, sway);
        set(cr, hex(0x4a0e1a), 0.5);
        cairo_fill(cr);
        fold(x - 0.012, 0.024, sway);
        set(cr, hex(0xb5505f), 0.6);
        cairo_fill(cr);
        fold(x - 0.004, 0.008, sway);
        set(cr, hex(0xd8788a), 0.55);
        cairo_fill(cr);
    }
    set(cr, hex(0x3a0a14), 0.6);
    // A dark strip from 0.63 to 0.66. The table hides all but its top 0.01, which remains as a
    // shadow where the curtain meets the table.
    fill_rect(cr, 0.64, 0.63, 0.42, 0.03);
    // Table.
    linear(cr, 0, 0.64, 0, 0.8, {{0, hex(0x9a6236)}, {1, hex(0x6f4221)}});
    fill_rect(cr, -0.05, 0.64, 1.1, 0.16);
    linear(cr, 0, 0.8, 0, 1, {{0, hex(0x5a3318)}, {1, hex(0x2e190b)}});
    // The front face begins where the top face ends, at y = 0.8. The thin light strip drawn after
    // the wood grain spans 0.797 to 0.803 and hides this seam, along with any grain line that runs
    // along it.
    fill_rect(cr, -0.05, 0.8, 1.1, 0.25);
    for (int i = 0; i < 26; ++i) {
        const double y = rng.range(0.65, 1.0), x = rng.range(-0.1, 0.9), len = rng.range(0.1, 0.35);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y + 0.004, x + len * 0.7, y - 0.004, x + len, y);
    }
    cairo_set_line_width(cr, 0.002);
    set(cr, hex(0x3a200e), 0.45);
    cairo_stroke(cr);
    set(cr, hex(0xc08a55), 0.6);
    fill_rect(cr, -0.05, 0.797, 1.1, 0.006);

    // White cloth hanging over the front edge.
    cairo_move_to(cr, 0.02, 0.67);
    cairo_curve_to(cr, 0.2, 0.66, 0.4, 0.69, 0.6, 0.72);
    cairo_curve_to(cr, 0.62, 0.8, 0.6, 0.9, 0.64, 1.02);
    cairo_line_to(cr, 0.08, 1.02);
    cairo_curve_to(cr, 0.05, 0.9, 0.0, 0.82, 0.02, 0.67);
    cairo_close_path(cr);
    linear(cr, 0, 0.66, 0.6, 1, {{0, hex(0xf7f3ea)}, {0.6, hex(0xe2dccf)}, {1, hex(0xbfb8aa)}});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        const double x = 0.15 + i * 0.1;
        // Folds start just under the table edge at 0.8, because only the hanging part of the cloth
        // creases. The single line drawn after them marks the bend along that edge.
        cairo_move_to(cr, x, 0.81);
        cairo_curve_to(cr, x + 0.01, 0.88, x - 0.01, 0.94, x + 0.005, 1.02);
    }
    cairo_set_line_width(cr, 0.01);
    set(cr, hex(0x9c9486), 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.02, 0.8);
    cairo_curve_to(cr, 0.2, 0.79, 0.4, 0.81, 0.61, 0.8);
    cairo_set_line_width(cr, 0.006);
    set(cr, hex(0xb8b0a0), 0.5);
    cairo_stroke(cr);

    // Vase with flowers.
    const double vx = 0.2;
    struct Flower {
        double x, y, r;
        Rgb petal, centre;
    };
    const Flower blooms[] = {{0.12, 0.22, 0.045, hex(0xf4f0e6), hex(0xe8b820)}, {0.22, 0.15, 0.05, hex(0xd8333a), hex(0x2a1a1a)},
                             {0.3, 0.25, 0.042, hex(0xf3c33a), hex(0x8a5a1a)}, {0.07, 0.34, 0.038, hex(0xe07aa0), hex(0xf5e0a0)},
                             {0.33, 0.38, 0.036, hex(0xf4f0e6), hex(0xe8b820)}, {0.18, 0.3, 0.04, hex(0x8a6ad0), hex(0xf0d060)}};
    for (const Flower& f : blooms) {
        // Stems start at a fifth of their flower's offset from the vase. The widest offset is
        // 0.13, which gives 0.026 and so fits within the neck's half width of 0.04. They begin at
        // y = 0.5, below the rim at 0.48, so the vase painted later hides their ends.
        cairo_move_to(cr, vx + (f.x - vx) * 0.2, 0.5);
        cairo_curve_to(cr, vx + (f.x - vx) * 0.5, 0.42, f.x, f.y + 0.1, f.x, f.y);
    }
    cairo_set_line_width(cr, 0.006);
    set(cr, hex(0x3f6a2a));
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        ellipse(cr, vx + rng.range(-0.12, 0.12), rng.range(0.33, 0.46), 0.035, 0.012, rng.range(-1.0, 1.0));
    }
    set(cr, hex(0x4f7f36));
    cairo_fill(cr);
    for (const Flower& f : blooms) {
        for (int p = 0; p < 8; ++p) {
            // Eight petals, 45 degrees apart. The term f.r * 10 turns each flower by its own
            // angle, since the radii all differ: 0.045 gives 0.45 radians, about 26 degrees. The
            // same angle tilts the ellipse, so its long axis points away from the centre.
            const double a = p * kPi / 4 + f.r * 10;
            ellipse(cr, f.x + f.r * 0.55 * std::cos(a), f.y + f.r * 0.55 * std::sin(a), f.r * 0.5, f.r * 0.22, a);
        }
        set(cr, f.petal);
        cairo_fill(cr);
        circle(cr, f.x, f.y, f.r * 0.3);
        set(cr, f.centre);
        cairo_fill(cr);
    }
    cairo_move_to(cr, vx - 0.04, 0.48);
    // The left side down to the base, then its mirror image back up to the neck. A change to one
    // half needs the same change with the opposite sign in the other.
    cairo_curve_to(cr, vx - 0.03, 0.53, vx - 0.11, 0.57, vx - 0.1, 0.63);
    cairo_curve_to(cr, vx - 0.09, 0.67, vx - 0.06, 0.68, vx, 0.68);
    cairo_curve_to(cr, vx + 0.06, 0.68, vx + 0.09, 0.67, vx + 0.1, 0.63);
    cairo_curve_to(cr, vx + 0.11, 0.57, vx + 0.03, 0.53, vx + 0.04, 0.48);
    cairo_close_path(cr);
    // The inner circle is shifted up and to the left of the outer one, which places the highlight
    // there. The fruit below uses the same offset, so the light seems to come from one side.
    radial2(cr, vx - 0.04, 0.56, 0.005, vx, 0.6, 0.13, {{0, hex(0x9ac4ee)}, {0.35, hex(0x2f5d8c)}, {1, hex(0x132a45)}});
    cairo_fill(cr);
    ellipse(cr, vx, 0.48, 0.045, 0.01);
    set(cr, hex(0x1a3656));
    cairo_fill(cr);
    set(cr, hex(0xe8d38a), 0.8);
    fill_rect(cr, vx - 0.1, 0.6, 0.2, 0.008);

    // Bowl: back rim, fruit, then the front of the bowl over the fruit.
    const double bx = 0.56, by = 0.7;
    ellipse(cr, bx + 0.02, by + 0.085, 0.22, 0.03);
    set(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    ellipse(cr, bx, by, 0.2, 0.045);
    set(cr, hex(0x9c8a6a));
    cairo_fill(cr);
    struct Fruit {
        double x, y, r;
        Rgb light, dark;
    };
    const Fruit fruit[] = {{0.45, 0.655, 0.06, hex(0xffc46b), hex(0xd06a0a)}, {0.67, 0.65, 0.062, hex(0xffc46b), hex(0xd06a0a)},
                           {0.56, 0.615, 0.062, hex(0xff6a5a), hex(0x8c1414)}, {0.5, 0.69, 0.05, hex(0xd8f07a), hex(0x5a8a1a)},
                           {0.62, 0.69, 0.052, hex(0xff7a6a), hex(0x9a1a1a)}};
    // Array order is drawing order, so the lower fruits at y = 0.69 overlap the ones behind them.
    // The gradient ends on the circle's own edge, so the last colour falls on the rim, and each
    // fruit needs its own gradient and fill.
    for (const Fruit& f : fruit) {
        circle(cr, f.x, f.y, f.r);
        radial2(cr, f.x - f.r * 0.35, f.y - f.r * 0.4, f.r * 0.05, f.x, f.y, f.r,
                {{0, shade(f.light, 1.5)}, {0.3, f.light}, {1, f.dark}});
        cairo_fill(cr);
    }
    // Starts just above the top of the middle fruit, whose edge is at 0.615 - 0.062 = 0.553, and
    // comes after the fruit loop so that nothing in the bowl covers the stem.
    cairo_move_to(cr, 0.56, 0.555);
    cairo_curve_to(cr, 0.565, 0.54, 0.575, 0.53, 0.58, 0.525);
    cairo_set_line_width(cr, 0.005);
    set(cr, hex(0x4a2e14));
    cairo_stroke(cr);
    ellipse(cr, 0.595, 0.535, 0.018, 0.008, -0.4);
    set(cr, hex(0x4f8a2a));
    cairo_fill(cr);
    // Grapes spilling over the right rim.
    for (int i = 0; i < 26; ++i) {
        const double t = i / 25.0;
        // The sideways scatter narrows from 0.035 at the top to 0.014 at the bottom, while the
        // bunch drifts 0.02 to the right and hangs from y = 0.64 to 0.78. This gives it a tapering
        // shape.
        const double x = 0.74 + rng.range(-0.035, 0.035) * (1 - t * 0.6) + t * 0.02;
        const double y = 0.64 + t * 0.14;
        const double r = 0.017;
        circle(cr, x, y, r);
        radial2(cr, x - r * 0.4, y - r * 0.4, r * 0.05, x, y, r, {{0, hex(0xc89ad8)}, {0.4, hex(0x6b3a7a)}, {1, hex(0x2e1436)}});
        cairo_fill(cr);
    }
    cairo_move_to(cr, bx - 0.2, by);
    cairo_curve_to(cr, bx - 0.19, by + 0.09, bx - 0.1, by + 0.11, bx, by + 0.11);
    cairo_curve_to(cr, bx + 0.1, by + 0.11, bx + 0.19, by + 0.09, bx + 0.2, by);
    // The front edge of the opening. A curve with both control points 0.05 lower dips by three
    // quarters of that, 0.0375, while the rim ellipse reaches 0.045. The front therefore overlaps
    // the rim and no gap shows between them.
    cairo_curve_to(cr, bx + 0.1, by + 0.05, bx - 0.1, by + 0.05, bx - 0.2, by);
    cairo_close_path(cr);
    linear(cr, bx - 0.2, 0, bx + 0.2, 0, {{0, hex(0xcfc0a0)}, {0.35, hex(0xf6efdc)}, {1, hex(0x9a8a6a)}});
    cairo_fill(cr);
    cairo_move_to(cr, bx - 0.185, by + 0.04);
    cairo_curve_to(cr, bx - 0.1, by + 0.075, bx + 0.1, by + 0.075, bx + 0.185, by + 0.04);
    cairo_set_line_width(cr, 0.012);
    set(cr, hex(0x2f5d8c));
    cairo_stroke(cr);

    // Loose fruit on the table.
    ellipse(cr, 0.86, 0.805, 0.1, 0.02);
    set(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    ellipse(cr, 0.85, 0.77, 0.07, 0.045, -0.15);
    radial2(cr, 0.83, 0.75, 0.005, 0.85, 0.77, 0.075, {{0, hex(0xfff7b0)}, {0.35, hex(0xf5d02a)}, {1, hex(0xa8860a)}});
    cairo_fill(cr);
    const double cx = 0.7, cyb = 0.86;
    // Both stems begin inside the cherries and meet at one point. The second move starts a new
    // piece of the path, so one stroke draws both, and the cherries filled afterwards cover the
    // lower ends.
    cairo_move_to(cr, cx - 0.02, cyb);
    cairo_curve_to(cr, cx - 0.015, cyb - 0.05, cx, cyb - 0.07, cx + 0.01, cyb - 0.08);
    cairo_move_to(cr, cx + 0.03, cyb - 0.005);
    cairo_curve_to(cr, cx + 0.025, cyb - 0.05, cx + 0.015, cyb - 0.07, cx + 0.01, cyb - 0.08);
    cairo_set_line_width(cr, 0.004);
    set(cr, hex(0x4a6a1a));
    cairo_stroke(cr);
    for (const double x : {cx - 0.02, cx + 0.03}) {
        circle(cr, x, cyb, 0.022);
        radial2(cr, x - 0.008, cyb - 0.008, 0.001, x, cyb, 0.022, {{0, hex(0xff8a8a)}, {0.4, hex(0xc8101a)}, {1, hex(0x5a0008)}});
        cairo_fill(cr);
    }
}

// 4. A city skyline at night over a river, lit windows and their reflections, a full moon.
void paint_city_lights(cairo_t* cr, Rng& rng) {
    constexpr double kWater = 0.74;
    linear(cr, 0, 0, 0, kWater, {{0, hex(0x070b26)}, {0.5, hex(0x1f2a66)}, {0.85, hex(0x5a3f86)}, {1, hex(0xa0608a)}});
    cairo_paint(cr);
    const Rgb stars[] = {kWhite, hex(0xcfd8ff), hex(0xfff0c8)};
    dabs(cr, rng, {170, 0, 0, 1, 0.45, 0.0012, 0.0035, 0, 0.85}, stars);
    // The glow's first stop is at a quarter of 0.16, which is 0.04. That is inside the moon's
    // radius of 0.05, so the disc hides where the glow begins.
    glow(cr, 0.8, 0.14, 0.16, {{0.25, hex(0xf4f1d8), 0.35}, {1, hex(0xf4f1d8), 0}});
    circle(cr, 0.8, 0.14, 0.05);
    radial2(cr, 0.78, 0.12, 0.005, 0.8, 0.14, 0.05, {{0, hex(0xfffdf0)}, {1, hex(0xe0dcc0)}});
    cairo_fill(cr);
    const Pt craters[] = {{0.785, 0.13}, {0.81, 0.155}, {0.815, 0.12}, {0.79, 0.165}};
    // The comparison counts as 0 or 1, so craters right of x = 0.8 get radius 0.01 and the others
    // 0.006.
    for (const Pt& c : craters) circle(cr, c.x, c.y, 0.006 + 0.004 * (c.x > 0.8));
    set(cr, hex(0xb8b090), 0.35);
    cairo_fill(cr);

    struct Tower {
        double x, w, top;
    };
    // Fills a row with towers from left to right and returns them for the caller to draw. Widths
    // must be positive or the loop would not end. The gap is never negative, so towers in one row
    // do not overlap, and the last may run past the right edge. Heights are measured up from the
    // water line.
    auto skyline = [&](double min_h, double max_h, double wmin, double wmax) {
        std::vector<Tower> out;
        for (double x = -0.03; x < 1.03;) {
            const double w = rng.range(wmin, wmax);
            out.push_back({x, w, kWater - rng.range(min_h, max_h)});
            x += w + rng.range(0.0, 0.01);
        }
        return out;
    };
    // Back row: hazy, few windows.
    const auto back = skyline(0.18, 0.42, 0.04, 0.08);
    // Rectangles reach 0.01 below the water line. The riverside walk and the river are painted
    // later over that strip, so no sky shows between buildings and bank.
    for (const Tower& t : back) cairo_rectangle(cr, t.x, t.top, t.w, kWater - t.top + 0.01);
    linear(cr, 0, 0.3, 0, kWater, {{0, hex(0x343c72)}, {1, hex(0x262b55)}});
    cairo_fill(cr);
    for (const Tower& t : back) {
        for (double y = t.top + 0.015; y < kWater - 0.02; y += 0.02) {
            // The limit keeps a window of width 0.007 at least 0.003 away from the tower's right
            // edge. Roughly a quarter of the grid positions are lit.
            for (double x = t.x + 0.008; x < t.x + t.w - 0.01; x += 0.016) {
                if (rng.chance(0.25)) cairo_rectangle(cr, x, y, 0.007, 0.009);
            }
        }
    }
    set(cr, hex(0xb8b0e0), 0.45);
    cairo_fill(cr);

    // Front row: dark towers, bright windows batched by colour.
    const auto front = skyline(0.1, 0.34, 0.07, 0.13);
    const Rgb lit[] = {hex(0xffd66b), hex(0xffb84d), hex(0xfff2b0), hex(0x9fd8ff)};
    // One list of window corners per colour, with indices matching lit, so both arrays must have
    // the same length. The lists are kept after the windows are painted, because the river uses
    // them again for the reflections.
    std::array<std::vector<Pt>, 4> windows;
    for (std::size_t i = 0; i < front.size(); ++i) {
        const Tower& t = front[i];
        linear(cr, t.x, 0, t.x + t.w, 0, {{0, hex(0x1b2044)}, {1, hex(0x10132c)}});
        fill_rect(cr, t.x, t.top, t.w, kWater - t.top + 0.01);
        if (i % 3 == 1) {
            const Pt roof[] = {{t.x, t.top}, {t.x + t.w / 2, t.top - 0.04}, {t.x + t.w, t.top}};
            polygon(cr, roof);
            set(cr, hex(0x141834));
            cairo_fill(cr);
        }
        // Towers 2, 6, 10 and so on get an aerial. Number 10 also has a pointed roof from the test
        // above; the roof is 0.04 high and the aerial 0.06, so its tip still stands out.
        if (i % 4 == 2) {
            cairo_move_to(cr, t.x + t.w / 2, t.top);
            cairo_line_to(cr, t.x + t.w / 2, t.top - 0.06);
            cairo_set_line_width(cr, 0.003);
            set(cr, hex(0x141834));
            cairo_stroke(cr);
            circle(cr, t.x + t.w / 2, t.top - 0.06, 0.005);
            set(cr, hex(0xff4040));
            cairo_fill(cr);
        }
        const int warm = rng.int_range(0, 4);
        for (double y = t.top + 0.018; y < kWater - 0.025; y += 0.026) {
            for (double x = t.x + 0.01; x < t.x + t.w - 0.014; x += 0.02) {
                // Half the positions are lit. Of those, 70 percent take the tower's main colour
                // and the rest pick from all four, which can hit the main one again: 0.7 + 0.3 / 4
                // gives about 78 percent.
                if (rng.chance(0.5)) windows[static_cast<std::size_t>(rng.chance(0.7) ? warm : rng.int_range(0, 4))].push_back({x, y});
            }
        }
    }
    for (std::size_t c = 0; c < windows.size(); ++c) {
        for (const Pt& p : windows[c]) cairo_rectangle(cr, p.x, p.y, 0.01, 0.014);
        set(cr, lit[c]);
        cairo_fill(cr);
    }

    // Riverside walk with lamps.
    set(cr, hex(0x0b0d1e));
    // Covers y = 0.73 to 0.748, and the river starts exactly there, so the feet of the towers are
    // hidden.
    fill_rect(cr, -0.05, kWater - 0.01, 1.1, 0.018);
    for (int i = 0; i < 12; ++i) {
        const double x = 0.04 + i * 0.085;
        glow(cr, x, kWater - 0.035, 0.025, {{0, hex(0xffe0a0), 0.7}, {1, hex(0xffe0a0), 0}});
        set(cr, hex(0x0b0d1e));
        fill_rect(cr, x - 0.0015, kWater - 0.035, 0.003, 0.03);
        circle(cr, x, kWater - 0.035, 0.004);
        set(cr, hex(0xfff2c0));
        cairo_fill(cr);
    }

    // River with broken reflections of the windows.
    linear(cr, 0, kWater, 0, 1, {{0, hex(0x1c2450)}, {1, hex(0x060816)}});
    fill_rect(cr, -0.05, kWater + 0.008, 1.1, 0.3);
    for (std::size_t c = 0; c < windows.size(); ++c) {
        for (const Pt& p : windows[c]) {
            const double depth = (kWater - p.y);
            // Mirrors a window in the water, squeezed to 80 percent of its height above the bank.
            // A window at y = 0.5 is 0.24 above the water and appears at 0.752 + 0.192 = 0.944.
            const double ry = kWater + 0.012 + depth * 0.8;
            // Windows more than 0.31 above the water would land below the picture. They are
            // rejected first and so use no random number, while about 60 percent of the others
            // remain, which breaks up the reflection.
            if (ry > 1.0 || !rng.chance(0.6)) continue;
            const double w = 0.012 + rng.range(0.0, 0.02);
            cairo_rectangle(cr, p.x - w / 2 + 0.005 + rng.range(-0.006, 0.006), ry, w, 0.004);
        }
        set(cr, lit[c], 0.45);
        cairo_fill(cr);
    }
    for (int i = 0; i < 60; ++i) {
        const double y = rng.range(kWater + 0.02, 1.0), x = rng.range(-0.05, 1.0);
        cairo_move_to(cr, x, y);
        cairo_rel_line_to(cr, rng.range(0.03, 0.12), 0);
    }
    cairo_set_line_width(cr, 0.002);
    set(cr, hex(0x8a90d0), 0.3);
    cairo_stroke(cr);
    // Moon's path on the water.
    for (int i = 0; i < 14; ++i) {
        // Strips widen from 0.02 to 0.072 and end at y = 0.994, centred near the moon's x of 0.8.
        // One fill keeps their opacity even.
        const double y = kWater + 0.02 + i * 0.018, w = 0.02 + i * 0.004;
        rounded_rect(cr, 0.8 - w / 2 + rng.range(-0.01, 0.01), y, w, 0.004, 0.002);
    }
    set(cr, hex(0xf4f1d8), 0.55);
    cairo_fill(cr);
}

// 5. An abstract composition: a 4 x 4 grid of bold circles, arcs, triangles and stripes.
void paint_geometric(cairo_t* cr, Rng& rng) {
    const Rgb palette[] = {hex(0xe63946), hex(0x1d3557), hex(0xf4a261), hex(0x2a9d8f),
                           hex(0xe9c46a), hex(0xf2e8d5), hex(0x457b9d), hex(0x8d5a97)};
    constexpr int kN = 4;
    constexpr double kCell = 1.0 / kN;
    set(cr, hex(0xf2e8d5));
    cairo_paint(cr);
    int last_bg = -1;
    // Background colours of the row above, by column. The -1 matches no palette index, so the
    // first row is not restricted.
    std::array<int, kN> above{-1, -1, -1, -1};
    for (int row = 0; row < kN; ++row) {
        for (int col = 0; col < kN; ++col) {
            const double x = col * kCell, y = row * kCell;
            int bg;
            // At most two of the eight colours are ruled out, so a valid one always remains. Since
            // last_bg carries over between rows, the first cell of a row also avoids the colour of
            // the last cell in the row before. Each later loop likewise leaves at least six
            // choices.
            do {
                bg = rng.int_range(0, 8);
            } while (bg == last_bg || bg == above[static_cast<std::size_t>(col)]);
            last_bg = bg;
            above[static_cast<std::size_t>(col)] = bg;
            int fg;
            do {
                fg = rng.int_range(0, 8);
            } while (fg == bg);
            int fg2;
            do {
                fg2 = rng.int_range(0, 8);
            } while (fg2 == bg || fg2 == fg);
            set(cr, palette[bg]);
            fill_rect(cr, x, y, kCell, kCell);
            // Some motifs reach past their cell, so drawing is clipped to it. Leaving a case
            // without passing the restore below would keep the clip and cut off the cells that
            // follow.
            cairo_save(cr);
            cairo_rectangle(cr, x, y, kCell, kCell);
            cairo_clip(cr);
            const double cx = x + kCell / 2, cy = y + kCell / 2;
            // Follows the cell's position with a random step of 0 to 2. The first cell can get
            // motif 0, 1 or 2; the last, number 15, can get 7, 0 or 1.
            const int motif = (row * kN + col + rng.int_range(0, 3)) % 8;
            switch (motif) {
                case 0:  // circle with a dot
                    circle(cr, cx, cy, kCell * 0.38);
                    set(cr, palette[fg]);
                    cairo_fill(cr);
                    circle(cr, cx + kCell * 0.1, cy - kCell * 0.1, kCell * 0.12);
                    set(cr, palette[fg2]);
                    cairo_fill(cr);
                    break;
                case 1: {  // quarter circle from a corner
                    // Adding zero or one whole cell picks one of the four corners. The clip leaves
                    // just the quarter of the circles that lies inside the cell.
                    const double ax = x + kCell * rng.int_range(0, 2), ay = y + kCell * rng.int_range(0, 2);
                    circle(cr, ax, ay, kCell * 0.95);
                    set(cr, palette[fg]);
                    cairo_fill(cr);
                    circle(cr, ax, ay, kCell * 0.5);
                    set(cr, palette[fg2]);
                    cairo_fill(cr);
                    break;
                }
                case 2:  // two half circles facing
                    // Angles grow clockwise on screen because y points down, so 0 to pi is the
                    // lower half, hanging from the top edge. The second arc rises from the bottom
                    // edge, and radii of 0.45 leave a tenth of a cell between them.
                    cairo_arc(cr, cx, y, kCell * 0.45, 0, kPi);
                    set(cr, palette[fg]);
                    cairo_fill(cr);
                    cairo_arc(cr, cx, y + kCell, kCell * 0.45, kPi, 2 * kPi);
                    set(cr, palette[fg2]);
                    cairo_fill(cr);
                    break;
                case 3: {  // diagonal triangle
                    const bool flip = rng.chance(0.5);
                    // Both variants share the diagonal from bottom left to top right. Without the
                    // flip the lower right half is filled, with it the upper left half.
                    const Pt tri[] = {{x, y + kCell}, {x + kCell, flip ? y : y + kCell}, {flip ? x : x + kCell, y}};
                    polygon(cr, tri);
                    set(cr, palette[fg]);
                    cairo_fill(cr);
                    circle(cr, cx, cy, kCell * 0.14);
                    set(cr, palette[fg2]);
                    cairo_fill(cr);
                    break;
                }
                case 4:  // stripes
                    for (int s = 0; s < 4; ++s) {
                        if (s % 2 == 0) continue;
                        cairo_rectangle(cr, x + s * kCell / 4, y, kCell / 4, kCell);
                    }
                    set(cr, palette[fg]);
                    cairo_fill(cr);
                    cairo_rectangle(cr, x, cy - kCell * 0.06, kCell, kCell * 0.12);
                    set(cr, palette[fg2]);
                    cairo_fill(cr);
                    break;
                case 5:  // rings
                    // Largest disc first, so smaller ones stay visible on top. Radii run from 0.44
                    // down to 0.11 of a cell, alternating fg2 and fg.
                    for (int k = 4; k >= 1; --k) {
                        circle(cr, cx, cy, kCell * 0.11 * k);
                        set(cr, palette[k % 2 ? fg : fg2]);
                        cairo_fill(cr);
                    }
                    break;
                case 6: {  // diamond
                    const Pt d[] = {{cx, y + kCell * 0.08}, {x + kCell * 0.92, cy}, {cx, y + kCell * 0.92}, {x + kCell * 0.08, cy}};
                    polygon(cr, d);
                    set(cr, palette[fg]);
                    cairo_fill(cr);
                    cairo_rectangle(cr, cx - kCell * 0.14, cy - kCell * 0.14, kCell * 0.28, kCell * 0.28);
                    set(cr, palette[fg2]);
                    cairo_fill(cr);
                    break;
                }
                default:  // arch
                    cairo_move_to(cr, x + kCell * 0.2, y + kCell);
                    cairo_line_to(cr, x + kCell * 0.2, cy);
                    // Continues from the end of the left side, since cx - 0.3 of a cell equals x +
                    // 0.2, and passes over the top to x + 0.8. The dot drawn afterwards is centred
                    // on the arch's highest point, at y + 0.2 of a cell.
                    cairo_arc(cr, cx, cy, kCell * 0.3, kPi, 2 * kPi);
                    cairo_line_to(cr, x + kCell * 0.8, y + kCell);
                    cairo_close_path(cr);
                    set(cr, palette[fg]);
                    cairo_fill(cr);
                    circle(cr, cx, y + kCell * 0.2, kCell * 0.08);
                    set(cr, palette[fg2]);
                    cairo_fill(cr);
                    break;
            }
            cairo_restore(cr);
        }
    }
    // Two big outlined shapes that run across cells tie the grid together.
    circle(cr, 0.62, 0.4, 0.3);
    cairo_set_line_width(cr, 0.012);
    set(cr, hex(0x1b1b1b), 0.85);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.05, 0.95);
    cairo_line_to(cr, 0.95, 0.1);
    cairo_set_line_width(cr, 0.008);
    // The colour from the circle's stroke is still set, so this diagonal has the same translucent
    // dark tone.
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.006);
    // The inner grid lines come last and are opaque, so they cover the seams between cells and
    // cross over the two large shapes.
    for (int i = 1; i < kN; ++i) {
        cairo_move_to(cr, i * kCell, 0);
        cairo_line_to(cr, i * kCell, 1);
        cairo_move_to(cr, 0, i * kCell);
        cairo_line_to(cr, 1, i * kCell);
    }
    set(cr, hex(0x1b1b1b));
    cairo_stroke(cr);
}

}  // namespace content::art::detail
