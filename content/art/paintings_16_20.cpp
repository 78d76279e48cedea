// Paintings 16-20: rose window, coral reef, northern lights, canal houses, cherry blossom river.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/art/paintings_internal.hpp"

namespace content::art::detail {

using namespace kit;

namespace {

// A small fish pointing along +x (or -x when flipped).
void fish(cairo_t* cr, double x, double y, double len, bool flip, Rgb body, Rgb stripe, bool striped) {
    // The fish is drawn around its own origin, so its parts are plain fractions of len: the nose
    // is at 0.5, the body ends at -0.35 and the tail tips reach -0.55. The save here pairs with
    // the last restore, which keeps the shift and flip from leaking into the caller's drawing.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Scaling after the translate mirrors the fish about its own position x. In the opposite order
    // the position itself would be mirrored too and the fish would land at -x.
    if (flip) cairo_scale(cr, -1, 1);
    cairo_move_to(cr, len * 0.5, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.3, -len * 0.2, -len * 0.3, -len * 0.35, 0);
    cairo_curve_to(cr, -len * 0.2, len * 0.3, len * 0.3, len * 0.3, len * 0.5, 0);
    cairo_close_path(cr);
    // The tail is a second subpath that overlaps the body between -0.35 and -0.3. Both outlines
    // run the same way round, so under cairo's default winding rule the overlap stays filled and
    // no gap opens at the joint.
    cairo_move_to(cr, -len * 0.3, 0);
    cairo_line_to(cr, -len * 0.55, -len * 0.2);
    cairo_line_to(cr, -len * 0.5, 0);
    cairo_line_to(cr, -len * 0.55, len * 0.2);
    cairo_close_path(cr);
    set(cr, body);
    cairo_fill(cr);
    if (striped) {
        // The fill has already consumed the body path, so the same outline is traced again as a
        // clip. This inner save exists to drop that clip again before the eye is drawn.
        cairo_save(cr);
        cairo_move_to(cr, len * 0.5, 0);
        cairo_curve_to(cr, len * 0.3, -len * 0.3, -len * 0.2, -len * 0.3, -len * 0.35, 0);
        cairo_curve_to(cr, -len * 0.2, len * 0.3, len * 0.3, len * 0.3, len * 0.5, 0);
        cairo_close_path(cr);
        cairo_clip(cr);
        // The bars are deliberately taller than the body, which bulges to about 0.225 of len on
        // each side, and the clip trims them to its curve. With len 0.09 the front bar runs from x
        // 0.0198 to 0.0279.
        for (const double sx : {0.22, -0.05}) cairo_rectangle(cr, len * sx, -len * 0.4, len * 0.09, len * 0.8);
        set(cr, stripe);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circle(cr, len * 0.3, -len * 0.05, len * 0.05);
    set(cr, hex(0x101820));
    cairo_fill(cr);
    cairo_restore(cr);
}
}  // namespace

// 16. Stained glass: a rose window in a field of jewel-coloured triangles.
void paint_rose_window(cairo_t* cr, Rng& rng) {
    const Rgb lead = hex(0x1a1820);
    set(cr, lead);
    // The whole canvas starts in the lead colour, so hairline seams between neighbouring panes
    // show lead.
    cairo_paint(cr);
    constexpr int kN = 9;
    // Nine cells a side need ten corners a side, hence kN + 1. Neighbouring cells read the same
    // shared corners, so moving a corner never opens a gap between panes.
    std::array<std::array<Pt, kN + 1>, kN + 1> grid{};
    for (int i = 0; i <= kN; ++i) {
        for (int j = 0; j <= kN; ++j) {
            const bool edge_x = i == 0 || i == kN, edge_y = j == 0 || j == kN;
            // Border corners keep their outer coordinate fixed so the glass reaches the canvas
            // edge, though they may still slide along it. A cell is about 0.111 wide and two
            // neighbours can close in by at most 0.07, so corners never swap places and triangles
            // do not fold over.
            grid[i][j] = {static_cast<double>(i) / kN + (edge_x ? 0 : rng.range(-0.035, 0.035)),
                          static_cast<double>(j) / kN + (edge_y ? 0 : rng.range(-0.035, 0.035))};
        }
    }
    // Colour families by distance from the centre and by side, so each region reads differently.
    const Rgb blues[] = {hex(0x1f4e9a), hex(0x2a6ad0), hex(0x163a7a), hex(0x3a8ae0)};
    const Rgb reds[] = {hex(0xb01c2e), hex(0xd8402a), hex(0x8a1838), hex(0xe06a20)};
    const Rgb greens[] = {hex(0x1f7a4a), hex(0x3aa060), hex(0xc8a020), hex(0x6ab040)};
    const Rgb purples[] = {hex(0x5a2a8a), hex(0x8a3aa8), hex(0xd0a030), hex(0x3a2a7a)};
    std::vector<std::pair<std::array<Pt, 3>, Rgb>> panes;
    for (int i = 0; i < kN; ++i) {
        for (int j = 0; j < kN; ++j) {
            // The corners go round the cell in order a, b, c, d. The coin toss cuts it along a-c
            // or along b-d, and either pair of triangles covers the cell exactly once.
            const Pt a = grid[i][j], b = grid[i + 1][j], c = grid[i + 1][j + 1], d = grid[i][j + 1];
            const bool diag = rng.chance(0.5);
            const std::array<Pt, 3> t1 = diag ? std::array<Pt, 3>{a, b, c} : std::array<Pt, 3>{a, b, d};
            const std::array<Pt, 3> t2 = diag ? std::array<Pt, 3>{a, c, d} : std::array<Pt, 3>{b, c, d};
            for (const auto& t : {t1, t2}) {
                const double cx = (t[0].x + t[1].x + t[2].x) / 3, cy = (t[0].y + t[1].y + t[2].y) / 3;
                // The centroid decides the colour family. At (0.1, 0.1) the distance is about
                // 0.566, which gives reds in the upper half; at (0.05, 0.05) it is about 0.636,
                // which gives greens. Edge midpoints lie just 0.5 away, so the outermost family
                // appears only towards the corners.
                const double dist = std::hypot(cx - 0.5, cy - 0.5);
                const bool top = cy < 0.5;
                std::span<const Rgb> family = dist < 0.42 ? std::span<const Rgb>(blues)
                                            : dist < 0.58 ? std::span<const Rgb>(top ? reds : purples)
                                                          : std::span<const Rgb>(top ? greens : reds);
                panes.push_back({t, shade(rng.pick(family), rng.range(0.85, 1.2))});
            }
        }
    }
    // Panes are kept in a vector because they are walked twice: glass first, then the glow, then
    // the lead lines on top. Stroking the leads before the glow would wash them out along with the
    // glass.
    for (const auto& [t, c] : panes) {
        polygon(cr, t);
        set(cr, c);
        cairo_fill(cr);
    }
    // Light through the glass, brightest at the upper left.
    glow(cr, 0.2, 0.15, 0.9, {{0, hex(0xfff8e0), 0.35}, {1, hex(0xfff8e0), 0}});
    // The outlines collect in one path and are stroked together, since they share one width and
    // colour.
    for (const auto& [t, c] : panes) polygon(cr, t);
    cairo_set_line_width(cr, 0.008);
    set(cr, lead);
    cairo_stroke(cr);

    // The rose.
    const double cx = 0.5, cy = 0.5;
    // A lead disc of radius 0.31 under a blue one of radius 0.3 leaves a thin dark rim and hides
    // the triangles behind the rose.
    circle(cr, cx, cy, 0.31);
    set(cr, lead);
    cairo_fill(cr);
    circle(cr, cx, cy, 0.3);
    set(cr, hex(0x14306a));
    cairo_fill(cr);
    constexpr int kPetals = 12;
    // Petals sit 30 degrees apart and each is turned by its own angle, so it lies along its spoke.
    // The count should stay even, because the k % 2 colours would otherwise put two equal petals
    // side by side where the ring closes.
    for (int k = 0; k < kPetals; ++k) {
        const double a = k * 2 * kPi / kPetals;
        ellipse(cr, cx + std::cos(a) * 0.19, cy + std::sin(a) * 0.19, 0.1, 0.045, a);
        set(cr, k % 2 ? hex(0xc81e3a) : hex(0xe8a820));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.007);
        set(cr, lead);
        cairo_stroke(cr);
        // Half a step, 15 degrees, is added to the angle so that each bead falls between two
        // petals. Its outer edge is at 0.265 + 0.022 = 0.287, inside the 0.3 disc.
        circle(cr, cx + std::cos(a + kPi / kPetals) * 0.265, cy + std::sin(a + kPi / kPetals) * 0.265, 0.022);
        set(cr, k % 2 ? hex(0x3aa060) : hex(0x8a3aa8));
        cairo_fill_preserve(cr);
        set(cr, lead);
        cairo_stroke(cr);
    }
    // The pen width of 0.007 set in the petal loop is still in force for the outlines of this hub
    // and the star.
    circle(cr, cx, cy, 0.085);
    set(cr, hex(0x2a6ad0));
    cairo_fill_preserve(cr);
    set(cr, lead);
    cairo_stroke(cr);
    star(cr, cx, cy, 0.07, 0.03, 8, 0);
    set(cr, hex(0xf0c030));
    cairo_fill_preserve(cr);
    set(cr, lead);
    cairo_stroke(cr);
    circle(cr, cx, cy, 0.018);
    set(cr, hex(0xd82a2a));
    cairo_fill(cr);
    // The rim is stroked again after the petals with a wider pen, covering radii 0.294 to 0.306
    // and merging with the lead ring below it.
    circle(cr, cx, cy, 0.3);
    cairo_set_line_width(cr, 0.012);
    set(cr, lead);
    cairo_stroke(cr);
    // This highlight comes last and so falls over lead as well as glass, unlike the glow on the
    // background panes.
    glow(cr, cx - 0.08, cy - 0.1, 0.28, {{0, kWhite, 0.22}, {1, kWhite, 0}});
}

// 17. A coral reef in shafts of light: corals, sea fans, weed, fish and bubbles.
void paint_coral_reef(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 1, {{0, hex(0x48d4e4)}, {0.45, hex(0x1a88bc)}, {1, hex(0x0b3b6b)}});
    cairo_paint(cr);
    // Surface shimmer and light shafts.
    for (int i = 0; i < 14; ++i) streak(cr, rng.range(-0.05, 1.0), rng.range(0.01, 0.08), rng.range(0.05, 0.15), 0.004);
    set(cr, kWhite, 0.35);
    // The shimmer streaks are gathered first and filled once, so the translucent white is applied
    // in a single pass and not built up streak by streak.
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        const double x = rng.range(0.0, 1.0), w = rng.range(0.03, 0.08);
        // Each shaft leans left and widens on its way down: the top is w wide and the bottom w +
        // 0.07, so a 0.05 shaft ends 0.12 wide.
        const Pt ray[] = {{x, -0.02}, {x + w, -0.02}, {x + w - 0.18, 0.9}, {x - 0.25, 0.9}};
        polygon(cr, ray);
    }
    set(cr, kWhite, 0.08);
    cairo_fill(cr);
    // Distant reef silhouette.
    ridge(cr, rng, 0.7, 0.08, 7);
    set(cr, hex(0x1a5a8a), 0.8);
    cairo_fill(cr);

    // Sand floor with ripples and rocks.
    ridge(cr, rng, 0.86, 0.05, 4);
    linear(cr, 0, 0.8, 0, 1, {{0, hex(0xe6d3a3)}, {1, hex(0xb89a62)}});
    cairo_fill(cr);
    for (int i = 0; i < 24; ++i) {
        const double x = rng.range(-0.05, 1.0), y = rng.range(0.88, 1.0);
        cairo_move_to(cr, x, y);
        // One control point lies above the baseline and the other below it, which bends each
        // ripple into a shallow S.
        cairo_curve_to(cr, x + 0.03, y - 0.006, x + 0.06, y + 0.006, x + 0.09, y);
    }
    cairo_set_line_width(cr, 0.0025);
    set(cr, hex(0x9a7a4a), 0.45);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        const double x = rng.range(0.0, 1.0), r = rng.range(0.04, 0.08);
        // Rocks are filled one by one because the gradient depends on each rock's own r.
        ellipse(cr, x, 0.86, r * 1.3, r * 0.7);
        linear(cr, 0, 0.86 - r, 0, 0.86 + r, {{0, hex(0x6a7a8a)}, {1, hex(0x3a4a5a)}});
        cairo_fill(cr);
    }

    // Seaweed swaying.
    for (int i = 0; i < 12; ++i) {
        const double x = rng.range(0.0, 1.0), h = rng.range(0.15, 0.35), sway = rng.range(-0.05, 0.05);
        cairo_move_to(cr, x, 0.92);
        // The control points at one and two thirds of the height pull to opposite sides, giving an
        // S-curve. The root stays at x while sway moves the rest, so the weed bends without
        // sliding along the sand.
        cairo_curve_to(cr, x + 0.04 + sway, 0.92 - h * 0.33, x - 0.04 + sway, 0.92 - h * 0.66, x + sway, 0.92 - h);
        cairo_set_line_width(cr, 0.008);
        set(cr, i % 2 ? hex(0x3a9a4a) : hex(0x2a7a3a));
        cairo_stroke(cr);
    }
    // Branching corals: segments grouped by width, stroked once per group.
    struct Branch {
        double x, y, angle, len;
        // Depth also indexes the by_depth array further down, so the growth limit there and the
        // array size of 4 must change together.
        int depth;
    };
    const Rgb coral_colours[] = {hex(0xff6f91), hex(0xff9a3c), hex(0xf25c54), hex(0xffc857)};
    for (int c = 0; c < 5; ++c) {
        const double bx = 0.08 + c * 0.21 + rng.range(-0.04, 0.04);
        // Growth starts at angle -pi/2 because y increases downwards, making that direction up. An
        // explicit stack replaces recursion.
        std::vector<Branch> stack = {{bx, 0.9, -kPi / 2, 0.09, 0}};
        std::array<std::vector<std::array<double, 4>>, 4> by_depth;
        while (!stack.empty()) {
            // The branch is copied out before the pop, since a reference to the top element would
            // dangle once it is removed.
            const Branch b = stack.back();
            stack.pop_back();
            const double ex = b.x + std::cos(b.angle) * b.len, ey = b.y + std::sin(b.angle) * b.len;
            by_depth[static_cast<std::size_t>(b.depth)].push_back({b.x, b.y, ex, ey});
            // Depths 0 to 3 give 1 + 2 + 4 + 8 = 15 segments per coral. Branches at depth 3 are
            // recorded but have no children, which ends the loop.
            if (b.depth < 3) {
                for (const double turn : {-0.45, 0.45}) {
                    // Children start at the parent's tip, turn about 26 degrees to either side
                    // with some jitter, and keep 62 to 80 percent of its length.
                    stack.push_back({ex, ey, b.angle + turn + rng.range(-0.15, 0.15), b.len * rng.range(0.62, 0.8), b.depth + 1});
                }
            }
        }
        // There are five corals and four colours, so the modulo gives the last coral the first
        // colour again.
        const Rgb col = coral_colours[c % 4];
        for (std::size_t d = 0; d < by_depth.size(); ++d) {
            for (const auto& s : by_depth[d]) {
                cairo_move_to(cr, s[0], s[1]);
                cairo_line_to(cr, s[2], s[3]);
            }
            // Widths fall from 0.022 at the trunk to 0.010 at the tips while the shade factor
            // rises from 0.8 to 1.16. Groups are drawn trunk first, so the finer branches overlap
            // the thicker ones.
            cairo_set_line_width(cr, 0.022 - 0.004 * static_cast<double>(d));
            set(cr, shade(col, 0.8 + 0.12 * static_cast<double>(d)));
            cairo_stroke(cr);
        }
    }
    // Brain corals and a sea fan.
    for (const auto& [x, r] : {std::pair{0.3, 0.07}, std::pair{0.78, 0.06}}) {
        // With y pointing down, the arc from pi to 2 pi is the upper half of the circle; closing
        // the path adds the flat base.
        cairo_arc(cr, x, 0.92, r, kPi, 2 * kPi);
        cairo_close_path(cr);
        set(cr, hex(0xc9d65a));
        cairo_fill(cr);
        for (int k = 1; k < 4; ++k) {
            cairo_arc(cr, x, 0.92, r * k / 4, kPi, 2 * kPi);
            // cairo_arc joins an existing current point to the start of the arc with a line.
            // Breaking the subpath here keeps the grooves at r/4, r/2 and 3r/4 from being linked
            // by stray strokes.
            cairo_new_sub_path(cr);
        }
        cairo_set_line_width(cr, 0.003);
        set(cr, hex(0x8a9a2a));
        cairo_stroke(cr);
    }
    for (int k = 0; k < 12; ++k) {
        // Subtracting 5.5, the middle of 0 to 11, centres the ribs on straight up. They spread to
        // 0.66 radians on either side, just inside the 0.7 of the rim arc that follows.
        const double a = -kPi / 2 + (k - 5.5) * 0.12;
        cairo_move_to(cr, 0.55, 0.9);
        cairo_line_to(cr, 0.55 + std::cos(a) * 0.16, 0.9 + std::sin(a) * 0.16);
    }
    cairo_set_line_width(cr, 0.004);
    set(cr, hex(0x9a5ad6));
    cairo_stroke(cr);
    cairo_arc(cr, 0.55, 0.9, 0.16, -kPi / 2 - 0.7, -kPi / 2 + 0.7);
    cairo_set_line_width(cr, 0.008);
    cairo_stroke(cr);
    // Tube sponges.
    for (int k = 0; k < 3; ++k) {
        // Each tube starts 0.02 lower and is 0.02 shorter than the one before, so the feet all
        // rest at y 0.92.
        rounded_rect(cr, 0.66 + k * 0.03, 0.8 + k * 0.02, 0.024, 0.12 - k * 0.02, 0.012);
    }
    set(cr, hex(0x7a4ac0));
    cairo_fill(cr);

    // Fish: a school of small ones, a few bright ones.
    for (int i = 0; i < 22; ++i) {
        // Dividing by 22.0 keeps the fraction from truncating to zero. It moves the school to the
        // right while the sine bends it into a wave, and the jitter loosens the line.
        const double t = i / 22.0;
        fish(cr, 0.55 + t * 0.35 + rng.range(-0.03, 0.03), 0.25 + std::sin(t * 5) * 0.06 + rng.range(-0.03, 0.03), 0.03,
             false, hex(0x3a7ad0), hex(0xf7e04a), false);
    }
    fish(cr, 0.22, 0.45, 0.09, false, hex(0xff7a1a), kWhite, true);
    fish(cr, 0.7, 0.55, 0.07, true, hex(0xf7d23e), hex(0x2a5ad0), true);
    fish(cr, 0.4, 0.64, 0.06, true, hex(0xff7a1a), kWhite, true);
    fish(cr, 0.12, 0.2, 0.06, false, hex(0x6ad0e0), hex(0x1a5a8a), true);
    // Bubbles.
    for (int i = 0; i < 26; ++i) circle(cr, 0.3 + rng.range(-0.03, 0.03) + i * 0.004, 0.6 - i * 0.022, rng.range(0.003, 0.009));
    // The bubbles are outlined, not filled, so the water shows through. Their column climbs from y
    // 0.6 to 0.05 and drifts 0.1 to the right.
    cairo_set_line_width(cr, 0.0022);
    set(cr, kWhite, 0.7);
    cairo_stroke(cr);
}

