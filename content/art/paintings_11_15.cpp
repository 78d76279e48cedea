// Paintings 11-15: tropical beach, lavender fields, winter village, koi pond, balloon festival.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/art/paintings_internal.hpp"

namespace content::art::detail {

using namespace kit;

namespace {

// A palm: a leaning trunk of rings and a crown of drooping fronds.
void palm(cairo_t* cr, Rng& rng, double bx, double by, double tx, double ty, double size) {
    // Trunk: a tapering band along a quadratic curve, with ring marks across it.
    const double mx = (bx + tx) / 2 + size * 0.8, my = (by + ty) / 2;
    constexpr int kSteps = 24;
    std::vector<Pt> left, right;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps, u = 1 - t;
        const double x = u * u * bx + 2 * u * t * mx + t * t * tx, y = u * u * by + 2 * u * t * my + t * t * ty;
        // Derivative of the quadratic curve, used to get the direction across the trunk. Halfway
        // up it equals top minus base, so those two points must differ or the division by len
        // below fails.
        const double dx = 2 * u * (mx - bx) + 2 * t * (tx - mx), dy = 2 * u * (my - by) + 2 * t * (ty - my);
        const double len = std::hypot(dx, dy), w = size * (0.16 - 0.07 * t);
        // w is half the trunk's width and shrinks from 0.16 to 0.09 of size; for size 0.07 that is
        // 0.0112 at the base and 0.0063 at the crown. The offset follows the normal, so the width
        // holds where the trunk bends.
        left.push_back({x - dy / len * w, y + dx / len * w});
        right.push_back({x + dy / len * w, y - dx / len * w});
    }
    std::vector<Pt> outline(left.begin(), left.end());
    // The right side is added in reverse, so the outline goes up one edge and down the other. In
    // the same order the polygon would cross itself.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    polygon(cr, outline);
    linear(cr, bx - size * 0.2, 0, bx + size * 0.2, 0, {{0, hex(0x9a7048)}, {1, hex(0x5e3e20)}});
    cairo_fill(cr);
    for (int i = 1; i < kSteps; ++i) {
        cairo_move_to(cr, left[static_cast<std::size_t>(i)].x, left[static_cast<std::size_t>(i)].y);
        cairo_line_to(cr, right[static_cast<std::size_t>(i)].x, right[static_cast<std::size_t>(i)].y);
    }
    cairo_set_line_width(cr, size * 0.03);
    set(cr, hex(0x4a2e14), 0.6);
    cairo_stroke(cr);
    for (int k = 0; k < 9; ++k) {
        // Nine fronds fan out evenly around straight up, which is k = 4. The outer ones are 1.6
        // radians to either side, just past level, before the small jitter.
        const double a = -kPi / 2 + (k - 4) * 0.4 + rng.range(-0.1, 0.1);
        const double len = size * rng.range(3.0, 3.8);
        // The added 0.55 len outweighs the largest upward part, 0.5 len, so each tip ends at least
        // 0.05 len below the crown and the frond droops. That also keeps the crown-to-tip distance
        // nl above zero. The bend point below stays higher, which gives the arch.
        const double ex = tx + std::cos(a) * len, ey = ty + std::sin(a) * len * 0.5 + len * 0.55;
        const double cx = tx + std::cos(a) * len * 0.6, cy = ty + std::sin(a) * len * 0.6 - size * 0.2;
        // Leaf as a crescent between two curves from the crown to the tip.
        const double nx = -(ey - ty), ny = ex - tx, nl = std::hypot(nx, ny);
        const double off = size * 0.5;
        cairo_move_to(cr, tx, ty);
        // Each edge has its last control point on the tip, so the leaf ends in a sharp point. The
        // edges are pushed apart by off on either side and are widest a third of the way along,
        // about 0.44 of size.
        cairo_curve_to(cr, cx + nx / nl * off, cy + ny / nl * off, ex, ey, ex, ey);
        cairo_curve_to(cr, ex, ey, cx - nx / nl * off, cy - ny / nl * off, tx, ty);
        cairo_close_path(cr);
        set(cr, k % 2 ? hex(0x2e8b3e) : hex(0x1f6b2c));
        cairo_fill(cr);
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, cx, cy, ex, ey, ex, ey);
        cairo_set_line_width(cr, size * 0.035);
        set(cr, hex(0x7ab85a), 0.8);
        cairo_stroke(cr);
    }
    // The coconuts are drawn after the fronds, so they cover the place where the leaves meet.
    for (int c = 0; c < 3; ++c) circle(cr, tx + (c - 1) * size * 0.13, ty + size * 0.12, size * 0.09);
    set(cr, hex(0x5a3a1a));
    cairo_fill(cr);
}
}  // namespace

