// Paintings 6-10: night sky, tulip fields, alpine lake, autumn forest, desert dunes.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/art/paintings_internal.hpp"

namespace content::art::detail {

using namespace kit;

namespace {

// Roughly normal in [-1, 1] (sum of three uniforms), for things that thin out from a centre line.
double bell(Rng& rng) { return (rng.uniform() + rng.uniform() + rng.uniform()) / 1.5 - 1.0; }

// A horizontal streak on water.
}  // namespace

// 6. The Milky Way over mountains, a still lake and a lit cabin among pines.
void paint_midnight_stars(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 0.75, {{0, hex(0x040713)}, {0.55, hex(0x0e1a44)}, {1, hex(0x2c3f7e)}});
    cairo_paint(cr);

    // The galaxy band, in a frame tilted along it.
    cairo_save(cr);
    // From here to the restore, local x runs along the band. With y growing downward, the negative
    // angle lifts the right end: local (0.85, 0) lands near (1.22, -0.10) and (-0.85, 0) near
    // (-0.22, 0.78), so the haze runs off both sides of the picture.
    cairo_translate(cr, 0.5, 0.34);
    cairo_rotate(cr, -0.55);
    const struct {
        double ry;
        Rgb c;
        double a;
    } haze[] = {{0.2, hex(0x5a58b0), 0.1}, {0.13, hex(0x9a88d8), 0.1}, {0.08, hex(0xd8c8ff), 0.1}, {0.04, hex(0xfff0e0), 0.12}};
    // Wide ellipses come first and narrow ones last, all on one centre, so the translucent layers
    // add up toward the axis. In the middle all four overlap and cover about 1 - 0.9 * 0.9 * 0.9 *
    // 0.88 = 0.36 of the sky.
    for (const auto& h : haze) {
        ellipse(cr, 0, 0, 0.85, h.ry);
        set(cr, h.c, h.a);
        cairo_fill(cr);
    }
    // The nine dark dust lanes are collected in one path and filled once. Filling each separately
    // would darken the places where they overlap.
    for (int i = 0; i < 9; ++i) ellipse(cr, rng.range(-0.6, 0.6), rng.range(-0.02, 0.02), rng.range(0.05, 0.14), rng.range(0.006, 0.016), rng.range(-0.2, 0.2));
    set(cr, hex(0x0a1030), 0.35);
    cairo_fill(cr);
    // bell() keeps these stars within 0.13 of the band's axis and crowds them toward it: three
    // uniforms of 0.5 give 1.5 / 1.5 - 1 = 0, right on the axis, and only three near-extreme
    // values reach the edge.
    for (int i = 0; i < 520; ++i) circle(cr, rng.range(-0.8, 0.8), bell(rng) * 0.13, rng.range(0.0008, 0.0022));
    set(cr, hex(0xf4f0ff), 0.8);
    cairo_fill(cr);
    // Drops the tilt, so everything after this is placed in plain picture coordinates again.
    cairo_restore(cr);