// 18. Green and violet aurora curtains over a frozen lake and snowy peaks.
void paint_northern_lights(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 0.66, {{0, hex(0x03070f)}, {0.6, hex(0x0b1f3a)}, {1, hex(0x1c3e5c)}});
    cairo_paint(cr);
    const Rgb stars[] = {kWhite, hex(0xcfe8ff)};
    dabs(cr, rng, {220, 0, 0, 1, 0.6, 0.0008, 0.0028, 0, 0.85}, stars);

    struct Curtain {
        // base is the y of the curtain's lower hem and height is measured upwards from it; amp,
        // freq and phase shape the hem's main wave. low colours the hem and high the top.
        double base, height, freq, phase, amp;
        Rgb low, high;
    };
    const Curtain curtains[] = {{0.42, 0.3, 7.0, 0.3, 0.06, hex(0x3dff9a), hex(0x8a5aff)},
                                {0.3, 0.22, 9.0, 1.7, 0.05, hex(0x2de0d0), hex(0x5a8aff)},
                                {0.5, 0.16, 5.0, 2.9, 0.04, hex(0x7affb0), hex(0xc06aff)}};
    // Each curtain is a band of thin vertical rays under one vertical gradient (one fill).
    auto draw_aurora = [&](double alpha) {
        for (const Curtain& c : curtains) {
            // A broad wave carries the curtain's shape and a finer one of fixed size adds folds.
            // The band and the rays both use this function, which keeps their hems on the same
            // line.
            auto base_y = [&](double x) { return c.base + c.amp * std::sin(x * c.freq + c.phase) + 0.02 * std::sin(x * 23 + c.phase); };
            cairo_move_to(cr, -0.05, base_y(-0.05));
            for (double x = -0.05; x <= 1.05; x += 0.02) cairo_line_to(cr, x, base_y(x));
            // The outline runs along the hem to the right and returns along the top to the left,
            // so it closes without crossing. The top varies between 0.2 and 1.0 of the curtain's
            // height.
            for (double x = 1.05; x >= -0.05; x -= 0.02) cairo_line_to(cr, x, base_y(x) - c.height * (0.6 + 0.4 * std::sin(x * 4 + c.phase)));
            cairo_close_path(cr);
            // The gradient runs upwards, from the lowest reach of the main wave to above the top.
            // For the first curtain that is y 0.48 to 0.06, with the brightest point 8 percent of
            // the way up, near 0.446. Zero alpha at both ends softens the edges.
            linear(cr, 0, c.base + c.amp, 0, c.base - c.height - c.amp,
                   {{0, c.low, 0.0}, {0.08, c.low, 0.5 * alpha}, {0.45, c.low, 0.25 * alpha}, {1, c.high, 0}});
            cairo_fill(cr);
            for (double x = -0.05; x <= 1.05; x += 0.009) {
                // Ray lengths are drawn afresh on every call, between half and the full height, so
                // two calls of this lambda give different rays over the same hems.
                const double h = c.height * (0.5 + 0.5 * rng.uniform());
                cairo_rectangle(cr, x, base_y(x) - h, 0.003, h);
            }
            linear(cr, 0, c.base + c.amp, 0, c.base - c.height - c.amp,
                   {{0, c.low, 0.0}, {0.05, c.low, 0.35 * alpha}, {0.6, c.low, 0.12 * alpha}, {1, c.high, 0}});
            cairo_fill(cr);
        }
    };
    draw_aurora(1.0);

    // Mountains with lit snow faces.
    const Pt ridge_pts[] = {{-0.05, 0.62}, {0.08, 0.5}, {0.16, 0.56}, {0.28, 0.44}, {0.4, 0.58}, {0.52, 0.52},
                            {0.64, 0.6}, {0.76, 0.46}, {0.88, 0.55}, {1.05, 0.5}};
    peaks(cr, ridge_pts, 0.68);
    set(cr, hex(0x0d1626));
    cairo_fill(cr);
    // The end points are skipped so that both neighbours exist for the comparison.
    for (std::size_t i = 1; i + 1 < std::size(ridge_pts); ++i) {
        // Smaller y is higher, so a point lower than either neighbour is no summit. Four points
        // pass: those at x 0.08, 0.28, 0.52 and 0.76.
        if (ridge_pts[i].y > ridge_pts[i - 1].y || ridge_pts[i].y > ridge_pts[i + 1].y) continue;
        const Pt p = ridge_pts[i];
        // The face lies mostly left of the summit and has a jagged lower edge, as if lit from that
        // side.
        const Pt face[] = {p, {p.x - 0.07, p.y + 0.07}, {p.x - 0.03, p.y + 0.06}, {p.x - 0.01, p.y + 0.1}, {p.x + 0.01, p.y + 0.04}};
        polygon(cr, face);
    }
    set(cr, hex(0x6a9a9a), 0.6);
    cairo_fill(cr);

    // Frozen lake: the aurora mirrored faintly, ice tint, cracks.
    constexpr double kShore = 0.68;
    set(cr, hex(0x0e2236));
    fill_rect(cr, -0.05, kShore, 1.1, 0.4);
    cairo_save(cr);
    // The clip is set before the flip, so the rectangle is still in canvas coordinates and holds
    // the reflection to the lake.
    cairo_rectangle(cr, -0.05, kShore, 1.1, 0.4);
    cairo_clip(cr);
    // Together the three transforms map y to 1.224 - 0.8y. The shore at 0.68 lands on itself and a
    // hem at 0.42 lands at 0.888, so the image is mirrored and squashed to 80 percent. The 0.25
    // equals 0.2 / 0.8, so changing the scale means changing it as well, or the reflection slips
    // off the shoreline.
    cairo_translate(cr, 0, 2 * kShore);
    cairo_scale(cr, 1, -0.8);
    cairo_translate(cr, 0, kShore * 0.25);
    draw_aurora(0.5);
    cairo_restore(cr);
    linear(cr, 0, kShore, 0, 1, {{0, hex(0x9ac0d8), 0.1}, {1, hex(0xd8ecf8), 0.3}});
    fill_rect(cr, -0.05, kShore, 1.1, 0.4);
    for (int i = 0; i < 10; ++i) {
        double x = rng.range(0.0, 1.0), y = rng.range(kShore + 0.03, 1.0);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k) {
            // x wanders both ways but y never decreases, so each crack works its way towards the
            // viewer.
            x += rng.range(-0.06, 0.06);
            y += rng.range(0.0, 0.03);
            cairo_line_to(cr, x, y);
        }
    }
    cairo_set_line_width(cr, 0.0025);
    set(cr, hex(0xd8f0ff), 0.35);
    cairo_stroke(cr);
    // Snowy near shore with pine silhouettes.
    const Pt bank[] = {{-0.05, 0.9}, {0.25, 0.88}, {0.5, 0.92}, {0.75, 0.9}, {1.05, 0.93}};
    // The outline begins and ends below the canvas, leaving just the smoothed top edge of the bank
    // in view.
    cairo_move_to(cr, -0.05, 1.05);
    smooth_through(cr, bank, true);
    cairo_line_to(cr, 1.05, 1.05);
    cairo_close_path(cr);
    linear(cr, 0, 0.88, 0, 1, {{0, hex(0xb8d0e0)}, {1, hex(0x6a8aa8)}});
    cairo_fill(cr);
    for (int i = 0; i < 18; ++i) {
        // Half the pines go to the left and half to the right, keeping the middle open so the lake
        // stays visible.
        const double x = i < 9 ? rng.range(-0.03, 0.3) : rng.range(0.7, 1.03);
        const double h = rng.range(0.08, 0.24);
        pine(cr, x, 0.92 + rng.range(0.0, 0.04), h, h * 0.4, hex(0x02050b));
    }
    for (int i = 0; i < 10; ++i) pine(cr, rng.range(0.0, 1.0), kShore + 0.005, 0.035, 0.015, hex(0x050a14));
}