// 11. A palm beach: turquoise water, foam on the sand, a striped umbrella.
void paint_tropical_beach(cairo_t* cr, Rng& rng) {
    constexpr double kHorizon = 0.45;
    linear(cr, 0, 0, 0, kHorizon, {{0, hex(0x1b86d0)}, {1, hex(0x9ad8f4)}});
    cairo_paint(cr);
    cloud(cr, rng, 0.55, 0.12, 0.3, kWhite, hex(0xd4e6f4));
    cloud(cr, rng, 0.88, 0.26, 0.2, kWhite, hex(0xd4e6f4));
    cloud(cr, rng, 0.3, 0.32, 0.14, kWhite, hex(0xdce9f4), 0.9);
    // Island on the horizon.
    ellipse(cr, 0.72, kHorizon, 0.12, 0.03);
    set(cr, hex(0x2f7d4a));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const double x = 0.66 + i * 0.05;
        cairo_move_to(cr, x, kHorizon - 0.02);
        cairo_line_to(cr, x + 0.005, kHorizon - 0.055);
        cairo_set_line_width(cr, 0.003);
        set(cr, hex(0x3a5a2a));
        cairo_stroke(cr);
        // f - 1.5 runs through -1.5, -0.5, 0.5 and 1.5, so one expression sets both the sideways
        // shift and the tilt. The fronds mirror each other and hang down on both sides.
        for (int f = 0; f < 4; ++f) ellipse(cr, x + 0.005 + (f - 1.5) * 0.008, kHorizon - 0.056, 0.012, 0.004, (f - 1.5) * 0.5);
        set(cr, hex(0x2a6a3a));
        cairo_fill(cr);
    }

    linear(cr, 0, kHorizon, 0, 0.74, {{0, hex(0x0b6fa4)}, {0.5, hex(0x19a8c4)}, {1, hex(0x6ee6d6)}});
    // The sea goes down to 0.75, past the lowest point of the sand's edge at 0.74, so no sky shows
    // between water and beach.
    fill_rect(cr, -0.05, kHorizon, 1.1, 0.3);
    for (int i = 0; i < 120; ++i) {
        // One value t controls depth and size together. A glint near the horizon is 0.01 long and
        // 0.002 thick; one at t = 1 is 0.05 long and 0.004 thick. Those that fall on the beach are
        // hidden when the sand is painted.
        const double t = rng.uniform(), y = kHorizon + 0.005 + t * 0.25;
        streak(cr, rng.range(-0.05, 1.0), y, 0.01 + 0.04 * t, 0.002 + 0.002 * t);
    }
    set(cr, kWhite, 0.45);
    cairo_fill(cr);

    // Sand with a wet band and two lines of foam.
    const Pt shore[] = {{-0.05, 0.74}, {0.2, 0.7}, {0.45, 0.73}, {0.7, 0.69}, {1.05, 0.72}};
    // Leaves the beach outline, shifted down by dy, as the current path for the caller to fill.
    // The wet sand, the dry sand and the foam all come from the same shore points, so they stay
    // parallel.
    auto shore_path = [&](double dy) {
        std::vector<Pt> pts;
        for (const Pt& p : shore) pts.push_back({p.x, p.y + dy});
        cairo_move_to(cr, -0.05, 1.05);
        smooth_through(cr, pts, true);
        cairo_line_to(cr, 1.05, 1.05);
        cairo_close_path(cr);
    };
    shore_path(0.0);
    set(cr, hex(0xd8b878));
    cairo_fill(cr);
    // Dry sand starts 0.025 lower than the wet layer, and the strip left between them is the wet
    // band.
    shore_path(0.025);
    linear(cr, 0, 0.72, 0, 1, {{0, hex(0xf5e2b4)}, {1, hex(0xe6c690)}});
    cairo_fill(cr);
    // The first line, 0.008 wide and centred at -0.004, ends right at the edge of the wet sand.
    // The second lies within the wet band. The sign of dy tells them apart when width and alpha
    // are chosen.
    for (const double dy : {-0.004, 0.012}) {
        std::vector<Pt> pts;
        for (const Pt& p : shore) pts.push_back({p.x, p.y + dy});
        smooth_through(cr, pts, false);
        cairo_set_line_width(cr, dy < 0 ? 0.008 : 0.004);
        set(cr, kWhite, dy < 0 ? 0.9 : 0.6);
        cairo_stroke(cr);
    }
    const Rgb sand[] = {hex(0xd8b67e), hex(0xfff0cc)};
    dabs(cr, rng, {260, -0.02, 0.76, 1.02, 1.02, 0.0015, 0.004, 0.6}, sand);

    // Umbrella with a striped canopy, a towel and a starfish.
    const double ux = 0.68, uy = 0.66;
    cairo_move_to(cr, ux, uy);
    // The pole is drawn before the canopy. It begins at uy, slightly above the canopy's lower edge
    // at the centre (uy + 0.005), so its top end is covered.
    cairo_line_to(cr, ux + 0.02, 0.9);
    cairo_set_line_width(cr, 0.006);
    set(cr, hex(0x6a5a4a));
    cairo_stroke(cr);
    ellipse(cr, ux + 0.03, 0.91, 0.15, 0.025);
    set(cr, hex(0xb89560), 0.5);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_move_to(cr, ux - 0.16, uy + 0.02);
    cairo_curve_to(cr, ux - 0.14, uy - 0.1, ux + 0.14, uy - 0.1, ux + 0.16, uy + 0.02);
    cairo_curve_to(cr, ux + 0.08, uy, ux - 0.08, uy, ux - 0.16, uy + 0.02);
    cairo_close_path(cr);
    // Clips to the canopy and keeps the path, so the same outline is filled white next. The red
    // wedges are then cut to the canopy's shape until the restore.
    cairo_clip_preserve(cr);
    set(cr, kWhite);
    cairo_fill(cr);
    for (int s = 0; s < 6; s += 2) {
        // Wedges 0, 2 and 4 are red and the white base shows in between. Their tip at uy - 0.09
        // lies above the canopy and their foot at uy + 0.03 below it, so the clip alone shapes the
        // top and the hem.
        const Pt wedge[] = {{ux, uy - 0.09}, {ux - 0.16 + s * 0.054, uy + 0.03}, {ux - 0.16 + (s + 1) * 0.054, uy + 0.03}};
        polygon(cr, wedge);
    }
    set(cr, hex(0xe8433a));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.48, 0.88);
    cairo_rotate(cr, -0.12);
    for (int s = 0; s < 5; ++s) {
        cairo_rectangle(cr, -0.1 + s * 0.04, -0.04, 0.04, 0.08);
        set(cr, s % 2 ? hex(0xf7c948) : hex(0x2a9dcf));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    star(cr, 0.88, 0.94, 0.03, 0.012, 5, 0.3);
    set(cr, hex(0xf08a3a));
    cairo_fill(cr);
    circle(cr, 0.3, 0.95, 0.025);
    set(cr, hex(0xf2f2f2));
    cairo_fill(cr);
    // The arc, a line to the centre and the close make a sector of 120 degrees, from straight up
    // to 30 degrees below level on the right. The blue one mirrors it on the left, and the
    // remaining third at the bottom stays white.
    cairo_arc(cr, 0.3, 0.95, 0.025, -kPi / 2, kPi / 6);
    cairo_line_to(cr, 0.3, 0.95);
    cairo_close_path(cr);
    set(cr, hex(0xe8433a));
    cairo_fill(cr);
    cairo_arc(cr, 0.3, 0.95, 0.025, kPi * 5 / 6, kPi * 3 / 2);
    cairo_line_to(cr, 0.3, 0.95);
    cairo_close_path(cr);
    set(cr, hex(0x2a7ad0));
    cairo_fill(cr);

    // Both palms are rooted below the lower edge. The smaller one is painted first and the big one
    // last, in front of everything else.
    palm(cr, rng, 0.95, 1.04, 0.88, 0.5, 0.045);
    palm(cr, rng, 0.08, 1.04, 0.2, 0.26, 0.07);
}