    const Rgb stars[] = {kWhite, hex(0xcfe0ff), hex(0xffe8c8)};
    dabs(cr, rng, {230, 0, 0, 1, 0.62, 0.001, 0.0032, 0, 0.9}, stars);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(0.03, 0.97), y = rng.range(0.03, 0.55), r = rng.range(0.012, 0.028);
        glow(cr, x, y, r, {{0, hex(0xffffff), 0.9}, {0.15, hex(0xd8e4ff), 0.5}, {1, hex(0x8090ff), 0}});
        // The cross arms reach 1.2 r from the centre, a little past the glow's own radius, so the
        // points stay visible beyond the halo. The stroke sits inside the loop because the next
        // glow needs an empty path.
        cairo_move_to(cr, x - r * 1.2, y);
        cairo_line_to(cr, x + r * 1.2, y);
        cairo_move_to(cr, x, y - r * 1.2);
        cairo_line_to(cr, x, y + r * 1.2);
        cairo_set_line_width(cr, 0.0015);
        set(cr, kWhite, 0.6);
        cairo_stroke(cr);
    }
    // Shooting star.
    cairo_move_to(cr, 0.12, 0.1);
    cairo_line_to(cr, 0.3, 0.19);
    cairo_set_line_width(cr, 0.003);
    // The gradient runs between the same two points as the line, so the alpha rises along the
    // stroke itself: transparent at the tail, nearly opaque at the head. Moving the line means
    // changing both pairs of coordinates.
    linear(cr, 0.12, 0.1, 0.3, 0.19, {{0, kWhite, 0}, {1, kWhite, 0.95}});
    cairo_stroke(cr);

    const Pt far[] = {{-0.05, 0.66}, {0.08, 0.6}, {0.17, 0.63}, {0.3, 0.54}, {0.4, 0.6}, {0.5, 0.57},
                      {0.6, 0.63}, {0.72, 0.52}, {0.84, 0.6}, {0.95, 0.56}, {1.05, 0.62}};
    peaks(cr, far, 0.8);
    linear(cr, 0, 0.52, 0, 0.74, {{0, hex(0x2a3566)}, {1, hex(0x141b3d)}});
    cairo_fill(cr);
    // Starlight catching the snow on the peaks' left faces.
    for (std::size_t i = 1; i + 1 < std::size(far); ++i) {
        // y grows downward, so a summit is a point with a smaller y than both neighbours; the rest
        // are skipped. Point 3 (0.54, between 0.63 and 0.6) is kept, point 2 (0.63, after 0.6) is
        // not. The loop bounds leave out the two end points, which lack a neighbour.
        if (far[i].y > far[i - 1].y || far[i].y > far[i + 1].y) continue;
        const Pt face[] = {far[i], {far[i].x - 0.05, far[i].y + 0.045}, {far[i].x - 0.01, far[i].y + 0.03}, {far[i].x + 0.01, far[i].y + 0.05}};
        polygon(cr, face);
    }
    set(cr, hex(0x8a9ad0), 0.5);
    cairo_fill(cr);

    // Lake with the sky's reflection.
    constexpr double kShore = 0.74;
    linear(cr, 0, kShore, 0, 0.9, {{0, hex(0x22306a)}, {1, hex(0x0a1028)}});
    // The water reaches down to 0.94, well below the near shore at about 0.84 to 0.87. The shore
    // is painted over it later, so no sky shows between them.
    fill_rect(cr, -0.05, kShore, 1.1, 0.2);
    for (int i = 0; i < 70; ++i) circle(cr, rng.range(0.0, 1.0), rng.range(kShore + 0.01, 0.88), rng.range(0.0008, 0.002));
    set(cr, kWhite, 0.5);
    cairo_fill(cr);
    for (int i = 0; i < 30; ++i) streak(cr, rng.range(-0.05, 1.0), rng.range(kShore + 0.01, 0.9), rng.range(0.03, 0.12), 0.002);
    set(cr, hex(0x6a7ac0), 0.35);
    cairo_fill(cr);

    // Near shore, pines and the cabin.
    const Pt shore[] = {{-0.05, 0.86}, {0.2, 0.84}, {0.45, 0.865}, {0.7, 0.85}, {1.05, 0.87}};
    cairo_move_to(cr, -0.05, 1.05);
    // The flag is true wherever the curve continues a path already begun, as here from the bottom
    // left corner, and false where the curve stands alone. The two lines after it close the land
    // below the picture's lower edge.
    smooth_through(cr, shore, true);
    cairo_line_to(cr, 1.05, 1.05);
    cairo_close_path(cr);
    set(cr, hex(0x060a1c));
    cairo_fill(cr);
    for (int i = 0; i < 16; ++i) {
        // Eight pines go left and eight right. The gap between 0.36 and 0.78 keeps their trunks
        // clear of the cabin, whose walls span 0.58 to 0.66.
        const double x = i < 8 ? rng.range(-0.03, 0.36) : rng.range(0.78, 1.03);
        const double h = rng.range(0.1, 0.26);
        pine(cr, x, 0.88 + rng.range(0.0, 0.04), h, h * 0.42, hex(0x040716));
    }
    const double cx = 0.58, cb = 0.865;
    // The cabin is placed by cx, its left wall, and cb, the foot of its walls, so changing those
    // two moves all its parts. The glow goes down first, so that the dark walls cover its middle
    // and only the halo around them remains.
    glow(cr, cx + 0.03, cb - 0.025, 0.12, {{0, hex(0xffc870), 0.45}, {1, hex(0xffc870), 0}});
    set(cr, hex(0x0a0c1a));
    fill_rect(cr, cx, cb - 0.05, 0.08, 0.05);
    // The eaves stick out 0.012 past each wall and sit 0.002 below the wall top, so the two shapes
    // overlap and no line of background shows between them.
    const Pt roof[] = {{cx - 0.012, cb - 0.048}, {cx + 0.04, cb - 0.085}, {cx + 0.092, cb - 0.048}};
    polygon(cr, roof);
    cairo_fill(cr);
    fill_rect(cr, cx + 0.058, cb - 0.095, 0.012, 0.03);
    set(cr, hex(0xffd27a));
    fill_rect(cr, cx + 0.012, cb - 0.036, 0.018, 0.016);
    fill_rect(cr, cx + 0.048, cb - 0.036, 0.018, 0.016);
    // The window's light on the water.
    for (int i = 0; i < 8; ++i) streak(cr, cx + 0.03 + rng.range(-0.03, 0.02), 0.875 + i * 0.012, 0.02 + i * 0.004, 0.003);
    set(cr, hex(0xffd27a), 0.35);
    cairo_fill(cr);
    // Chimney smoke drifting.
    for (int i = 0; i < 8; ++i) circle(cr, cx + 0.064 + i * 0.012 + std::sin(i) * 0.005, cb - 0.1 - i * 0.018, 0.006 + i * 0.002);
    set(cr, hex(0x8a90b0), 0.18);
    // The puffs climb up and to the right from the chimney, growing from radius 0.006 to 0.020.
    // The later ones overlap, and one fill for all eight keeps those overlaps as faint as the
    // rest.
    cairo_fill(cr);
}

