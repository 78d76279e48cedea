/*
 * Drawing helpers over a cairo context that turn coordinates and a seeded generator into
 * gradients, paths and finished scenery. Gradient functions install a source and shape functions
 * extend the current path, so a caller combines the two and then fills, while the scenery pieces
 * do their own filling. Calls share the context's path, source and matrix, and also the generator:
 * adding, dropping or reordering a random draw changes what is drawn later from the same Rng.
 * Grain, glow and vignette first render a small tile, then repeat or stretch it over the target.
 */
#include "content/art/art_kit.hpp"

#include <algorithm>
#include <cmath>

namespace content::art::kit {

namespace {
constexpr double kTau = 6.283185307179586;

void add_stops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.a);
}

// Takes over the caller's reference, so p must not be used afterwards. Cairo ties the source to
// the matrix in force at this call, so a gradient must be set under the transform its coordinates
// are meant for.
void use_pattern(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);  // the context keeps its own reference
}
}  // namespace

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// With f = 1.25 a channel of 0.4 moves a quarter of the way to white, 0.4 + 0.6 * 0.25 = 0.55. The
// min keeps f above 2 at white instead of overshooting.
Rgb shade(Rgb c, double f) {
    if (f <= 1.0) return {c.r * f, c.g * f, c.b * f};
    return mix(c, Rgb{1, 1, 1}, std::min(1.0, f - 1.0));
}

void set(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    // A zero-length gradient also takes this branch, which keeps len2 = 0 out of the divisions
    // below.
    if (std::abs(dx) < 1e-9 || std::abs(dy) < 1e-9 || len2 < 1e-12) {
        // Axis-aligned gradients have fast paths in the image backend.
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
        add_stops(p, stops);
        use_pattern(cr, p);
        return;
    }
    // Slanted ones cost three times as much per pixel as a one-row strip of the same ramp
    // stretched along the slant, and with 256 steps the strip shows no banding.
    constexpr int kSteps = 256;
    cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSteps, 1);
    cairo_t* sc = cairo_create(strip);
    // The ramp runs between the centres of the first and last pixel, so those two pixels carry
    // exactly the colours at offsets 0 and 1.
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0.5, 0, kSteps - 0.5, 0);
    add_stops(ramp, stops);
    cairo_set_source(sc, ramp);
    cairo_pattern_destroy(ramp);
    cairo_paint(sc);
    cairo_destroy(sc);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(strip);
    // The pattern holds its own reference to the strip, so the pixels outlive this call.
    cairo_surface_destroy(strip);
    // User space to strip space: along the slant to 0.5..255.5, across it to anything (the
    // strip is one row and padded), kept invertible as cairo requires.
    const double k = (kSteps - 1) / len2;
    cairo_matrix_t m;
    // For a slant from (0,0) to (1,1), len2 is 2 and k is 127.5, so strip x is 127.5 * (x + y) +
    // 0.5: the start lands on 0.5, the middle on 128 and the end on 255.5. The determinant works
    // out to k, which is never zero here.
    cairo_matrix_init(&m, dx * k, -dy / len2, dy * k, dx / len2, 0.5 - (x0 * dx + y0 * dy) * k, 0.5);
    cairo_pattern_set_matrix(p, &m);
    // Surface patterns are transparent outside their pixels by default; padding continues the end
    // colours as a real gradient does.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    use_pattern(cr, p);
}

void radial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops) {
    radial2(cr, cx, cy, r0, cx, cy, r1, stops);
}

void radial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
             std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    add_stops(p, stops);
    use_pattern(cr, p);
}