// 12. Rows of lavender running to a farmhouse and cypresses at sunset.
void paint_lavender_fields(cairo_t* cr, Rng& rng) {
    constexpr double kHorizon = 0.44;
    linear(cr, 0, 0, 0, kHorizon, {{0, hex(0x6f8fcf)}, {0.55, hex(0xe7b8b0)}, {1, hex(0xfde3b4)}});
    cairo_paint(cr);
    glow(cr, 0.74, 0.38, 0.3, {{0, hex(0xfff4d0), 0.95}, {0.25, hex(0xffd8a0), 0.5}, {1, hex(0xffc090), 0}});
    circle(cr, 0.74, 0.38, 0.045);
    set(cr, hex(0xfff6dc));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) ellipse(cr, rng.range(0.0, 1.0), rng.range(0.1, 0.32), rng.range(0.08, 0.18), rng.range(0.006, 0.012));
    set(cr, hex(0xf6c0b0), 0.6);
    cairo_fill(cr);

    ridge(cr, rng, kHorizon - 0.025, 0.04, 4, kHorizon + 0.02);
    set(cr, hex(0x9a8ab8));
    cairo_fill(cr);
    ridge(cr, rng, kHorizon - 0.005, 0.02, 5, kHorizon + 0.02);
    set(cr, hex(0x7f9a6f));
    cairo_fill(cr);

    // Farmhouse with cypresses and a round tree.
    const double fx = 0.36, fb = kHorizon + 0.005;
    set(cr, hex(0xe8d2ae));
    fill_rect(cr, fx, fb - 0.045, 0.1, 0.045);
    fill_rect(cr, fx + 0.1, fb - 0.03, 0.05, 0.03);
    set(cr, hex(0xb5533c));
    const Pt roof[] = {{fx - 0.006, fb - 0.045}, {fx + 0.05, fb - 0.068}, {fx + 0.106, fb - 0.045}};
    polygon(cr, roof);
    const Pt roof2[] = {{fx + 0.1, fb - 0.03}, {fx + 0.154, fb - 0.042}, {fx + 0.154, fb - 0.03}};
    polygon(cr, roof2);
    cairo_fill(cr);
    set(cr, hex(0x5a4a3a));
    for (int w = 0; w < 3; ++w) fill_rect(cr, fx + 0.014 + w * 0.03, fb - 0.034, 0.012, 0.014);
    for (int c = 0; c < 4; ++c) {
        // Three cypresses stand left of the house at steps of 0.025. The fourth is moved by 0.28
        // to fx + 0.165, just past the right end of the low wing at fx + 0.15. Centring the
        // ellipse at fb - h / 2 keeps its foot on the ground at any height.
        const double x = fx - 0.04 - c * 0.025 + (c == 3 ? 0.28 : 0), h = rng.range(0.08, 0.12);
        ellipse(cr, x, fb - h / 2, 0.01, h / 2);
        set(cr, hex(0x2f4a2a));
        cairo_fill(cr);
    }
    round_tree(cr, rng, fx + 0.2, fb, 0.09, hex(0x4a3a2a), hex(0x3a5a30), hex(0x4f7440), hex(0x6a8a50));

    // Rows toward a vanishing point on the horizon, soil between them.
    const Pt v{0.5, kHorizon - 0.01};
    linear(cr, 0, kHorizon, 0, 1, {{0, hex(0x7a6a4a)}, {1, hex(0x5a4a2a)}});
    fill_rect(cr, -0.05, kHorizon, 1.1, 0.7);
    // Takes a position on the bottom edge and returns where the line from it to the vanishing
    // point crosses height y. At y = 1 it returns xb. At the far edge, y = 0.443, distances from
    // v.x shrink to about 0.023 of their size, so the rows nearly meet.
    auto x_at = [&](double xb, double y) { return v.x + (xb - v.x) * (y - v.y) / (1.0 - v.y); };
    constexpr double kSpan = 0.17;
    const double y0 = kHorizon + 0.003, y1 = 1.02;
    for (int i = -40; i < 40; ++i) {
        // Rows are centred on multiples of kSpan, with 12 percent cut from each side. Row 0 spans
        // about 0.435 to 0.565 on the bottom edge, and roughly 0.041 of soil shows between
        // neighbours.
        const double b0 = v.x + (i - 0.5) * kSpan + kSpan * 0.12, b1 = v.x + (i + 0.5) * kSpan - kSpan * 0.12;
        if (x_at(b1, y0) < -0.06 || x_at(b0, y0) > 1.06) continue;
        // A row is a band of bushes: bulging edges toward the front.
        cairo_move_to(cr, x_at(b0, y0), y0);
        cairo_line_to(cr, x_at(b1, y0), y0);
        cairo_line_to(cr, x_at(b1, y1), y1);
        cairo_line_to(cr, x_at(b0, y1), y1);
        cairo_close_path(cr);
        linear(cr, 0, y0, 0, y1, {{0, hex(0x8f7ab8)}, {0.25, hex(0x7b5ea7)}, {1, hex(0x5e3f8f)}});
        cairo_fill(cr);
        if (b1 < -1.0 || b0 > 2.0) continue;
        std::array<std::vector<double>, 3> per;
        for (int k = 0; k < 46; ++k) {
            // The exponent draws bushes toward the viewer: 0.5 becomes about 0.66, which gives y
            // near 0.82 and a radius near 0.009.
            const double t = std::pow(rng.uniform(), 0.6), y = y0 + (y1 - y0) * t;
            const double x = x_at(b0 + (b1 - b0) * rng.uniform(), y);
            if (x < -0.05 || x > 1.05) continue;
            // x, y and radius are stored as flat triples, one list per tone. The loop that draws
            // them steps by 3, so values have to be added three at a time.
            per[static_cast<std::size_t>(k % 3)].insert(per[static_cast<std::size_t>(k % 3)].end(), {x, y, 0.001 + 0.012 * t});
        }
        const Rgb tones[] = {hex(0xb39ae0), hex(0x4a2d78), hex(0x9a7fd0)};
        for (std::size_t s = 0; s < 3; ++s) {
            for (std::size_t q = 0; q + 2 < per[s].size(); q += 3) circle(cr, per[s][q], per[s][q + 1], per[s][q + 2]);
            set(cr, tones[s]);
            cairo_fill(cr);
        }
    }
    // Uses the colour at the foot of the sky, so the far rows melt into it. The alpha reaches zero
    // where the rectangle ends, which hides its lower edge.
    linear(cr, 0, kHorizon, 0, kHorizon + 0.1, {{0, hex(0xfde3b4), 0.55}, {1, hex(0xfde3b4), 0}});
    fill_rect(cr, -0.05, kHorizon, 1.1, 0.1);
    // Stalks close up along the bottom.
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(-0.02, 1.02), top = rng.range(0.86, 0.94);
        cairo_move_to(cr, x, 1.02);
        cairo_line_to(cr, x + rng.range(-0.02, 0.02), top);
    }
    cairo_set_line_width(cr, 0.003);
    set(cr, hex(0x5a7a3a));
    cairo_stroke(cr);
    // The florets are scattered on their own, not attached to stalks. Their band, 0.86 to 0.97,
    // covers the range of the stalk tops, 0.86 to 0.94, so together they read as flower heads.
    for (int i = 0; i < 140; ++i) ellipse(cr, rng.range(-0.02, 1.02), rng.range(0.86, 0.97), 0.004, 0.008, rng.range(-0.3, 0.3));
    set(cr, hex(0x8e6ad0));
    cairo_fill(cr);
}