// 7. Stripes of tulips running to a windmill on the horizon.
void paint_tulip_garden(cairo_t* cr, Rng& rng) {
    constexpr double kHorizon = 0.44;
    linear(cr, 0, 0, 0, kHorizon, {{0, hex(0x6fb6ea)}, {1, hex(0xe4f3fb)}});
    cairo_paint(cr);
    cloud(cr, rng, 0.7, 0.12, 0.26, kWhite, hex(0xd8e6f2));
    cloud(cr, rng, 0.3, 0.2, 0.18, kWhite, hex(0xdce8f3));
    cloud(cr, rng, 0.95, 0.28, 0.14, kWhite, hex(0xdce8f3), 0.9);

    // Tree line and farms along the horizon.
    const Rgb trees[] = {hex(0x3d6a35), hex(0x2f5a2c), hex(0x4d7c3f)};
    dabs(cr, rng, {150, 0.3, kHorizon - 0.025, 1.02, kHorizon, 0.006, 0.018}, trees);
    set(cr, hex(0x2f5a2c));
    fill_rect(cr, -0.05, kHorizon - 0.008, 1.1, 0.012);
    for (int i = 0; i < 3; ++i) {
        const double x = 0.52 + i * 0.15;
        set(cr, hex(0xb04a32));
        const Pt roof[] = {{x - 0.004, kHorizon - 0.02}, {x + 0.02, kHorizon - 0.042}, {x + 0.044, kHorizon - 0.02}};
        polygon(cr, roof);
        cairo_fill(cr);
        set(cr, hex(0xf0e8da));
        fill_rect(cr, x, kHorizon - 0.02, 0.04, 0.016);
    }

    // Windmill.
    {
        // The foot lies 0.005 below the horizon. The field is painted later from kHorizon down and
        // covers that strip, so the mill seems to stand just behind the field's edge.
        const double x = 0.2, base = kHorizon + 0.005, top = 0.25;
        const Pt body[] = {{x - 0.045, base}, {x - 0.026, top}, {x + 0.026, top}, {x + 0.045, base}};
        polygon(cr, body);
        set(cr, hex(0x6a4230));
        cairo_fill(cr);
        set(cr, hex(0x3a2418));
        fill_rect(cr, x - 0.012, base - 0.04, 0.024, 0.04);
        fill_rect(cr, x - 0.008, top + 0.05, 0.016, 0.02);
        const Pt cap[] = {{x - 0.032, top + 0.004}, {x, top - 0.035}, {x + 0.032, top + 0.004}};
        polygon(cr, cap);
        set(cr, hex(0x33302e));
        cairo_fill(cr);
        const double hx = x, hy = top - 0.004, a0 = 0.35;
        for (int k = 0; k < 4; ++k) {
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            // Each blade has its own save and restore, so the quarter turns do not pile up. In the
            // turned frame x points outward from the hub: the arm spans 0.01 to 0.17 and the sail
            // 0.03 to 0.16. The offset a0 keeps the cross from standing upright.
            cairo_rotate(cr, a0 + k * kPi / 2);
            cairo_rectangle(cr, 0.01, -0.003, 0.16, 0.006);
            set(cr, hex(0x4a3a30));
            cairo_fill(cr);
            cairo_rectangle(cr, 0.03, 0.004, 0.13, 0.03);
            set(cr, hex(0xf1ebe0), 0.9);
            cairo_fill(cr);
            // Six crossbars at a spacing of 0.026 run from 0.03 to 0.03 + 5 * 0.026 = 0.16,
            // exactly the two ends of the sail.
            for (int g = 0; g < 6; ++g) {
                cairo_move_to(cr, 0.03 + g * 0.026, 0.004);
                cairo_rel_line_to(cr, 0, 0.03);
            }
            cairo_move_to(cr, 0.03, 0.019);
            cairo_rel_line_to(cr, 0.13, 0);
            cairo_set_line_width(cr, 0.002);
            set(cr, hex(0x6a5a4a));
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        circle(cr, hx, hy, 0.008);
        set(cr, hex(0x2a2420));
        cairo_fill(cr);
    }

    // The fields: stripes toward a vanishing point.
    const Pt v{0.56, 0.4};
    set(cr, hex(0x3f6b2a));
    fill_rect(cr, -0.05, kHorizon, 1.1, 0.7);
    const Rgb colours[] = {hex(0xe4322b), hex(0xf7c928), hex(0xf27ea9), hex(0x8e44ad),
                           hex(0xf28c28), hex(0xf5eeee), hex(0xc2185b)};
    // Stripes of equal width on the ground: at the bottom edge a few show, near the horizon
    // many, so the field reaches the sides of the picture.
    constexpr double kSpan = 0.15;
    // Follows the line from the vanishing point v to (xb, 1) and returns its x at height y, so xb
    // is a position on the bottom edge. At y = 1 the result is xb; at the far edge, y = 0.442,
    // distances from v.x shrink to 0.07 of their size and a span of 0.15 becomes 0.0105. v lies
    // above the horizon, so stripes still have width there.
    auto x_at = [&](double xb, double y) { return v.x + (xb - v.x) * (y - v.y) / (1.0 - v.y); };
    const double y0 = kHorizon + 0.002, y1 = 1.02;
    for (int i = -48; i < 54; ++i) {
        // A stripe takes 82 percent of its span, 0.123 of 0.15; the remaining 0.027 shows the
        // green fill as a furrow.
        const double b0 = v.x + i * kSpan, b1 = b0 + kSpan * 0.82;
        // Stripes spread away from v.x as they come nearer, so one that is outside the picture at
        // its far edge is outside all the way down. For i = 48 the left side starts at 0.56 + 48 *
        // 0.0105 = 1.064 and the stripe is skipped.
        if (x_at(b1, y0) < -0.06 || x_at(b0, y0) > 1.06) continue;
        const Pt quad[] = {{x_at(b0, y0), y0}, {x_at(b1, y0), y0}, {x_at(b1, y1), y1}, {x_at(b0, y1), y1}};
        // Adding 70 keeps the index from going negative: i = -48 gives 22 * 3 % 7 = 3. A step of 3
        // shares no factor with 7, so seven stripes in a row use all seven colours. A lower loop
        // start than -70 would break the index.
        const Rgb c = colours[static_cast<std::size_t>((i + 70) * 3 % 7)];
        polygon(cr, quad);
        linear(cr, 0, y0, 0, y1, {{0, shade(c, 0.75)}, {0.3, c}, {1, shade(c, 1.15)}});
        cairo_fill(cr);
        // Blooms where the stripe is near enough to see them: dabs growing toward the viewer.
        if (b1 < -1.2 || b0 > 2.2) continue;
        const Rgb blooms[] = {shade(c, 1.3), shade(c, 0.7), c};
        std::array<std::vector<double>, 3> per;
        for (int k = 0; k < 60; ++k) {
            // The exponent below 1 pushes blooms toward the viewer: a draw of 0.5 gives t of about
            // 0.62, which puts y near 0.80 and makes the radius about 0.009.
            const double t = std::pow(rng.uniform(), 0.7);
            const double y = y0 + (y1 - y0) * t;
            // The place across the stripe is picked on the bottom edge and then projected, so a
            // bloom stays inside its stripe at whatever depth it falls.
            const double x = x_at(b0 + (b1 - b0) * rng.uniform(), y);
            if (x < -0.05 || x > 1.05) continue;
            // Each list holds flat triples of x, y and radius for one tone, and k % 3 picks the
            // list. Appending three values at a time keeps the length a multiple of 3, which the
            // drawing loop relies on. Grouping by tone needs three fills per stripe instead of one
            // per bloom.
            per[static_cast<std::size_t>(k % 3)].insert(per[static_cast<std::size_t>(k % 3)].end(), {x, y, 0.0015 + 0.012 * t});
        }
        for (std::size_t s = 0; s < 3; ++s) {
            for (std::size_t q = 0; q + 2 < per[s].size(); q += 3) circle(cr, per[s][q], per[s][q + 1], per[s][q + 2]);
            set(cr, blooms[s]);
            cairo_fill(cr);
        }
    }
    // Haze over the far ends of the stripes. The gradient reaches zero alpha at the same 0.08
    // where the rectangle ends, so its lower edge does not show; change both together.
    linear(cr, 0, kHorizon, 0, kHorizon + 0.08, {{0, hex(0xdceef8), 0.5}, {1, hex(0xdceef8), 0}});
    fill_rect(cr, -0.05, kHorizon, 1.1, 0.08);

    // A row of big tulips up front.
    for (int i = 0; i < 11; ++i) {
        const double x = 0.03 + i * 0.095 + rng.range(-0.02, 0.02), top = rng.range(0.83, 0.9), s = rng.range(0.028, 0.036);
        cairo_move_to(cr, x, 1.02);
        cairo_curve_to(cr, x - 0.01, 0.95, x + 0.008, top + 0.05, x, top);
        cairo_set_line_width(cr, 0.006);
        set(cr, hex(0x3f7a2a));
        cairo_stroke(cr);
        ellipse(cr, x + (i % 2 ? 0.02 : -0.02), 0.97, 0.012, 0.05, i % 2 ? 0.35 : -0.35);
        set(cr, hex(0x4f8c35));
        cairo_fill(cr);
        // Steps through the palette by two, giving 0, 2, 4, 6, 1, 3, 5 and then starting again, so
        // neighbouring tulips differ.
        const Rgb c = colours[(i * 2) % 7];
        // The outline starts at the left petal tip, zigzags over the three tips, then comes down
        // the right side to the stem top at (x, top) and back up the left. Every offset is a
        // multiple of s, so the flower scales as a whole.
        cairo_move_to(cr, x - s * 0.8, top - s * 1.6);
        cairo_line_to(cr, x - s * 0.35, top - s * 1.05);
        cairo_line_to(cr, x, top - s * 1.7);
        cairo_line_to(cr, x + s * 0.35, top - s * 1.05);
        cairo_line_to(cr, x + s * 0.8, top - s * 1.6);
        cairo_curve_to(cr, x + s * 0.85, top - s * 0.4, x + s * 0.5, top, x, top);
        cairo_curve_to(cr, x - s * 0.5, top, x - s * 0.85, top - s * 0.4, x - s * 0.8, top - s * 1.6);
        cairo_close_path(cr);
        set(cr, c);
        cairo_fill(cr);
        ellipse(cr, x - s * 0.3, top - s * 0.8, s * 0.15, s * 0.55, 0.2);
        set(cr, kWhite, 0.3);
        cairo_fill(cr);
    }
}

// 8. Snow peaks mirrored in a mountain lake, pine shores and rocks in the foreground.
void paint_alpine_lake(cairo_t* cr, Rng& rng) {
    constexpr double kShore = 0.6;
    linear(cr, 0, 0, 0, kShore, {{0, hex(0x3f86d4)}, {0.7, hex(0xa8d0f0)}, {1, hex(0xdcecf8)}});
    cairo_paint(cr);
    cloud(cr, rng, 0.18, 0.1, 0.22, kWhite, hex(0xd0e0f0), 0.95);
    cloud(cr, rng, 0.82, 0.16, 0.18, kWhite, hex(0xd0e0f0), 0.9);

    // Peaks are kept so the lake can mirror them.
    std::vector<Pt> back, front;
    for (int i = 0; i <= 12; ++i) {
        const double x = -0.05 + i * 1.1 / 12;
        // Odd points are summits and even points are valleys. With 13 points the back range begins
        // and ends in a valley. The loops that shade the right faces start at 1 and step by 2, so
        // they depend on this alternation.
        back.push_back({x, i % 2 ? rng.range(0.16, 0.3) : rng.range(0.32, 0.42)});
    }
    for (int i = 0; i <= 9; ++i) {
        const double x = -0.05 + i * 1.1 / 9;
        front.push_back({x, i % 2 ? rng.range(0.36, 0.44) : rng.range(0.47, 0.53)});
    }
    struct Pine {
        double x, base, h;
    };
    std::vector<Pine> pines;
    for (int i = 0; i < 46; ++i) {
        const double x = rng.range(-0.03, 1.03);
        // Zero at the middle of the shore and 1 from about 0.45 away. Before the random factor a
        // pine is 0.04 tall at x = 0.5 and 0.12 near the edges, which leaves the centre open for
        // the peaks.
        const double side = std::min(1.0, std::abs(x - 0.5) * 2.2);  // taller toward the sides
        pines.push_back({x, kShore + rng.range(-0.004, 0.004), (0.04 + 0.08 * side) * rng.range(0.7, 1.2)});
    }

    // Called twice, upright and flipped, and the two must match. It therefore draws from the
    // stored points and takes nothing from rng; a random draw in here would give the reflection a
    // different shape. The flag changes only the pine colour.
    auto draw_land = [&](bool mirror) {
        peaks(cr, back, kShore + 0.01);
        set(cr, hex(0x7d90b4));
        cairo_fill(cr);
        // Snow caps: the mountain clipped to a band with a ragged lower edge.
        cairo_save(cr);
        // The fill above used up the path, so the same outline is traced again for the clip. The
        // clip keeps both the snow and the shaded faces inside the mountains.
        peaks(cr, back, kShore + 0.01);
        cairo_clip(cr);
        cairo_move_to(cr, -0.1, 0.0);
        for (int i = 0; i <= 30; ++i) {
            const double x = -0.05 + i * 1.1 / 30;
            // The ragged snow line comes from a sine plus a small step on odd points, between
            // about 0.265 and 0.355. Being fixed, it is the same in the reflection.
            cairo_line_to(cr, x, 0.3 + 0.035 * std::sin(i * 1.7) + (i % 2) * 0.02);
        }
        cairo_line_to(cr, 1.1, 0.0);
        cairo_close_path(cr);
        set(cr, hex(0xf4f8fc));
        cairo_fill(cr);
        // Shadowed right faces.
        for (std::size_t i = 1; i + 1 < back.size(); i += 2) {
            const Pt face[] = {back[i], back[i + 1], {back[i].x + 0.02, kShore}};
            polygon(cr, face);
        }
        set(cr, hex(0x2a3a60), 0.3);
        cairo_fill(cr);
        cairo_restore(cr);
        peaks(cr, front, kShore + 0.01);
        linear(cr, 0, 0.36, 0, kShore, {{0, hex(0x5a7a6a)}, {1, hex(0x34503f)}});
        cairo_fill(cr);
        cairo_save(cr);
        peaks(cr, front, kShore + 0.01);
        cairo_clip(cr);
        for (std::size_t i = 1; i + 1 < front.size(); i += 2) {
            // The front range has ten points and ends on a summit at index 9. The bound i + 1 <
            // size stops before it, because it has no valley to its right.
            const Pt face[] = {front[i], front[i + 1], {front[i].x + 0.03, kShore}};
            polygon(cr, face);
        }
        set(cr, hex(0x1a2a20), 0.3);
        cairo_fill(cr);
        cairo_restore(cr);
        for (const Pine& p : pines) pine(cr, p.x, p.base, p.h, p.h * 0.4, mirror ? hex(0x1c3a2a) : hex(0x1f4030));
    };
    draw_land(false);
    // The lake: the same land flipped about the shore line, then water over it.
    cairo_save(cr);
    cairo_rectangle(cr, -0.05, kShore, 1.1, 0.5);
    cairo_clip(cr);
    // Together with the scale below this maps y to 1.2 - y: the shore at 0.6 stays in place and a
    // summit at 0.2 lands at 1.0. The clip is set before the flip, so it is given in picture
    // coordinates and keeps the reflection below the shore.
    cairo_translate(cr, 0, 2 * kShore);
    cairo_scale(cr, 1, -1);
    // The sky gradient is set again after the flip so that it is mirrored as well, with its pale
    // end at the shore. The rectangle from 0.1 to 0.6 becomes 0.6 to 1.1 in the picture.
    linear(cr, 0, 0, 0, kShore, {{0, hex(0x3f86d4)}, {0.7, hex(0xa8d0f0)}, {1, hex(0xdcecf8)}});
    fill_rect(cr, -0.05, 0.1, 1.1, kShore - 0.1);
    draw_land(true);
    cairo_restore(cr);
    // The water is thin at the shore and dense at the bottom, so the reflection is clearest far
    // away and sinks into dark water near the viewer. It must come after the restore, or it would
    // be flipped too.
    linear(cr, 0, kShore, 0, 1, {{0, hex(0x2a6a8a), 0.35}, {1, hex(0x123a50), 0.85}});
    fill_rect(cr, -0.05, kShore, 1.1, 0.5);
    for (int i = 0; i < 60; ++i) streak(cr, rng.range(-0.05, 1.0), rng.range(kShore + 0.01, 1.0), rng.range(0.02, 0.15), 0.0025);
    set(cr, kWhite, 0.22);
    cairo_fill(cr);

    // A red canoe.
    ellipse(cr, 0.72, 0.832, 0.13, 0.008);
    set(cr, hex(0x0a2a3a), 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, 0.6, 0.8);
    // The hull lies between two curves with the same end points. Halfway along, the lower one is
    // at y = 0.826 and the upper at 0.809, so the boat is about 0.017 deep there and runs to a
    // point at each end.
    cairo_curve_to(cr, 0.64, 0.835, 0.8, 0.835, 0.84, 0.8);
    cairo_curve_to(cr, 0.78, 0.812, 0.66, 0.812, 0.6, 0.8);
    cairo_close_path(cr);
    set(cr, hex(0xc0392b));
    cairo_fill(cr);
    cairo_move_to(cr, 0.61, 0.805);
    cairo_curve_to(cr, 0.66, 0.816, 0.78, 0.816, 0.83, 0.805);
    cairo_set_line_width(cr, 0.003);
    set(cr, hex(0x7a1e14));
    cairo_stroke(cr);
    // Paddler.
    set(cr, hex(0x2a3a4a));
    ellipse(cr, 0.7, 0.795, 0.012, 0.018);
    cairo_fill(cr);
    circle(cr, 0.7, 0.77, 0.008);
    set(cr, hex(0xe8b88a));
    cairo_fill(cr);
    cairo_move_to(cr, 0.67, 0.76);
    cairo_line_to(cr, 0.74, 0.83);
    cairo_set_line_width(cr, 0.003);
    set(cr, hex(0x6a4a2a));
    cairo_stroke(cr);

    // Rocks and grass in the foreground.
    struct Rock {
        double x, y, rx, ry;
    };
    const Rock rocks[] = {{0.08, 0.95, 0.16, 0.08}, {0.26, 0.98, 0.1, 0.05}, {0.0, 0.86, 0.08, 0.05}, {0.95, 0.97, 0.12, 0.06}};
    for (const Rock& r : rocks) {
        ellipse(cr, r.x, r.y, r.rx, r.ry);
        linear(cr, 0, r.y - r.ry, 0, r.y + r.ry, {{0, hex(0xb8b8b0)}, {0.5, hex(0x8a8a84)}, {1, hex(0x4a4a48)}});
        cairo_fill(cr);
        ellipse(cr, r.x - r.rx * 0.3, r.y - r.ry * 0.5, r.rx * 0.4, r.ry * 0.2);
        set(cr, kWhite, 0.25);
        cairo_fill(cr);
    }
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(-0.02, 0.4), y = rng.range(0.9, 1.02);
        cairo_move_to(cr, x, y);
        cairo_rel_line_to(cr, rng.range(-0.012, 0.012), -rng.range(0.02, 0.05));
    }
    cairo_set_line_width(cr, 0.0035);
    set(cr, hex(0x5a8a3a));
    cairo_stroke(cr);
}