void circle(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
    // A zero scale would make the matrix non-invertible and put the context into an error state
    // that blocks later drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_close_path(cr);
    cairo_restore(cr);  // the path stays, in device space
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side so opposite corners cannot overlap: a 0.2 by
    // 0.01 bar asked for 0.05 gets 0.005, which gives round ends. The arcs below are joined by the
    // straight edges cairo adds between them.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kTau / 4, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kTau / 4);
    cairo_arc(cr, x + r, y + h - r, r, kTau / 4, kTau / 2);
    cairo_arc(cr, x + r, y + r, r, kTau / 2, kTau * 3 / 4);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::span<const Pt> pts) {
    if (pts.empty()) return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void smooth_through(cairo_t* cr, std::span<const Pt> pts, bool connect) {
    if (pts.empty()) return;
    if (connect) {
        cairo_line_to(cr, pts[0].x, pts[0].y);
    } else {
        cairo_move_to(cr, pts[0].x, pts[0].y);
    }
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The end points stand in for their missing neighbours. A tangent is a third of the
        // neighbour distance over two, hence the / 6: for x = 0, 1, 2 the first segment has its
        // controls at 1/6 and 2/3.
        const Pt p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[std::min(i + 2, n - 1)];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
}

void ridge(cairo_t* cr, Rng& rng, double y, double amplitude, int bumps, double bottom) {
    std::vector<Pt> pts;
    // At least one bump keeps the division below valid. Four bumps give five points at x = -0.05,
    // 0.225, 0.5, 0.775 and 1.05, so the side edges fall outside the unit square.
    bumps = std::max(1, bumps);
    for (int i = 0; i <= bumps; ++i) {
        pts.push_back({-0.05 + 1.1 * i / bumps, y - amplitude * rng.range(-0.5, 0.5)});
    }
    cairo_move_to(cr, -0.05, bottom);
    smooth_through(cr, pts, true);
    cairo_line_to(cr, 1.05, bottom);
    cairo_close_path(cr);
}

void peaks(cairo_t* cr, std::span<const Pt> pts, double bottom) {
    if (pts.empty()) return;
    cairo_move_to(cr, pts.front().x, bottom);
    for (const Pt& p : pts) cairo_line_to(cr, p.x, p.y);
    cairo_line_to(cr, pts.back().x, bottom);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double x, double y, double r_outer, double r_inner, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first outer tip straight up, as y grows downward. Five
        // points make ten vertices 36 degrees apart, alternating between the outer and inner
        // radius.
        const double a = rot - kTau / 4 + kTau * i / (points * 2);
        const double r = (i % 2 == 0) ? r_outer : r_inner;
        if (i == 0) {
            cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        } else {
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

void cloud(cairo_t* cr, Rng& rng, double x, double y, double w, Rgb top, Rgb bottom, double alpha) {
    // Four to six puffs, since the upper bound is exclusive. The half-sine makes the middle ones
    // larger and higher: with four, the base radius is about 0.18 w at the ends and 0.27 w in the
    // middle.
    const int n = rng.int_range(4, 7);
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) / n;
        const double bulge = std::sin(t * kTau / 2);
        const double r = w * (0.12 + 0.16 * bulge) * rng.range(0.85, 1.15);
        circle(cr, x - w / 2 + w * t, y - r * 0.55 * bulge, r);
    }
    ellipse(cr, x, y + w * 0.02, w * 0.55, w * 0.09);
    linear(cr, 0, y - w * 0.35, 0, y + w * 0.12, {{0, top, alpha}, {1, bottom, alpha}});
    // One fill for all the puffs and the flat base, so a translucent cloud does not get darker
    // where they overlap.
    cairo_fill(cr);
}

void pine(cairo_t* cr, double x, double base, double h, double w, Rgb c) {
    set(cr, shade(c, 0.6));
    fill_rect(cr, x - w * 0.06, base - h * 0.18, w * 0.12, h * 0.18);
    set(cr, c);
    // Going down, the tiers span 1.0 to 0.52, 0.76 to 0.32 and 0.52 to 0.12 of h above the base,
    // with half widths of 0.28, 0.39 and 0.5 w. The lowest one covers the top of the trunk, which
    // reaches 0.18 h.
    for (int i = 0; i < 3; ++i) {
        const double top = base - h + i * h * 0.24;
        const double bot = base - h * 0.12 - (2 - i) * h * 0.2;
        const double half = w * (0.28 + 0.11 * i);
        const Pt tri[] = {{x, top}, {x + half, bot}, {x - half, bot}};
        polygon(cr, tri);
    }
    cairo_fill(cr);
}

void round_tree(cairo_t* cr, Rng& rng, double x, double base, double h, Rgb trunk, Rgb dark, Rgb mid, Rgb light) {
    const double tw = h * 0.07;
    set(cr, trunk);
    cairo_move_to(cr, x - tw, base);
    cairo_line_to(cr, x - tw * 0.5, base - h * 0.55);
    cairo_line_to(cr, x + tw * 0.5, base - h * 0.55);
    cairo_line_to(cr, x + tw, base);
    cairo_close_path(cr);
    cairo_fill(cr);
    const double cx = x, cy = base - h * 0.66, R = h * 0.32;
    struct Layer {
        Rgb c;
        double dx, dy, spread, size;
        int n;
    };
    // Painted in this order, dark leaves stay visible at the lower right and the smaller light
    // clump sits at the upper left.
    const Layer layers[] = {{dark, 0.08, 0.1, 0.75, 0.5, 12}, {mid, 0.0, 0.0, 0.6, 0.42, 12},
                            {light, -0.16, -0.18, 0.4, 0.3, 8}};
    for (const Layer& l : layers) {
        for (int i = 0; i < l.n; ++i) {
            // The square root spreads the leaves evenly over the disc; a plain uniform distance
            // would crowd them at the centre.
            const double a = rng.range(0, kTau), d = R * l.spread * std::sqrt(rng.uniform());
            circle(cr, cx + l.dx * R + d * std::cos(a), cy + l.dy * R + d * std::sin(a) * 0.85,
                   R * l.size * rng.range(0.7, 1.1));
        }
        set(cr, l.c);
        cairo_fill(cr);
    }
}

void dabs(cairo_t* cr, Rng& rng, const Dabs& d, std::span<const Rgb> colours,
          const std::function<bool(double, double)>& keep) {
    if (colours.empty() || d.count <= 0) return;
    const std::size_t k = colours.size();
    std::vector<std::vector<double>> per(k);
    for (int i = 0; i < d.count; ++i) {
        const std::size_t c = static_cast<std::size_t>(rng.int_range(0, static_cast<int>(k)));
        const double x = rng.range(d.x0, d.x1), y = rng.range(d.y0, d.y1);
        double r = rng.range(d.rmin, d.rmax);
        // With grow = 0.5 a dab at y0 has half its drawn radius and one at y1 all of it.
        if (d.grow > 0 && d.y1 > d.y0) r *= (1 - d.grow) + d.grow * (y - d.y0) / (d.y1 - d.y0);
        // Rejection comes after all four draws, so a filter thins the dabs without moving the
        // remaining ones. Rejected dabs are not replaced, and count is an upper limit.
        if (keep && !keep(x, y)) continue;
        per[c].insert(per[c].end(), {x, y, r});
    }
    for (std::size_t c = 0; c < k; ++c) {
        for (std::size_t i = 0; i + 2 < per[c].size(); i += 3) circle(cr, per[c][i], per[c][i + 1], per[c][i + 2]);
        set(cr, colours[c], d.alpha);
        cairo_fill(cr);
    }
}

// Fills any path still pending along with the rectangle, so callers should start with an empty
// path.
void fill_rect(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void canvas_grain(cairo_t* cr, std::uint64_t seed, double strength) {
    constexpr int kTile = 256;
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTile, kTile);
    if (cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(tile);
        return;
    }
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    Rng rng(seed);
    const double peak = std::clamp(strength, 0.0, 1.0) * 255.0;
    for (int y = 0; y < kTile; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < kTile; ++x) {
            // Noise plus a faint two-pixel weave, like a primed canvas.
            const double weave = (((x >> 1) + (y >> 1)) & 1) ? 0.35 : -0.35;
            const double v = std::clamp(rng.range(-0.65, 0.65) + weave, -1.0, 1.0);
            const auto a = static_cast<std::uint32_t>(std::lround(std::abs(v) * peak));
            // Pixels are premultiplied: a light speck is white with each channel equal to its
            // alpha, a dark one is black with alpha alone. At strength 0.05 the peak is 12.75, so
            // v = 0.5 gives alpha 6.
            row[x] = v > 0 ? (a << 24) | (a << 16) | (a << 8) | a : (a << 24);
        }
    }
    cairo_surface_mark_dirty(tile);
    cairo_save(cr);
    // Resetting the matrix before setting the source maps one tile pixel to one device pixel,
    // whatever scale the painting uses.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, tile, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(tile);
}