// 13. A snowy village at dusk: lit windows, a church, snowy pines, falling snow.
void paint_winter_village(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 0.58, {{0, hex(0x24386e)}, {0.6, hex(0x7d8ec8)}, {1, hex(0xf2c4b8)}});
    cairo_paint(cr);
    const Rgb stars[] = {kWhite};
    dabs(cr, rng, {60, 0, 0, 1, 0.25, 0.001, 0.0025, 0, 0.8}, stars);
    circle(cr, 0.16, 0.14, 0.045);
    set(cr, hex(0xfdf6e0));
    cairo_fill(cr);
    // A darker disc, shifted up and to the right, covers most of the moon and leaves a crescent on
    // the lower left, about 0.027 at its thickest.
    circle(cr, 0.18, 0.13, 0.04);
    set(cr, hex(0x2a3e74));
    cairo_fill(cr);

    ridge(cr, rng, 0.5, 0.06, 4);
    linear(cr, 0, 0.44, 0, 0.62, {{0, hex(0xdfe6f4)}, {1, hex(0xb6c2dc)}});
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) pine(cr, rng.range(0.0, 1.0), rng.range(0.5, 0.56), 0.05, 0.025, hex(0x3a5a6a));

    ridge(cr, rng, 0.64, 0.04, 3);
    linear(cr, 0, 0.58, 0, 0.8, {{0, hex(0xeef2fa)}, {1, hex(0xc8d2e6)}});
    cairo_fill(cr);

    // Houses along the hill.
    struct House {
        double x, w, h;
        Rgb wall;
    };
    const House houses[] = {{0.04, 0.13, 0.1, hex(0xa8402e)}, {0.19, 0.1, 0.08, hex(0xd8a040)}, {0.52, 0.12, 0.09, hex(0x3a6a8a)},
                            {0.67, 0.1, 0.11, hex(0x8a5a3a)}, {0.8, 0.14, 0.085, hex(0xb84a50)}};
    constexpr double kBase = 0.7;
    // All the glows are painted before any house. In a single loop, the glow of one house would
    // spill over the wall of the house before it.
    for (const House& hs : houses) {
        glow(cr, hs.x + hs.w / 2, kBase - hs.h / 2, hs.w * 1.1, {{0, hex(0xffc870), 0.35}, {1, hex(0xffc870), 0}});
    }
    for (const House& hs : houses) {
        const double top = kBase - hs.h;
        set(cr, hs.wall);
        fill_rect(cr, hs.x, top, hs.w, hs.h);
        set(cr, shade(hs.wall, 0.7));
        fill_rect(cr, hs.x + hs.w * 0.7, top, hs.w * 0.3, hs.h);
        // Chimney with smoke.
        set(cr, hex(0x4a3a3a));
        // The chimney comes before the roof, and its foot is only 0.02 above the wall top, so the
        // roof slope hides the lower part and it seems to rise from behind.
        fill_rect(cr, hs.x + hs.w * 0.68, top - 0.06, 0.014, 0.04);
        for (int k = 0; k < 6; ++k) circle(cr, hs.x + hs.w * 0.68 + 0.007 + k * 0.01, top - 0.075 - k * 0.016, 0.006 + k * 0.002);
        set(cr, hex(0xd8dcea), 0.3);
        cairo_fill(cr);
        // Roof, then its snow.
        const Pt roof[] = {{hs.x - 0.012, top}, {hs.x + hs.w / 2, top - hs.w * 0.45}, {hs.x + hs.w + 0.012, top}};
        polygon(cr, roof);
        set(cr, hex(0x3a2a2a));
        cairo_fill(cr);
        // A closed band: the first three points run over the outside of the roof, the last three
        // come back beneath. At the ridge it reaches from 0.012 above the roof to 0.004 below it,
        // so it is 0.016 thick.
        const Pt snow[] = {{hs.x - 0.016, top + 0.004}, {hs.x + hs.w / 2, top - hs.w * 0.45 - 0.012},
                           {hs.x + hs.w + 0.016, top + 0.004}, {hs.x + hs.w + 0.01, top - 0.008},
                           {hs.x + hs.w / 2, top - hs.w * 0.45 + 0.004}, {hs.x - 0.01, top - 0.008}};
        polygon(cr, snow);
        set(cr, hex(0xf6f8fc));
        cairo_fill(cr);
        // Windows and door.
        set(cr, hex(0xffd36a));
        const int cols = hs.w > 0.11 ? 3 : 2;
        for (int c = 0; c < cols; ++c) fill_rect(cr, hs.x + 0.015 + c * (hs.w - 0.03) / cols, top + 0.02, 0.018, 0.022);
        set(cr, hex(0x3a2418));
        // The door starts 0.035 above the base and the windows end 0.042 below the wall top, so a
        // house needs a height above 0.077 to keep them apart. The lowest one is 0.08.
        fill_rect(cr, hs.x + hs.w * 0.4, kBase - 0.035, 0.022, 0.035);
    }
    // Church with a steeple.
    {
        const double x = 0.35, w = 0.11, top = 0.56;
        set(cr, hex(0xe8e0d0));
        fill_rect(cr, x, top, w, kBase - top);
        // The tower reaches 0.01 into the nave, so the two join without a gap. The snowy roof is
        // painted later, across its foot.
        fill_rect(cr, x + 0.03, 0.44, 0.05, top - 0.44 + 0.01);
        const Pt spire[] = {{x + 0.024, 0.445}, {x + 0.055, 0.33}, {x + 0.086, 0.445}};
        polygon(cr, spire);
        set(cr, hex(0x4a5a6a));
        cairo_fill(cr);
        const Pt spire_snow[] = {{x + 0.055, 0.33}, {x + 0.04, 0.39}, {x + 0.055, 0.38}};
        polygon(cr, spire_snow);
        set(cr, hex(0xf6f8fc));
        cairo_fill(cr);
        cairo_move_to(cr, x + 0.055, 0.33);
        cairo_line_to(cr, x + 0.055, 0.3);
        cairo_move_to(cr, x + 0.045, 0.312);
        cairo_line_to(cr, x + 0.065, 0.312);
        cairo_set_line_width(cr, 0.003);
        set(cr, hex(0xd8b860));
        cairo_stroke(cr);
        const Pt roof[] = {{x - 0.01, top + 0.005}, {x + w / 2, top - 0.03}, {x + w + 0.01, top + 0.005}};
        polygon(cr, roof);
        set(cr, hex(0xf6f8fc));
        cairo_fill(cr);
        set(cr, hex(0xffd36a));
        rounded_rect(cr, x + 0.045, 0.47, 0.02, 0.03, 0.01);
        cairo_fill(cr);
        for (int c = 0; c < 3; ++c) {
            rounded_rect(cr, x + 0.015 + c * 0.032, top + 0.04, 0.016, 0.03, 0.008);
        }
        cairo_fill(cr);
    }

    // Foreground snow with pines, a fence and a snowman.
    const Pt front[] = {{-0.05, 0.8}, {0.3, 0.77}, {0.6, 0.8}, {1.05, 0.76}};
    cairo_move_to(cr, -0.05, 1.05);
    smooth_through(cr, front, true);
    cairo_line_to(cr, 1.05, 1.05);
    cairo_close_path(cr);
    linear(cr, 0, 0.76, 0, 1, {{0, hex(0xf8fafe)}, {1, hex(0xccd6ea)}});
    cairo_fill(cr);
    for (int i = 0; i < 10; ++i) {
        const double x = 0.04 + i * 0.06;
        set(cr, hex(0x6a4a3a));
        fill_rect(cr, x, 0.79 + i * 0.003, 0.008, 0.06);
    }
    fill_rect(cr, 0.03, 0.805, 0.56, 0.007);
    fill_rect(cr, 0.03, 0.83, 0.56, 0.007);
    for (int i = 0; i < 10; ++i) {
        // Snow caps for the posts. They repeat the post formula, with x moved by 0.004 to the
        // middle of the 0.008 wide post, so a change to the spacing or the slope must be made in
        // both loops.
        ellipse(cr, 0.044 + i * 0.06, 0.79 + i * 0.003, 0.008, 0.004);
    }
    set(cr, kWhite);
    cairo_fill(cr);
    auto snowy_pine = [&](double x, double base, double h) {
        pine(cr, x, base, h, h * 0.5, hex(0x24503a));
        for (int i = 0; i < 3; ++i) {
            // Three overlapping tiers, from the top down. For i = 0 the tier runs from base - h to
            // base - 0.52 h with a half width of 0.14 h; for i = 2 from base - 0.52 h to base -
            // 0.12 h with 0.25 h. The snow takes only the upper part of each tier.
            const double top = base - h + i * h * 0.24, bot = base - h * 0.12 - (2 - i) * h * 0.2, half = h * 0.5 * (0.28 + 0.11 * i);
            const Pt cap[] = {{x, top}, {x + half * 0.6, top + (bot - top) * 0.55}, {x, top + (bot - top) * 0.4},
                              {x - half * 0.6, top + (bot - top) * 0.55}};
            polygon(cr, cap);
        }
        set(cr, hex(0xf4f8fc));
        cairo_fill(cr);
    };
    snowy_pine(0.9, 0.86, 0.26);
    snowy_pine(0.78, 0.84, 0.17);
    snowy_pine(0.02, 0.98, 0.3);
    // Snowman.
    const double sx = 0.66, sy = 0.92;
    ellipse(cr, sx + 0.02, sy + 0.045, 0.07, 0.012);
    set(cr, hex(0x8a9ac0), 0.5);
    cairo_fill(cr);
    // Each pair is an offset from sy and a radius. The balls are painted from the bottom up and
    // overlap by 0.011 and 0.007, so each one sits on the one below.
    for (const auto& [dy, r] : {std::pair{0.0, 0.05}, std::pair{-0.075, 0.036}, std::pair{-0.13, 0.026}}) {
        circle(cr, sx, sy + dy, r);
        // The bright inner circle is shifted up and to the left by 0.35 r while the outer one is
        // the ball itself, so the shading reads as light from the upper left. The fill keeps the
        // path for the outline stroke.
        radial2(cr, sx - r * 0.35, sy + dy - r * 0.35, r * 0.1, sx, sy + dy, r, {{0, kWhite}, {0.6, hex(0xeef2fa)}, {1, hex(0xaab8d6)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.002);
        set(cr, hex(0x9aa8c8));
        cairo_stroke(cr);
    }
    set(cr, hex(0xd8402a));
    // The scarf runs from 0.812 to 0.824 and hides the join between the head, which ends at 0.816,
    // and the middle ball, which begins at 0.809.
    fill_rect(cr, sx - 0.03, sy - 0.108, 0.06, 0.012);
    fill_rect(cr, sx + 0.01, sy - 0.108, 0.012, 0.04);
    set(cr, hex(0x2a2a2a));
    fill_rect(cr, sx - 0.024, sy - 0.165, 0.048, 0.008);
    fill_rect(cr, sx - 0.016, sy - 0.2, 0.032, 0.036);
    for (int k = 0; k < 3; ++k) circle(cr, sx, sy - 0.085 + k * 0.02, 0.004);
    circle(cr, sx - 0.009, sy - 0.135, 0.003);
    circle(cr, sx + 0.009, sy - 0.135, 0.003);
    cairo_fill(cr);
    const Pt nose[] = {{sx, sy - 0.13}, {sx + 0.03, sy - 0.125}, {sx, sy - 0.122}};
    polygon(cr, nose);
    set(cr, hex(0xf0802a));
    cairo_fill(cr);

    // Falling snow over everything.
    const Rgb flakes[] = {kWhite};
    // Painted last so that the flakes fall in front of the houses, trees and snowman as well as
    // the sky.
    dabs(cr, rng, {300, -0.02, -0.02, 1.02, 1.02, 0.0015, 0.005, 0, 0.85}, flakes);
}

// 14. Koi among lily pads and lotus flowers in a dark green pond.
void paint_koi_pond(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 1, {{0, hex(0x1f5f5a)}, {0.5, hex(0x1a4f52)}, {1, hex(0x0f3540)}});
    cairo_paint(cr);
    glow(cr, 0.45, 0.42, 0.55, {{0, hex(0x3f9a88), 0.6}, {1, hex(0x3f9a88), 0}});
    const Rgb pebbles[] = {hex(0x4a7a6a), hex(0x2a5a50), hex(0x6a8a70)};
    dabs(cr, rng, {220, 0, 0, 1, 1, 0.006, 0.02, 0, 0.25}, pebbles);
    // Ripples.
    for (const Pt c : {Pt{0.3, 0.3}, Pt{0.7, 0.62}, Pt{0.2, 0.8}}) {
        for (int k = 1; k <= 4; ++k) ellipse(cr, c.x, c.y, 0.03 * k, 0.02 * k);
        cairo_set_line_width(cr, 0.0025);
        set(cr, kWhite, 0.14);
        cairo_stroke(cr);
    }

    // Koi: shadow on the bottom, then the body with its patches.
    struct Koi {
        double x, y, angle, len;
        Rgb patch;
        bool white;
    };
    const Koi fish[] = {{0.32, 0.42, 0.4, 0.2, hex(0xf26b1d), true},  {0.62, 0.3, 2.6, 0.17, hex(0xd63a1f), true},
                        {0.55, 0.74, -0.3, 0.22, hex(0xf5a623), false}, {0.18, 0.62, 1.9, 0.15, hex(0x222222), true},
                        {0.82, 0.5, -2.2, 0.16, hex(0xf26b1d), true},   {0.4, 0.9, 3.3, 0.14, hex(0xe8e8e8), false},
                        {0.78, 0.88, -1.0, 0.13, hex(0xd63a1f), true}};
    // Traces the body in the fish's own frame, with the nose at the origin and the body running
    // along +x to 0.8 L; the tail goes on to 1.08 L. A koi's x and y therefore mark its nose, and
    // its angle points from nose to tail.
    auto body = [&](double L) {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, L * 0.05, -L * 0.16, L * 0.45, -L * 0.15, L * 0.8, -L * 0.03);
        cairo_line_to(cr, L * 0.8, L * 0.03);
        cairo_curve_to(cr, L * 0.45, L * 0.15, L * 0.05, L * 0.16, 0, 0);
        cairo_close_path(cr);
    };
    for (const Koi& k : fish) {
        const double L = k.len;
        cairo_save(cr);
        // The shadow offset is applied before the rotation, in picture coordinates. Every shadow
        // then falls down and to the right, whichever way the fish is turned.
        cairo_translate(cr, k.x + 0.012, k.y + 0.016);
        cairo_rotate(cr, k.angle);
        body(L);
        set(cr, hex(0x06201f), 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, k.x, k.y);
        cairo_rotate(cr, k.angle);
        const Rgb base = k.white ? hex(0xf6f2ea) : k.patch;
        // Tail and fins.
        cairo_move_to(cr, L * 0.78, 0);
        cairo_curve_to(cr, L * 0.9, -L * 0.05, L * 1.0, -L * 0.16, L * 1.08, -L * 0.14);
        cairo_curve_to(cr, L * 1.0, -L * 0.02, L * 1.0, L * 0.02, L * 1.08, L * 0.14);
        cairo_curve_to(cr, L * 1.0, L * 0.16, L * 0.9, L * 0.05, L * 0.78, 0);
        cairo_close_path(cr);
        ellipse(cr, L * 0.22, -L * 0.14, L * 0.09, L * 0.035, -0.6);
        ellipse(cr, L * 0.22, L * 0.14, L * 0.09, L * 0.035, 0.6);
        set(cr, base, 0.8);
        cairo_fill(cr);
        body(L);
        // The clip trims the patches and the back highlight to the body, and the kept path is
        // filled with the base colour. Tail and fins are already painted by now, because they lie
        // outside this clip.
        cairo_clip_preserve(cr);
        set(cr, base);
        cairo_fill(cr);
        if (k.white) {
            // Patch positions and sizes are fractions of L, so they suit any fish. Only the white
            // koi take random draws here; turning the flag on or off shifts the draws left for the
            // fish after it.
            for (int p = 0; p < 4; ++p) circle(cr, L * rng.range(0.1, 0.7), L * rng.range(-0.1, 0.1), L * rng.range(0.07, 0.13));
            set(cr, k.patch);
            cairo_fill(cr);
        }
        ellipse(cr, L * 0.4, -L * 0.06, L * 0.3, L * 0.03);
        set(cr, kWhite, 0.3);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, k.x, k.y);
        cairo_rotate(cr, k.angle);
        // The restore also removed the fish's frame, so it was set up again for the eyes. They fit
        // inside the head: at x = 0.07 L the body is about 0.076 L wide to each side, and the eyes
        // reach 0.065 L.
        circle(cr, L * 0.07, -L * 0.05, L * 0.015);
        circle(cr, L * 0.07, L * 0.05, L * 0.015);
        set(cr, hex(0x101010));
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // Lily pads, some with a lotus.
    struct Pad {
        double x, y, r, notch;
        bool flower;
    };
    std::vector<Pad> pads = {{0.12, 0.15, 0.09, 0.3, true},   {0.26, 0.08, 0.05, 2.0, false}, {0.85, 0.15, 0.1, 4.0, true},
                             {0.7, 0.08, 0.05, 1.2, false},  {0.9, 0.7, 0.08, 3.3, false},  {0.08, 0.45, 0.06, 5.5, false},
                             {0.45, 0.55, 0.055, 0.8, true}, {0.95, 0.36, 0.05, 2.5, false}, {0.2, 0.95, 0.07, 5.0, true}};
    for (const Pad& p : pads) {
        ellipse(cr, p.x + 0.01, p.y + 0.012, p.r, p.r * 0.92);
        set(cr, hex(0x06201f), 0.35);
        cairo_fill(cr);
        cairo_move_to(cr, p.x, p.y);
        // The path starts at the centre and the arc leaves out 0.25 radians on each side of the
        // notch angle, so closing it cuts a wedge of 0.5 radians out of the pad.
        cairo_arc(cr, p.x, p.y, p.r, p.notch + 0.25, p.notch + 2 * kPi - 0.25);
        cairo_close_path(cr);
        radial2(cr, p.x - p.r * 0.3, p.y - p.r * 0.3, p.r * 0.1, p.x, p.y, p.r, {{0, hex(0x7ac05a)}, {1, hex(0x2f7a32)}});
        cairo_fill(cr);
        for (int v = 0; v < 7; ++v) {
            // Seven veins are spread evenly from notch + 0.6 to notch + 2 pi - 0.6. This keeps
            // them 0.35 radians away from both edges of the cut.
            const double a = p.notch + 0.6 + v * (2 * kPi - 1.2) / 6;
            cairo_move_to(cr, p.x, p.y);
            cairo_line_to(cr, p.x + std::cos(a) * p.r * 0.85, p.y + std::sin(a) * p.r * 0.85);
        }
        cairo_set_line_width(cr, 0.0025);
        set(cr, hex(0xa8d880), 0.6);
        cairo_stroke(cr);
        if (p.flower) {
            const double fr = p.r * 0.55;
            for (int ring = 0; ring < 2; ++ring) {
                for (int k = 0; k < 8; ++k) {
                    // The second ring is turned by half a petal step, so the lighter inner petals
                    // show between the outer ones. It is painted after them and closer to the
                    // centre.
                    const double a = k * kPi / 4 + ring * kPi / 8;
                    const double d = fr * (ring ? 0.35 : 0.55);
                    // Turning each petal by its own angle makes its long axis point outward. The
                    // outer ring reaches 0.55 + 0.5 = 1.05 fr, or about 0.58 of the pad's radius,
                    // so the flower stays on its pad.
                    ellipse(cr, p.x + std::cos(a) * d, p.y + std::sin(a) * d, fr * (ring ? 0.4 : 0.5), fr * 0.2, a);
                }
                set(cr, ring ? hex(0xfbd0e0) : hex(0xf07aa8));
                cairo_fill(cr);
            }
            circle(cr, p.x, p.y, fr * 0.18);
            set(cr, hex(0xf7d040));
            cairo_fill(cr);
        }
    }
    // Stones at two corners, with moss.
    for (const auto& [cx, cy] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
        for (int s = 0; s < 5; ++s) {
            // The sign moves each stone inward from its corner: for (0, 1) x falls in 0 to 0.14
            // and y in 0.9 to 1, and for (1, 0) the other way round.
            const double x = cx + (cx < 0.5 ? 1 : -1) * rng.range(0.0, 0.14), y = cy + (cy < 0.5 ? 1 : -1) * rng.range(0.0, 0.1);
            const double r = rng.range(0.04, 0.07);
            ellipse(cr, x, y, r * 1.2, r);
            linear(cr, 0, y - r, 0, y + r, {{0, hex(0xb0b4a8)}, {1, hex(0x5a5e56)}});
            cairo_fill(cr);
        }
        const Rgb moss[] = {hex(0x5a8a3a), hex(0x7aa84a)};
        dabs(cr, rng, {40, cx - 0.12, cy - 0.08, cx + 0.12, cy + 0.08, 0.004, 0.01}, moss);
    }
}