// 19. Tall gabled houses along a canal, their reflections broken by ripples, a boat.
void paint_canal_houses(cairo_t* cr, Rng& rng) {
    constexpr double kQuay = 0.62;
    linear(cr, 0, 0, 0, kQuay, {{0, hex(0x6fb0e4)}, {1, hex(0xdaeef8)}});
    cairo_paint(cr);
    cloud(cr, rng, 0.25, 0.1, 0.25, kWhite, hex(0xd4e4f0));
    cloud(cr, rng, 0.8, 0.06, 0.2, kWhite, hex(0xd4e4f0), 0.9);

    struct House {
        double x, w, h;
        Rgb wall;
        int gable;  // 0 stepped, 1 bell, 2 pointed
    };
    const Rgb walls[] = {hex(0xa8402e), hex(0xe08a3a), hex(0xe8c060), hex(0x2e6a8a),
                         hex(0x6a8a4a), hex(0x8a5a7a), hex(0xd8d0c0), hex(0x5a3a2a)};
    std::vector<House> houses;
    // Houses stand wall to wall from just outside the left edge until one starts beyond the right
    // edge, so the row leaves no gap at either side.
    for (double x = -0.02; x < 1.02;) {
        const double w = rng.range(0.1, 0.15);
        // Valid walls are 0 to 7 and valid gables 0 to 2, so both calls rely on int_range
        // excluding its upper bound. The random values are stored here once, which lets the row be
        // drawn twice with identical houses.
        houses.push_back({x, w, rng.range(0.3, 0.44), walls[rng.int_range(0, 8)], rng.int_range(0, 3)});
        x += w;
    }
    auto draw_houses = [&] {
        // Nothing in this lambda draws random numbers, so the later upside-down call repeats the
        // facades exactly. Random detail belongs outside it.
        for (const House& hs : houses) {
            const double top = kQuay - hs.h, x = hs.x, w = hs.w;
            set(cr, hs.wall);
            cairo_move_to(cr, x, kQuay);
            cairo_line_to(cr, x, top);
            if (hs.gable == 0) {
                // Three steps climb to 2.7 steps above the wall, and the second loop mirrors them
                // down the other side. For w 0.12 a step is 0.015, the gable rises 0.0405 and its
                // flat top is 0.045 wide.
                const double step = w / 8;
                for (int s = 0; s < 3; ++s) {
                    cairo_line_to(cr, x + step * (s + 0.5), top - step * s * 0.9);
                    cairo_line_to(cr, x + step * (s + 0.5), top - step * (s + 1) * 0.9);
                }
                cairo_line_to(cr, x + w - step * 2.5, top - step * 2.7);
                for (int s = 2; s >= 0; --s) {
                    cairo_line_to(cr, x + w - step * (s + 0.5), top - step * (s + 1) * 0.9);
                    cairo_line_to(cr, x + w - step * (s + 0.5), top - step * s * 0.9);
                }
            } else if (hs.gable == 1) {
                cairo_curve_to(cr, x + w * 0.25, top, x + w * 0.2, top - w * 0.5, x + w * 0.5, top - w * 0.6);
                cairo_curve_to(cr, x + w * 0.8, top - w * 0.5, x + w * 0.75, top, x + w, top);
            } else {
                cairo_line_to(cr, x + w / 2, top - w * 0.55);
            }
            cairo_line_to(cr, x + w, top);
            cairo_line_to(cr, x + w, kQuay);
            cairo_close_path(cr);
            // The path is preserved so that the same silhouette can be outlined in a darker shade
            // of the wall.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.003);
            set(cr, shade(hs.wall, 0.6));
            cairo_stroke(cr);
            // Windows in white frames, a door, a hoist beam.
            const int cols = w > 0.125 ? 3 : 2;
            // Whatever the windows leave is split evenly between and beside them. A 0.12 house has
            // two windows 0.0216 wide with gaps of 0.0256.
            const double ww = w * 0.18, gap = (w - cols * ww) / (cols + 1);
            for (int r = 0; r < 4; ++r) {
                // Rows are (h - 0.08) / 4 apart. The lowest house, 0.3 high, gets 0.055, which
                // still leaves room for the 0.045 frames. At h 0.4 the rows start at y 0.24, 0.32,
                // 0.40 and 0.48, above the 0.55 limit that protects the door.
                const double wy = top + 0.02 + r * (hs.h - 0.08) / 4;
                if (wy > kQuay - 0.07) break;
                for (int c = 0; c < cols; ++c) cairo_rectangle(cr, x + gap + c * (ww + gap), wy, ww, 0.045);
            }
            set(cr, hex(0xf4f0e8));
            cairo_fill(cr);
            // The panes repeat the frame layout, so a change to the row or column arithmetic must
            // be made in both loops.
            for (int r = 0; r < 4; ++r) {
                const double wy = top + 0.02 + r * (hs.h - 0.08) / 4;
                if (wy > kQuay - 0.07) break;
                for (int c = 0; c < cols; ++c) {
                    // Two panes sit inside each frame, inset by 0.004. They cover 0.004 to 0.022
                    // and 0.025 to 0.041 of its height, leaving a 0.003 white bar between them.
                    cairo_rectangle(cr, x + gap + c * (ww + gap) + 0.004, wy + 0.004, ww - 0.008, 0.018);
                    cairo_rectangle(cr, x + gap + c * (ww + gap) + 0.004, wy + 0.025, ww - 0.008, 0.016);
                }
            }
            set(cr, hex(0x2a3a4a));
            cairo_fill(cr);
            set(cr, hex(0x3a2a1a));
            rounded_rect(cr, x + w / 2 - 0.014, kQuay - 0.05, 0.028, 0.05, 0.01);
            cairo_fill(cr);
            fill_rect(cr, x + w / 2 - 0.002, top - 0.005, 0.004, 0.02);
        }
    };
    draw_houses();
    // Flower boxes.
    const Rgb flowers[] = {hex(0xe8433a), hex(0xf7d23e), hex(0xf58fb5)};
    for (const House& hs : houses) {
        // The flowers use random dabs and are painted after the facades, so they appear on the
        // houses but not in the water.
        dabs(cr, rng, {10, hs.x + hs.w * 0.15, kQuay - hs.h * 0.55, hs.x + hs.w * 0.85, kQuay - hs.h * 0.52, 0.003, 0.006}, flowers);
    }
    // Quay with bollards and a tree.
    set(cr, hex(0x8a7f72));
    fill_rect(cr, -0.05, kQuay, 1.1, 0.035);
    set(cr, hex(0x5a5048));
    // This dark edge ends at kQuay + 0.038, the same offset that places the waterline, so the
    // canal begins exactly beneath it.
    fill_rect(cr, -0.05, kQuay + 0.03, 1.1, 0.008);
    for (int i = 0; i < 9; ++i) rounded_rect(cr, 0.05 + i * 0.12, kQuay - 0.012, 0.012, 0.02, 0.005);
    set(cr, hex(0x2a2a2a));
    cairo_fill(cr);
    round_tree(cr, rng, 0.58, kQuay + 0.005, 0.2, hex(0x4a3a2a), hex(0x2f5a2a), hex(0x3f7a34), hex(0x5a9a44));

    // Canal: reflection, tint, ripples.
    constexpr double kWater = kQuay + 0.038;
    cairo_save(cr);
    cairo_rectangle(cr, -0.05, kWater, 1.1, 0.5);
    cairo_clip(cr);
    // The flip maps y to 1.316 - y, which leaves the waterline at 0.658 in place. The house feet
    // at 0.62 appear at 0.696, and taller parts run on down the canvas.
    cairo_translate(cr, 0, 2 * kWater);
    cairo_scale(cr, 1, -1);
    linear(cr, 0, 0, 0, kQuay, {{0, hex(0x6fb0e4)}, {1, hex(0xdaeef8)}});
    // The mirrored sky starts at 0.2, which lands at 1.116, below the bottom edge. The water is
    // therefore covered before the houses go over it.
    fill_rect(cr, -0.05, 0.2, 1.1, kWater - 0.2);
    draw_houses();
    cairo_restore(cr);
    linear(cr, 0, kWater, 0, 1, {{0, hex(0x2a4a5a), 0.45}, {1, hex(0x1a3040), 0.75}});
    fill_rect(cr, -0.05, kWater, 1.1, 0.5);
    // Light ripples come first and dark ones over them, both above the tint, so they break up the
    // mirrored houses.
    for (int i = 0; i < 80; ++i) streak(cr, rng.range(-0.05, 1.0), rng.range(kWater + 0.005, 1.0), rng.range(0.02, 0.1), 0.003);
    set(cr, kWhite, 0.18);
    cairo_fill(cr);
    for (int i = 0; i < 50; ++i) streak(cr, rng.range(-0.05, 1.0), rng.range(kWater + 0.005, 1.0), rng.range(0.02, 0.1), 0.004);
    set(cr, hex(0x0a1a24), 0.3);
    cairo_fill(cr);
    // Boat.
    const double bx = 0.3, by = 0.84;
    cairo_move_to(cr, bx - 0.16, by - 0.02);
    cairo_line_to(cr, bx + 0.18, by - 0.02);
    cairo_curve_to(cr, bx + 0.15, by + 0.03, bx - 0.12, by + 0.03, bx - 0.16, by - 0.02);
    cairo_close_path(cr);
    set(cr, hex(0x1f5a3a));
    cairo_fill(cr);
    set(cr, hex(0xa87a4a));
    // The plank is laid over the top of the hull, and the figure is drawn later so that it
    // overlaps the plank.
    fill_rect(cr, bx - 0.15, by - 0.03, 0.32, 0.012);
    ellipse(cr, bx + 0.01, by + 0.035, 0.16, 0.01);
    set(cr, hex(0x0a1a24), 0.35);
    cairo_fill(cr);
    circle(cr, bx + 0.05, by - 0.06, 0.012);
    set(cr, hex(0xe8b88a));
    cairo_fill(cr);
    rounded_rect(cr, bx + 0.035, by - 0.05, 0.03, 0.025, 0.008);
    set(cr, hex(0xd8402a));
    cairo_fill(cr);
}