// 9. A forest path in autumn under warm light, trunks and a carpet of leaves.
void paint_autumn_forest(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 0.65, {{0, hex(0xf2c27a)}, {0.55, hex(0xfbe4b0)}, {1, hex(0xe9b070)}});
    cairo_paint(cr);
    glow(cr, 0.52, 0.42, 0.45, {{0, hex(0xfff6da), 0.85}, {1, hex(0xfff6da), 0}});

    // Far trees in haze.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(0.0, 1.0), w = rng.range(0.006, 0.012);
        set(cr, hex(0xb88a5a), 0.55);
        fill_rect(cr, x, 0.2, w, 0.45);
    }
    const Rgb haze[] = {hex(0xe8a860), hex(0xf0c888), hex(0xd89050)};
    dabs(cr, rng, {170, -0.05, 0.05, 1.05, 0.45, 0.02, 0.05, 0, 0.55}, haze);

    // Light shafts.
    for (int i = 0; i < 5; ++i) {
        const double x = 0.2 + i * 0.16 + rng.range(-0.03, 0.03), w = rng.range(0.03, 0.07);
        // A shaft slants to the right and widens on the way down, from w at the top to w + 0.08 at
        // the bottom. All five share one fill, so crossing shafts do not get brighter.
        const Pt ray[] = {{x, -0.02}, {x + w, -0.02}, {x + w + 0.2, 0.75}, {x + 0.12, 0.75}};
        polygon(cr, ray);
    }
    set(cr, hex(0xfffaf0), 0.12);
    cairo_fill(cr);

    // Ground and path.
    constexpr double kGround = 0.62;
    linear(cr, 0, kGround, 0, 1, {{0, hex(0xa8602a)}, {1, hex(0x5a2e14)}});
    fill_rect(cr, -0.05, kGround, 1.1, 0.5);
    cairo_move_to(cr, 0.46, kGround);
    cairo_line_to(cr, 0.54, kGround);
    cairo_curve_to(cr, 0.6, 0.75, 0.72, 0.85, 0.86, 1.02);
    cairo_line_to(cr, 0.18, 1.02);
    cairo_curve_to(cr, 0.35, 0.85, 0.42, 0.75, 0.46, kGround);
    cairo_close_path(cr);
    linear(cr, 0, kGround, 0, 1, {{0, hex(0xe6c08a)}, {1, hex(0xb88a52)}});
    cairo_fill(cr);

    // Mid trunks, then big ones at the edges.
    struct Trunk {
        double x, w, top;
        Rgb c;
    };
    std::vector<Trunk> trunks;
    for (int i = 0; i < 9; ++i) {
        // The mid trunks keep out of 0.38 to 0.62, where the path begins and the light comes
        // through.
        const double x = i < 5 ? rng.range(0.02, 0.38) : rng.range(0.62, 0.95);
        trunks.push_back({x, rng.range(0.012, 0.022), -0.02, hex(0x7a4a2a)});
    }
    trunks.push_back({0.02, 0.07, -0.02, hex(0x3b2416)});
    trunks.push_back({0.86, 0.08, -0.02, hex(0x3b2416)});
    trunks.push_back({0.22, 0.04, -0.02, hex(0x4a2e1a)});
    for (const Trunk& t : trunks) {
        // Wide trunks are in the foreground and run off the bottom. For the others a thicker trunk
        // counts as nearer and stands lower: a width of 0.012 gives a foot at 0.704 and 0.022
        // gives 0.724. The vector's order is the painting order, so the big trunks were added
        // last.
        const double base = t.w > 0.03 ? 1.02 : kGround + 0.06 + t.w * 2;
        cairo_move_to(cr, t.x - t.w * 0.6, base);
        cairo_line_to(cr, t.x - t.w * 0.4, t.top);
        cairo_line_to(cr, t.x + t.w * 0.4, t.top);
        cairo_line_to(cr, t.x + t.w * 0.6, base);
        cairo_close_path(cr);
        set(cr, t.c);
        cairo_fill(cr);
        if (t.w > 0.03) {
            // Bark and a lit edge.
            for (int k = 0; k < 14; ++k) {
                // Staying within 0.35 of the width keeps the bark marks inside the trunk, whose
                // half width is 0.4 of t.w at the top and 0.6 at the foot.
                const double bx = t.x + rng.range(-0.35, 0.35) * t.w, by = rng.range(0.0, 1.0);
                cairo_move_to(cr, bx, by);
                cairo_rel_line_to(cr, rng.range(-0.003, 0.003), rng.range(0.03, 0.08));
            }
            cairo_set_line_width(cr, 0.004);
            set(cr, hex(0x1e120a), 0.6);
            cairo_stroke(cr);
            cairo_rectangle(cr, t.x + t.w * 0.22, t.top, t.w * 0.14, base - t.top);
            set(cr, hex(0xd89050), 0.35);
            cairo_fill(cr);
        }
    }
    // Canopy.
    const Rgb leaves[] = {hex(0xd9622b), hex(0xc0392b), hex(0xe67e22), hex(0xf1c40f), hex(0xa93226)};
    const Rgb deep[] = {hex(0x8a2a1a), hex(0xa8401e), hex(0xb85a1a)};
    dabs(cr, rng, {60, -0.05, -0.06, 1.05, 0.26, 0.04, 0.07}, deep);
    dabs(cr, rng, {650, -0.05, -0.06, 1.05, 0.34, 0.007, 0.024}, leaves);
    // The two side clusters leave 0.32 to 0.68 free below the canopy, so the glow behind the path
    // stays visible.
    dabs(cr, rng, {110, -0.05, 0.26, 0.32, 0.46, 0.006, 0.02}, leaves);
    dabs(cr, rng, {110, 0.68, 0.26, 1.05, 0.46, 0.006, 0.02}, leaves);
    // Leaf litter, sparse on the path.
    auto on_path = [](double x, double y) {
        // Treats the path as having straight edges, from 0.46 to 0.54 at the far end (t = 0) to
        // 0.18 to 0.86 at t = 1. The painted edges curve inward, so this test covers slightly more
        // than the path itself.
        const double t = (y - kGround) / (1.0 - kGround);
        const double l = 0.46 - t * 0.28, r = 0.54 + t * 0.32;
        return x > l && x < r;
    };
    // A spot off the path passes at once; one on the path passes with a chance of 0.12. Because of
    // the short circuit, that chance is drawn only for spots on the path.
    dabs(cr, rng, {380, -0.05, kGround, 1.05, 1.02, 0.003, 0.012, 0.75}, leaves,
         [&](double x, double y) { return !on_path(x, y) || rng.chance(0.12); });
    // A few falling leaves.
    for (int i = 0; i < 16; ++i) {
        ellipse(cr, rng.range(0.1, 0.9), rng.range(0.3, 0.7), 0.008, 0.004, rng.range(0.0, kPi));
    }
    set(cr, hex(0xe67e22));
    cairo_fill(cr);
}