void glow(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops) {
    if (r <= 0) return;
    constexpr int kTile = 64;
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTile, kTile);
    cairo_t* tc = cairo_create(tile);
    cairo_pattern_t* p = cairo_pattern_create_radial(kTile / 2.0, kTile / 2.0, 0, kTile / 2.0, kTile / 2.0, kTile / 2.0);
    add_stops(p, stops);
    cairo_set_source(tc, p);
    cairo_pattern_destroy(p);
    // Filling only the disc leaves the tile's corners transparent; a gradient pads by default and
    // would put the rim colour there.
    cairo_arc(tc, kTile / 2.0, kTile / 2.0, kTile / 2.0, 0, kTau);
    cairo_fill(tc);
    cairo_destroy(tc);

    cairo_save(cr);
    cairo_translate(cr, cx - r, cy - r);
    cairo_scale(cr, 2 * r / kTile, 2 * r / kTile);
    cairo_set_source_surface(cr, tile, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr, 0, 0, kTile, kTile);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(tile);
}

void vignette(cairo_t* cr, double strength) {
    cairo_surface_t* target = cairo_get_target(cr);
    const double w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // A small tile of the falloff stretched over the picture (see glow for why).
    constexpr int kTile = 32;
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTile, kTile);
    cairo_t* tc = cairo_create(tile);
    // r reaches the tile's corners and the darkening starts at half of it, so the middle of an
    // edge gets about 0.41 of strength.
    const double c = kTile / 2.0, r = c * std::sqrt(2.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.5, c, c, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(tc, p);
    cairo_pattern_destroy(p);
    cairo_paint(tc);
    cairo_destroy(tc);

    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_scale(cr, w / kTile, h / kTile);
    cairo_set_source_surface(cr, tile, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Padding stops the bilinear filter from blending the outermost pixels with transparency,
    // which would lighten the picture's border.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(tile);
}

}  // namespace content::art::kit