// 20. A cherry tree in blossom over a river with a red arched bridge and a far mountain.
void paint_cherry_blossom(cairo_t* cr, Rng& rng) {
    linear(cr, 0, 0, 0, 0.55, {{0, hex(0xaed8f0)}, {1, hex(0xfbe8ee)}});
    cairo_paint(cr);
    // Mountain with a snow cap.
    const Pt mountain[] = {{0.3, 0.55}, {0.62, 0.2}, {0.7, 0.19}, {1.05, 0.52}};
    peaks(cr, mountain, 0.56);
    linear(cr, 0, 0.2, 0, 0.55, {{0, hex(0x7a94c0)}, {1, hex(0xb8c8e0)}});
    cairo_fill(cr);
    // The cap begins with the mountain's own two summit points, so moving the peak means moving
    // these too. The remaining points zigzag to form the ragged snow line.
    cairo_move_to(cr, 0.62, 0.2);
    cairo_line_to(cr, 0.7, 0.19);
    cairo_line_to(cr, 0.78, 0.28);
    cairo_line_to(cr, 0.74, 0.27);
    cairo_line_to(cr, 0.71, 0.3);
    cairo_line_to(cr, 0.67, 0.27);
    cairo_line_to(cr, 0.63, 0.3);
    cairo_line_to(cr, 0.59, 0.26);
    cairo_line_to(cr, 0.545, 0.285);
    cairo_close_path(cr);
    set(cr, hex(0xf8fbff));
    cairo_fill(cr);
    set(cr, hex(0xfbe8ee), 0.5);
    // The translucent strip fades the mountain's foot into haze, in the same tone as the bottom of
    // the sky.
    fill_rect(cr, -0.05, 0.46, 1.1, 0.1);

    // Far bank with pale trees.
    const Rgb pale[] = {hex(0xf6c8d8), hex(0xfbe0ea), hex(0xe8b0c8)};
    dabs(cr, rng, {120, -0.05, 0.5, 1.05, 0.56, 0.01, 0.025}, pale);
    ridge(cr, rng, 0.57, 0.02, 5);
    set(cr, hex(0x9cc47a));
    cairo_fill(cr);

    // River narrowing to the distance, banks on both sides.
    cairo_move_to(cr, 0.42, 0.58);
    cairo_line_to(cr, 0.6, 0.58);
    cairo_curve_to(cr, 0.8, 0.7, 0.7, 0.85, 1.05, 1.05);
    cairo_line_to(cr, 0.05, 1.05);
    cairo_curve_to(cr, 0.3, 0.85, 0.25, 0.7, 0.42, 0.58);
    cairo_close_path(cr);
    linear(cr, 0, 0.58, 0, 1, {{0, hex(0xb8dcec)}, {1, hex(0x4e8fb8)}});
    cairo_fill(cr);
    for (int i = 0; i < 50; ++i) {
        // t is nearness, 0 far and 1 near. At t 0.5 a glint lies at y 0.8, is 0.035 long and 0.003
        // thick, and its sideways scatter is doubled, so glints grow and spread as the river
        // widens.
        const double t = rng.uniform(), y = 0.6 + t * 0.4;
        streak(cr, 0.4 + rng.range(-0.1, 0.2) * (1 + t * 2), y, 0.01 + t * 0.05, 0.002 + t * 0.002);
    }
    set(cr, kWhite, 0.5);
    cairo_fill(cr);

    // Arched bridge across the river.
    const double y0 = 0.66, span = 0.44, xl = 0.27;
    cairo_move_to(cr, xl - 0.04, y0 + 0.01);
    cairo_curve_to(cr, xl + span * 0.3, y0 - 0.09, xl + span * 0.7, y0 - 0.09, xl + span + 0.04, y0 + 0.01);
    cairo_set_line_width(cr, 0.022);
    set(cr, hex(0xc0392b));
    cairo_stroke(cr);
    cairo_move_to(cr, xl - 0.04, y0 - 0.03);
    // The rail uses the deck's curve with each y raised by 0.04, which is also the post height
    // used below.
    cairo_curve_to(cr, xl + span * 0.3, y0 - 0.13, xl + span * 0.7, y0 - 0.13, xl + span + 0.04, y0 - 0.03);
    cairo_set_line_width(cr, 0.007);
    cairo_stroke(cr);
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0, u = 1 - t;
        // This evaluates the deck's cubic Bezier at nine values of t, so the posts stand on the
        // curve. At t 0.5 it gives (0.49, 0.595), and the post top at 0.555 meets the rail. The
        // control points are repeated from the deck and have to change with it.
        const double x = u * u * u * (xl - 0.04) + 3 * u * u * t * (xl + span * 0.3) + 3 * u * t * t * (xl + span * 0.7) + t * t * t * (xl + span + 0.04);
        const double y = u * u * u * (y0 + 0.01) + 3 * u * u * t * (y0 - 0.09) + 3 * u * t * t * (y0 - 0.09) + t * t * t * (y0 + 0.01);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 0.04);
    }
    cairo_set_line_width(cr, 0.006);
    cairo_stroke(cr);
    // Its reflection.
    cairo_move_to(cr, xl - 0.02, y0 + 0.025);
    // The control points bulge down instead of up, mirroring the arch, and the low alpha lets the
    // river show through.
    cairo_curve_to(cr, xl + span * 0.3, y0 + 0.11, xl + span * 0.7, y0 + 0.11, xl + span + 0.02, y0 + 0.025);
    cairo_set_line_width(cr, 0.016);
    set(cr, hex(0xc0392b), 0.25);
    cairo_stroke(cr);

    // Near banks with grass.
    cairo_move_to(cr, -0.05, 0.62);
    cairo_curve_to(cr, 0.2, 0.62, 0.3, 0.72, 0.05, 1.05);
    cairo_line_to(cr, -0.05, 1.05);
    cairo_close_path(cr);
    // The right bank is a second subpath in the same fill, so both banks share one gradient.
    cairo_move_to(cr, 1.05, 0.6);
    cairo_curve_to(cr, 0.8, 0.62, 0.72, 0.72, 0.86, 0.86);
    cairo_curve_to(cr, 0.92, 0.93, 1.0, 1.0, 1.05, 1.05);
    cairo_close_path(cr);
    linear(cr, 0, 0.6, 0, 1, {{0, hex(0x9cc47a)}, {1, hex(0x5a8a3a)}});
    cairo_fill(cr);

    // The cherry tree from the left: trunk and branches (stroked by thickness), then blossom.
    struct Limb {
        // (cx, cy) is a single control point that serves as both controls of the cubic, and w is
        // the stroke width. Several limbs start at another limb's end, such as (0.14, 0.42), so
        // shifting one means shifting those joined to it.
        double x0, y0, x1, y1, cx, cy, w;
    };
    const Limb limbs[] = {{0.02, 1.05, 0.14, 0.42, 0.18, 0.75, 0.06}, {0.14, 0.42, 0.5, 0.18, 0.28, 0.22, 0.028},
                          {0.14, 0.42, 0.02, 0.12, 0.05, 0.28, 0.022}, {0.3, 0.24, 0.42, 0.05, 0.38, 0.16, 0.014},
                          {0.5, 0.18, 0.8, 0.1, 0.65, 0.08, 0.012},     {0.5, 0.18, 0.62, 0.34, 0.6, 0.22, 0.01},
                          {0.12, 0.62, 0.38, 0.48, 0.25, 0.5, 0.018},   {0.38, 0.48, 0.5, 0.42, 0.45, 0.42, 0.008}};
    for (const Limb& l : limbs) {
        cairo_move_to(cr, l.x0, l.y0);
        cairo_curve_to(cr, l.cx, l.cy, l.cx, l.cy, l.x1, l.y1);
        // Each limb gets its own stroke because the width differs, from 0.06 for the trunk to
        // 0.008 for the thinnest twig.
        cairo_set_line_width(cr, l.w);
        set(cr, hex(0x4a2f2a));
        cairo_stroke(cr);
    }
    const Rgb blossom[] = {hex(0xf7b7c8), hex(0xf9cdd8), hex(0xffffff), hex(0xe98fa8), hex(0xf4a6bd)};
    const Pt clusters[] = {{0.14, 0.4}, {0.25, 0.26}, {0.38, 0.17}, {0.5, 0.16}, {0.42, 0.06}, {0.64, 0.1},
                           {0.8, 0.1},  {0.03, 0.13}, {0.06, 0.27}, {0.6, 0.32}, {0.3, 0.5},  {0.48, 0.42}, {0.2, 0.56}};
    for (const Pt& c : clusters) {
        const double r = rng.range(0.06, 0.1);
        // Larger dabs in the first two pinks form a base, then 40 small ones in the full palette
        // add texture. Both share a box 2r wide and 1.6r high around the cluster centre.
        dabs(cr, rng, {14, c.x - r, c.y - r * 0.8, c.x + r, c.y + r * 0.8, 0.02, 0.04, 0, 0.7}, std::span<const Rgb>(blossom).subspan(0, 2));
        dabs(cr, rng, {40, c.x - r, c.y - r * 0.8, c.x + r, c.y + r * 0.8, 0.005, 0.012}, blossom);
    }
    // Petals drifting down.
    for (int i = 0; i < 60; ++i) ellipse(cr, rng.range(0.0, 1.0), rng.range(0.2, 1.0), 0.006, 0.0035, rng.range(0.0, kPi));
    set(cr, hex(0xf7b7c8));
    // The petals are filled last in one pass, so they drift in front of the tree, the bridge and
    // the river.
    cairo_fill(cr);
}

}  // namespace content::art::detail