// 10. Dunes with lit and shaded faces, a camel caravan on a crest, a low sun.
void paint_desert_dunes(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 0.55, {{0, hex(0x2f98c4)}, {0.6, hex(0xb6e0e6)}, {1, hex(0xf8dcb0)}});
    cairo_paint(cr);
    glow(cr, 0.26, 0.24, 0.26, {{0, hex(0xffffff), 0.9}, {0.3, hex(0xfff2c0), 0.45}, {1, hex(0xfff2c0), 0}});
    circle(cr, 0.26, 0.24, 0.06);
    set(cr, hex(0xfffbe8));
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        ellipse(cr, rng.range(0.0, 1.0), rng.range(0.05, 0.38), rng.range(0.06, 0.16), rng.range(0.006, 0.012));
    }
    set(cr, kWhite, 0.5);
    cairo_fill(cr);
    // Two hawks circling high up.
    for (const Pt b : {Pt{0.62, 0.2}, Pt{0.7, 0.26}}) {
        cairo_move_to(cr, b.x - 0.02, b.y - 0.004);
        cairo_curve_to(cr, b.x - 0.01, b.y - 0.014, b.x - 0.004, b.y - 0.006, b.x, b.y);
        cairo_curve_to(cr, b.x + 0.004, b.y - 0.006, b.x + 0.01, b.y - 0.014, b.x + 0.02, b.y - 0.004);
    }
    cairo_set_line_width(cr, 0.0035);
    set(cr, hex(0x3a4a5a));
    cairo_stroke(cr);

    // A dune: a lit body with a shaded slip face to the right of each crest.
    struct Dune {
        double y, amp;
        Rgb lit, shade_c;
        int crests;
    };
    const Dune dunes[] = {{0.5, 0.05, hex(0xeab47a), hex(0xc98a5a), 3},
                          {0.62, 0.08, hex(0xf0b46a), hex(0xc27a44), 2},
                          {0.8, 0.12, hex(0xf6c27a), hex(0xc47a3e), 2}};
    std::vector<Pt> crest_line;
    for (const Dune& d : dunes) {
        std::vector<Pt> pts;
        // Two segments per crest, so there are n + 1 points with valleys at even and crests at odd
        // indexes, and a valley at both ends. The spacing is 0.2 or 0.3, more than the sideways
        // jitter of 0.03 can undo, so x keeps increasing.
        const int n = d.crests * 2;
        for (int i = 0; i <= n; ++i) {
            const double x = -0.1 + i * 1.2 / n + rng.range(-0.03, 0.03);
            pts.push_back({x, i % 2 ? d.y - d.amp * rng.range(0.7, 1.0) : d.y + d.amp * rng.range(0.0, 0.3)});
        }
        cairo_move_to(cr, -0.1, 1.05);
        smooth_through(cr, pts, true);
        cairo_line_to(cr, 1.1, 1.05);
        cairo_close_path(cr);
        linear(cr, 0, d.y - d.amp, 0, 1.0, {{0, shade(d.lit, 1.1)}, {1, shade(d.lit, 0.85)}});
        cairo_fill(cr);
        // Slip faces: right of a ridge line falling from each crest, left of the line rising
        // from the next valley; clipped to the dune so the crest stays one clean edge.
        cairo_save(cr);
        cairo_move_to(cr, -0.1, 1.05);
        smooth_through(cr, pts, true);
        cairo_line_to(cr, 1.1, 1.05);
        cairo_close_path(cr);
        cairo_clip(cr);
        for (int i = 1; i < n; i += 2) {
            // i is odd and below the even n, so i + 1 is a valid index and is the valley to the
            // right of this crest.
            const Pt top = pts[static_cast<std::size_t>(i)], valley = pts[static_cast<std::size_t>(i + 1)];
            const double bottom = d.y + d.amp * 2.2;
            cairo_move_to(cr, top.x, top.y);
            // Goes 0.2 above the crest on purpose. The clip cuts the surplus away along the dune's
            // curved outline, which straight lines from crest to valley would not follow.
            cairo_line_to(cr, top.x, top.y - 0.2);
            cairo_line_to(cr, valley.x, top.y - 0.2);
            cairo_line_to(cr, valley.x, valley.y);
            cairo_curve_to(cr, valley.x - 0.04, valley.y + 0.04, valley.x - 0.06, bottom - 0.04, valley.x - 0.08, bottom);
            cairo_line_to(cr, top.x + 0.12, bottom);
            cairo_curve_to(cr, top.x + 0.05, top.y + d.amp, top.x + 0.01, top.y + 0.04, top.x, top.y);
            cairo_close_path(cr);
            linear(cr, 0, top.y, 0, bottom, {{0, d.shade_c, 0.9}, {1, shade(d.shade_c, 0.85), 0.9}});
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // Wind ripples on the lit faces.
        for (int k = 0; k < 18; ++k) {
            const double x = rng.range(-0.05, 1.0), y = rng.range(d.y, d.y + 0.25), len = rng.range(0.05, 0.15);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + len * 0.3, y - 0.006, x + len * 0.6, y + 0.006, x + len, y);
        }
        cairo_set_line_width(cr, 0.0025);
        set(cr, shade(d.shade_c, 0.9), 0.35);
        cairo_stroke(cr);
        // Filled only on the first pass, so it keeps the points of the farthest dune. The caravan
        // then uses index 1, which is that dune's first crest.
        if (crest_line.empty()) crest_line = pts;
    }

    // Caravan walking along the far crest.
    const Pt crest = crest_line[1];
    for (int i = 0; i < 4; ++i) {
        // Each camel stands 0.045 further right and 0.004 lower than the one before, following the
        // slope down from the crest. y is the ground under the feet and s scales all body parts.
        const double x = crest.x + 0.1 + i * 0.045, y = crest.y + 0.012 + i * 0.004, s = 0.018;
        set(cr, hex(0x5a3a22));
        ellipse(cr, x, y - s * 0.9, s * 0.75, s * 0.35);
        circle(cr, x - s * 0.1, y - s * 1.2, s * 0.32);
        cairo_fill(cr);
        cairo_move_to(cr, x + s * 0.65, y - s * 1.0);
        cairo_line_to(cr, x + s * 0.95, y - s * 1.6);
        cairo_line_to(cr, x + s * 1.2, y - s * 1.55);
        cairo_move_to(cr, x - s * 0.5, y - s * 0.7);
        cairo_line_to(cr, x - s * 0.55, y);
        cairo_move_to(cr, x + s * 0.45, y - s * 0.7);
        cairo_line_to(cr, x + s * 0.5, y);
        cairo_set_line_width(cr, s * 0.18);
        cairo_stroke(cr);
    }
    // Dry shrubs and stones on the near dune.
    const Rgb shrubs[] = {hex(0x8a7a3a), hex(0x6a5a2a), hex(0xa89050)};
    for (int i = 0; i < 7; ++i) {
        const double x = rng.range(0.05, 0.95), y = rng.range(0.88, 0.98);
        dabs(cr, rng, {10, x - 0.025, y - 0.015, x + 0.025, y, 0.004, 0.01}, shrubs);
        ellipse(cr, x + 0.02, y + 0.004, 0.035, 0.005);
        set(cr, hex(0x9a5a2a), 0.4);
        cairo_fill(cr);
    }
}

}  // namespace content::art::detail