// 15. Hot-air balloons rising over a patchwork of fields in the morning.
void paint_balloon_festival(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 0.8, {{0, hex(0x5fb0e8)}, {0.7, hex(0xbfe0f2)}, {1, hex(0xfbe6c4)}});
    cairo_paint(cr);
    glow(cr, 0.1, 0.78, 0.45, {{0, hex(0xfff2d0), 0.8}, {1, hex(0xfff2d0), 0}});
    cloud(cr, rng, 0.82, 0.14, 0.22, kWhite, hex(0xd8e8f4), 0.9);
    cloud(cr, rng, 0.3, 0.46, 0.18, kWhite, hex(0xe0ecf4), 0.85);
    for (int i = 0; i < 5; ++i) ellipse(cr, rng.range(0.0, 1.0), rng.range(0.55, 0.7), rng.range(0.1, 0.2), 0.008);
    set(cr, kWhite, 0.5);
    cairo_fill(cr);

    // Land: far hills, then a patchwork in perspective.
    ridge(cr, rng, 0.76, 0.04, 5);
    set(cr, hex(0x8fae8a));
    cairo_fill(cr);
    constexpr double kTop = 0.8;
    set(cr, hex(0x6a9a4a));
    fill_rect(cr, -0.05, kTop, 1.1, 0.3);
    const Rgb farm[] = {hex(0x9cc45a), hex(0xd8c45a), hex(0x6a9a3a), hex(0xc8a048), hex(0x8ab84a), hex(0xa8d070), hex(0x7a8a3a)};
    // A grid in perspective: columns meet at a point high above the horizon, rows deepen.
    const double rows[] = {kTop, 0.818, 0.842, 0.874, 0.918, 0.975, 1.05};
    const Pt v{0.42, 0.55};
    // Projects a position on the bottom edge toward v, as seen at height y. At the far edge, y =
    // 0.8, the scale is 0.25 / 0.45, so a field 0.16 wide shrinks to about 0.089. v lies far above
    // the land, so the columns converge only gently.
    auto gx = [&](double xb, double y) { return v.x + (xb - v.x) * (y - v.y) / (1.0 - v.y); };
    // The seven entries of rows bound six strips, whose depth grows from 0.018 to 0.075 toward the
    // viewer. The 7 is the array's length and has to change with it.
    for (int r = 0; r + 1 < 7; ++r) {
        const double ya = rows[r], yb = rows[r + 1];
        for (int c = -12; c < 14; ++c) {
            // Odd strips are shifted by 0.05, which breaks up the column borders so that the
            // fields do not form a plain grid.
            const double u0 = v.x + c * 0.16 + (r % 2) * 0.05, u1 = u0 + 0.16;
            if (gx(u1, yb) < -0.1 || gx(u0, ya) > 1.1) continue;
            const Pt q[] = {{gx(u0, ya), ya}, {gx(u1, ya), ya}, {gx(u1, yb), yb}, {gx(u0, yb), yb}};
            polygon(cr, q);
            set(cr, farm[rng.int_range(0, 7)]);
            cairo_fill(cr);
            polygon(cr, q);
        }
        cairo_set_line_width(cr, 0.0025);
        set(cr, hex(0x3a5a2a), 0.7);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 14; ++i) round_tree(cr, rng, rng.range(0.0, 1.0), rng.range(0.82, 0.98), rng.range(0.03, 0.06),
                                           hex(0x4a3a2a), hex(0x2f5a2a), hex(0x3f7a34), hex(0x5a9a44));

    // Balloons from far (small, hazy) to near.
    struct Balloon {
        double x, y, r;
        Rgb a, b;
    };
    const Balloon balloons[] = {{0.86, 0.42, 0.035, hex(0x3a8ad8), hex(0xf7d23e)}, {0.12, 0.2, 0.04, hex(0x8e44ad), hex(0xf5f0f0)},
                                {0.42, 0.12, 0.05, hex(0xf28c28), hex(0x2a9d8f)},  {0.7, 0.62, 0.045, hex(0xe4322b), hex(0xf5f0f0)},
                                {0.6, 0.3, 0.1, hex(0xe4322b), hex(0xf7c928)},     {0.22, 0.5, 0.13, hex(0x2a6ad8), hex(0xf5f0f0)},
                                {0.9, 0.2, 0.07, hex(0x2a9d5f), hex(0xf28ca9)}};
    for (const Balloon& b : balloons) {
        // Small balloons count as distant and are mixed toward the sky colour. A radius of 0.035
        // gives 0.72, capped at 0.45; 0.1 gives 0.2; 0.13 gives a negative value that is raised to
        // 0, so the colours stay pure.
        const double haze = std::clamp(1.0 - b.r * 8, 0.0, 0.45);
        const Rgb ca = mix(b.a, hex(0xcfe4f2), haze), cb = mix(b.b, hex(0xcfe4f2), haze);
        const double x = b.x, y = b.y, r = b.r;
        auto envelope = [&] {
            cairo_move_to(cr, x, y + r * 1.35);
            cairo_curve_to(cr, x - r * 0.4, y + r * 1.0, x - r * 1.05, y + r * 0.5, x - r, y - r * 0.1);
            cairo_curve_to(cr, x - r * 0.98, y - r * 0.75, x - r * 0.55, y - r * 1.05, x, y - r * 1.05);
            cairo_curve_to(cr, x + r * 0.55, y - r * 1.05, x + r * 0.98, y - r * 0.75, x + r, y - r * 0.1);
            cairo_curve_to(cr, x + r * 1.05, y + r * 0.5, x + r * 0.4, y + r * 1.0, x, y + r * 1.35);
            cairo_close_path(cr);
        };
        cairo_save(cr);
        envelope();
        cairo_clip_preserve(cr);
        set(cr, ca);
        cairo_fill(cr);
        // Gores: bands bounded at sin-spaced x so they look wrapped round.
        constexpr int kGores = 8;
        for (int g = 0; g < kGores; g += 2) {
            // Equal angles across the front half of a cylinder, projected by their sine. The band
            // at g = 0 is only 0.076 r wide and the one at g = 4 is 0.38 r, so bands narrow toward
            // the side. Only even ones are drawn; the base colour shows in the others.
            const double a0 = -kPi / 2 + g * kPi / kGores, a1 = a0 + kPi / kGores;
            cairo_rectangle(cr, x + r * std::sin(a0), y - r * 1.2, r * (std::sin(a1) - std::sin(a0)), r * 2.7);
        }
        set(cr, cb);
        cairo_fill(cr);
        glow(cr, x - r * 0.35, y - r * 0.45, r * 0.9, {{0, kWhite, 0.45}, {1, kWhite, 0}});
        linear(cr, x - r, 0, x + r, 0, {{0, {0, 0, 0}, 0}, {0.6, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.3}});
        // With the clip still set, this paint touches only the envelope. The black stays
        // transparent over the left 60 percent and then rises to 0.3, which darkens the right side
        // opposite the highlight.
        cairo_paint(cr);
        cairo_restore(cr);
        // Ropes and basket.
        cairo_move_to(cr, x - r * 0.3, y + r * 1.2);
        // The ropes are drawn after the restore because they leave the envelope. They close in
        // from 0.3 r to 0.17 r on each side, so they end inside the basket's half width of 0.2 r.
        cairo_line_to(cr, x - r * 0.17, y + r * 1.6);
        cairo_move_to(cr, x + r * 0.3, y + r * 1.2);
        cairo_line_to(cr, x + r * 0.17, y + r * 1.6);
        // The lower limit keeps the ropes visible on small balloons: at r = 0.035 the formula
        // gives only 0.00105, so 0.0015 is used.
        cairo_set_line_width(cr, std::max(0.0015, r * 0.03));
        set(cr, hex(0x5a4a3a));
        cairo_stroke(cr);
        rounded_rect(cr, x - r * 0.2, y + r * 1.6, r * 0.4, r * 0.28, r * 0.05);
        set(cr, mix(hex(0x8a5a2a), hex(0xcfe4f2), haze));
        cairo_fill(cr);
    }
    // Birds.
    for (int i = 0; i < 5; ++i) {
        const double x = rng.range(0.4, 0.8), y = rng.range(0.45, 0.58), s = 0.008;
        cairo_move_to(cr, x - s, y - s * 0.3);
        cairo_curve_to(cr, x - s * 0.5, y - s * 0.7, x - s * 0.2, y - s * 0.4, x, y);
        cairo_curve_to(cr, x + s * 0.2, y - s * 0.4, x + s * 0.5, y - s * 0.7, x + s, y - s * 0.3);
    }
    cairo_set_line_width(cr, 0.002);
    set(cr, hex(0x3a4a5a));
    cairo_stroke(cr);
}

}  // namespace content::art::detail
