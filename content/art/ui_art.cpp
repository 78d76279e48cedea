/*
 * Builds the game's UI textures by drawing vector shapes with cairo: buttons, arrows, icons,
 * stars, picture frames, a pointing hand and a plain panel. Each maker opens a canvas of the
 * requested size, paints its layers from back to front, and ends in one shared step that converts
 * the canvas to a texture and names it. Icons are drawn in a fixed design box scaled to fit, while
 * buttons, frames and panels work directly in pixels. The hand also has a companion function that
 * reports where its fingertip lands; it repeats the drawing's transform, so the two must change
 * together.
 */
#include "content/art/ui_art.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/art/art_kit.hpp"
#include "content/art/cairo_canvas.hpp"

namespace content::art {

using namespace kit;

namespace {

constexpr Rgb kOutline = hex(0x2b3440);

// Drops the alpha, so callers pass colour.a separately to every fill, stroke or gradient stop that
// should follow it.
Rgb rgb_of(engine::Color c) { return {c.r, c.g, c.b}; }

// Uniform scale that fits a design box into the canvas, centred.
void fit(cairo_t* cr, int width, int height, double design_w, double design_h) {
    // The smaller ratio wins, so nothing is stretched or cut off: a 100 x 100 box in a 200 x 100
    // canvas gets s = 1 and 50 pixels of empty space on the left and right.
    const double s = std::min(width / design_w, height / design_h);
    // Translate comes before scale so that the offset is in pixels. From here on the caller's
    // coordinates and line widths are all in design units.
    cairo_translate(cr, (width - design_w * s) / 2, (height - design_h * s) / 2);
    cairo_scale(cr, s, s);
}

std::shared_ptr<engine::Texture2D> finish(const CairoCanvas& canvas, const char* name) {
    auto t = canvas.to_texture();
    t->set_name(name);
    return t;
}

// Only adds the path; the caller strokes and fills it. The triangle stays well inside the 100 x
// 100 box because a round-joined stroke 22 wide adds 11 on each side, taking it to 17..91 across
// and 3..97 down.
void right_arrow_path(cairo_t* cr) {
    cairo_move_to(cr, 28, 14);
    cairo_line_to(cr, 80, 50);
    cairo_line_to(cr, 28, 86);
    cairo_close_path(cr);
}

// The hand, in a 110 x 146 design box (outline and shadow included): index finger up, the others curled, thumb at the left.
constexpr double kHandW = 110, kHandH = 146;
// Top centre of the index finger in hand_path coordinates: its rectangle starts at x = 32 and is
// 20 wide, so the centre is 42. tutorial_hand_fingertip relies on these values.
constexpr double kTipX = 42, kTipY = 7;

// Adds overlapping parts to one path without painting. A stroke of it also traces the edges inside
// the hand, so the caller must fill over them afterwards.
void hand_path(cairo_t* cr) {
    rounded_rect(cr, 32, kTipY, 20, 72, 10);   // index
    rounded_rect(cr, 51, 47, 17, 38, 8.5);     // middle, curled
    rounded_rect(cr, 66, 52, 16, 37, 8);       // ring
    rounded_rect(cr, 80, 59, 14, 33, 7);       // little
    rounded_rect(cr, 32, 64, 62, 50, 16);      // palm
    rounded_rect(cr, 40, 108, 48, 22, 4);      // cuff
    // Thumb: a capsule from the palm up and out to the left.
    cairo_save(cr);
    cairo_translate(cr, 42, 98);
    // With y down, -2.45 radians (about -140 degrees) turns the capsule's long axis up and to the
    // left. Its rounded end is centred near (21, 81). Restoring the matrix afterwards does not
    // move points already added to the path.
    cairo_rotate(cr, -2.45);
    rounded_rect(cr, -9, -9, 45, 18, 9);
    cairo_restore(cr);
}

}  // namespace

// Works in pixels without a design box, so the corner radius is in pixels too. The colour's alpha
// scales every layer, including the gloss.
std::shared_ptr<engine::Texture2D> make_button(int width, int height, engine::Color colour, float corner_radius) {
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    const double w = width, h = height;
    // A negative radius asks for the default, 35% of the shorter side: a 200 x 80 button gets 28.
    // Zero is kept and gives square corners.
    const double r = corner_radius >= 0 ? corner_radius : std::min(w, h) * 0.35;
    const Rgb c = rgb_of(colour);
    const double a = colour.a;
    // At least one pixel, so the side still shows on very low buttons. At a height of 80 it is
    // 6.4, which leaves 73.6 for the face.
    const double lip = std::max(1.0, h * 0.08);
    // Lip (the button's side) first, then the face above it.
    rounded_rect(cr, 0, 0, w, h, r);
    set(cr, shade(c, 0.68), a);
    cairo_fill(cr);
    rounded_rect(cr, 0, 0, w, h - lip, r);
    linear(cr, 0, 0, 0, h - lip, {{0, shade(c, 1.22), a}, {0.55, c, a}, {1, shade(c, 0.92), a}});
    cairo_fill(cr);
    // Gloss across the upper half.
    const double inset = std::max(1.0, std::min(w, h) * 0.06);
    // The radius shrinks by the inset to follow the face's corners, and is held at zero because a
    // square button would otherwise get a negative one.
    rounded_rect(cr, inset, inset * 0.7, w - 2 * inset, (h - lip) * 0.45, std::max(0.0, r - inset));
    linear(cr, 0, inset * 0.7, 0, inset * 0.7 + (h - lip) * 0.45, {{0, {1, 1, 1}, 0.35 * a}, {1, {1, 1, 1}, 0.0}});
    cairo_fill(cr);
    return finish(canvas, "ui_button");
}

std::shared_ptr<engine::Texture2D> make_arrow(ArrowDirection direction, int width, int height, engine::Color colour) {
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    fit(cr, width, height, 100, 100);
    if (direction == ArrowDirection::Left) {
        // Mirrors the design box, mapping x to 100 - x, so the tip at 80 lands at 20. Everything
        // below is then written for the right arrow alone.
        cairo_translate(cr, 100, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgb c = rgb_of(colour);
    const double a = colour.a;
    // Soft shadow, white rim, body, then a highlight along the upper edge.
    cairo_save(cr);
    // The x offset is negated for the left arrow because the mirror flips it back: both shadows
    // fall to the right and down.
    cairo_translate(cr, direction == ArrowDirection::Left ? -2 : 2, 4);
    right_arrow_path(cr);
    cairo_set_line_width(cr, 22);
    set(cr, {0, 0, 0}, 0.22 * a);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    right_arrow_path(cr);
    // Half of the 22 lies outside the triangle, against 4 for the body's stroke below, so a white
    // rim 7 units wide stays visible.
    cairo_set_line_width(cr, 22);
    set(cr, {1, 1, 1}, a);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    right_arrow_path(cr);
    cairo_set_line_width(cr, 8);
    // The stops run from 10 to 90 because the body, with 4 units of stroke, spans exactly that
    // height. The gradient is vertical, so mirroring does not change it.
    linear(cr, 0, 10, 0, 90, {{0, shade(c, 1.25), a}, {0.5, c, a}, {1, shade(c, 0.8), a}});
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // Runs nearly parallel to the sloping upper edge, just inside it.
    cairo_move_to(cr, 32, 26);
    cairo_line_to(cr, 64, 48);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, {1, 1, 1}, 0.45 * a);
    cairo_stroke(cr);
    return finish(canvas, direction == ArrowDirection::Left ? "ui_arrow_left" : "ui_arrow_right");
}

std::shared_ptr<engine::Texture2D> make_left_arrow(int width, int height, engine::Color colour) {
    return make_arrow(ArrowDirection::Left, width, height, colour);
}

std::shared_ptr<engine::Texture2D> make_right_arrow(int width, int height, engine::Color colour) {
    return make_arrow(ArrowDirection::Right, width, height, colour);
}

std::shared_ptr<engine::Texture2D> make_home_icon(int width, int height, engine::Color colour) {
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    fit(cr, width, height, 100, 100);
    set(cr, rgb_of(colour), colour.a);
    // Roof as a thick chevron, chimney, then the body with the door cut out.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 10, 50);
    cairo_line_to(cr, 50, 14);
    cairo_line_to(cr, 90, 50);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    cairo_rectangle(cr, 66, 18, 11, 22);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, 22, 50);
    cairo_line_to(cr, 50, 25);
    cairo_line_to(cr, 78, 50);
    cairo_line_to(cr, 78, 84);
    // With y down, 0 to pi/2 goes from (78, 84) to (74, 88), rounding the lower right corner. The
    // second arc does the same at the lower left, ending at (22, 84).
    cairo_arc(cr, 74, 84, 4, 0, kPi / 2);
    cairo_line_to(cr, 26, 88);
    cairo_arc(cr, 26, 84, 4, kPi / 2, kPi);
    cairo_close_path(cr);
    rounded_rect(cr, 42, 62, 16, 30, 3);
    cairo_fill(cr);
    return finish(canvas, "ui_home");
}

std::shared_ptr<engine::Texture2D> make_gear_icon(int width, int height, engine::Color colour) {
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    fit(cr, width, height, 100, 100);
    constexpr int kTeeth = 8;
    constexpr double cx = 50, cy = 50, outer = 46, root = 36, hole = 15;
    const double step = 2 * kPi / kTeeth;
    for (int i = 0; i < kTeeth; ++i) {
        // Teeth are 45 degrees apart; subtracting a quarter turn points the first one straight up.
        const double a = i * step - kPi / 2;
        // Tooth: a flat top a bit narrower than its base, then the root arc to the next tooth.
        const double base_half = step * 0.26, top_half = step * 0.17;
        // Adds a point given in polar form around the centre. Only the very first point may be a
        // move, or the outline would break into separate pieces.
        auto at = [&](double r, double ang, bool move) {
            if (move) {
                cairo_move_to(cr, cx + r * std::cos(ang), cy + r * std::sin(ang));
            } else {
                cairo_line_to(cr, cx + r * std::cos(ang), cy + r * std::sin(ang));
            }
        };
        at(root, a - base_half, i == 0);
        at(outer, a - top_half, false);
        at(outer, a + top_half, false);
        at(root, a + base_half, false);
        // Ends where the next tooth begins, since a + step is the next a. Each tooth takes 23.4
        // degrees at the root, leaving 21.6 for this arc; the last one returns to the first point.
        cairo_arc(cr, cx, cy, root, a + base_half, a + step - base_half);
    }
    cairo_close_path(cr);
    circle(cr, cx, cy, hole);
    // Even-odd leaves the inner circle transparent whichever way round the two outlines run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set(cr, rgb_of(colour), colour.a);
    cairo_fill(cr);
    return finish(canvas, "ui_gear");
}

std::shared_ptr<engine::Texture2D> make_close_icon(int width, int height, engine::Color colour) {
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    fit(cr, width, height, 100, 100);
    const Rgb c = rgb_of(colour);
    circle(cr, 50, 50, 48);
    set(cr, {1, 1, 1}, colour.a);
    cairo_fill(cr);
    // Radius 43 over 48 leaves a white rim of 5 units. The gradient below spans the disc from 50 -
    // 43 to 50 + 43.
    circle(cr, 50, 50, 43);
    linear(cr, 0, 7, 0, 93, {{0, shade(c, 1.15), colour.a}, {1, shade(c, 0.85), colour.a}});
    cairo_fill(cr);
    cairo_move_to(cr, 33, 33);
    cairo_line_to(cr, 67, 67);
    // Both bars go into one stroke, so with a translucent colour their crossing is not painted
    // twice.
    cairo_move_to(cr, 67, 33);
    cairo_line_to(cr, 33, 67);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, {1, 1, 1}, colour.a);
    cairo_stroke(cr);
    return finish(canvas, "ui_close");
}

// The size arguments describe the opening, and the texture is larger by the border on every side:
// a 200 x 100 picture with border 20 gives 240 x 140. Ornaments and mouldings are fractions of the
// border, so they scale with it.
std::shared_ptr<engine::Texture2D> make_frame(FrameStyle style, int picture_width, int picture_height, int border) {
    if (picture_width <= 0 || picture_height <= 0 || border < 0) {
        throw std::invalid_argument("frame size out of range: picture " + std::to_string(picture_width) + "x" +
                                    std::to_string(picture_height) + ", border " + std::to_string(border));
    }
    CairoCanvas canvas(picture_width + 2 * border, picture_height + 2 * border);
    // There is no ring to draw, so the canvas is returned as created, at the picture's size.
    if (border == 0) return finish(canvas, "ui_frame");
    cairo_t* cr = canvas.cr();
    const double W = canvas.width(), H = canvas.height(), B = border;

    struct Metal {
        Rgb light, mid, dark;
        bool ornaments;
    };
    const Metal metal = [&] {
        switch (style) {
            case FrameStyle::Gold: return Metal{hex(0xfff0a0), hex(0xe0ac2c), hex(0x8a6210), true};
            case FrameStyle::Silver: return Metal{hex(0xffffff), hex(0xc2cad3), hex(0x6a7480), true};
            case FrameStyle::Bronze: return Metal{hex(0xf6c49a), hex(0xbf7636), hex(0x6a3814), true};
            case FrameStyle::Empty: break;
        }
        // Reached by the Empty style: a plain pale finish without ornaments.
        return Metal{hex(0xf3f0ea), hex(0xd2ccc0), hex(0x958c7e), false};
    }();

    // Everything is clipped to the ring, so the picture area stays untouched (transparent).
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_rectangle(cr, B, B, W - 2 * B, H - 2 * B);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The clip has already taken the ring, so the rule goes back to winding. The rosette petals
    // overlap near their centre, and even-odd would punch holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    linear(cr, 0, 0, W, H,
           {{0, metal.light}, {0.22, metal.mid}, {0.45, shade(metal.light, 1.05)}, {0.7, metal.mid}, {1, metal.dark}});
    cairo_paint(cr);
    // Mitred bevels: lit from the top left.
    const Pt top[] = {{0, 0}, {W, 0}, {W - B, B}, {B, B}};
    const Pt left[] = {{0, 0}, {B, B}, {B, H - B}, {0, H}};
    const Pt bottom[] = {{0, H}, {B, H - B}, {W - B, H - B}, {W, H}};
    const Pt right[] = {{W, 0}, {W, H}, {W - B, H - B}, {W - B, B}};
    polygon(cr, top);
    set(cr, {1, 1, 1}, 0.3);
    cairo_fill(cr);
    polygon(cr, left);
    set(cr, {1, 1, 1}, 0.14);
    cairo_fill(cr);
    polygon(cr, bottom);
    set(cr, {0, 0, 0}, 0.24);
    cairo_fill(cr);
    polygon(cr, right);
    set(cr, {0, 0, 0}, 0.12);
    cairo_fill(cr);
    // Mitre joints.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, B, B);
    cairo_move_to(cr, W, 0);
    cairo_line_to(cr, W - B, B);
    cairo_move_to(cr, 0, H);
    cairo_line_to(cr, B, H - B);
    cairo_move_to(cr, W, H);
    cairo_line_to(cr, W - B, H - B);
    cairo_set_line_width(cr, std::max(1.0, B * 0.03));
    set(cr, metal.dark, 0.45);
    cairo_stroke(cr);
    // Moulding: a groove near the outside, a lip at the picture.
    auto ring = [&](double inset, double width, Rgb c, double alpha) {
        cairo_rectangle(cr, inset, inset, W - 2 * inset, H - 2 * inset);
        cairo_set_line_width(cr, width);
        set(cr, c, alpha);
        cairo_stroke(cr);
    };
    ring(B * 0.2, B * 0.08, metal.dark, 0.55);
    ring(B * 0.28, B * 0.05, shade(metal.light, 1.3), 0.7);
    ring(B * 0.78, B * 0.06, shade(metal.light, 1.3), 0.6);
    // Covers 0.88 B to B, so the dark lip ends exactly at the opening.
    ring(B - B * 0.06, B * 0.12, metal.dark, 0.6);
    // The inset is half the width, also at the minimum sizes, so the line's outer edge meets the
    // canvas edge.
    ring(std::max(0.5, B * 0.02), std::max(1.0, B * 0.04), metal.dark, 0.7);

    if (metal.ornaments) {
        // Rosettes in the corners, small diamonds at the middle of each side.
        const Pt corners[] = {{B / 2, B / 2}, {W - B / 2, B / 2}, {B / 2, H - B / 2}, {W - B / 2, H - B / 2}};
        for (const Pt& p : corners) {
            // Eight petals, one every 45 degrees, each with its long axis pointing outwards. They
            // reach 0.23 B from the centre, within the half border available.
            for (int k = 0; k < 8; ++k) {
                const double a = k * kPi / 4;
                ellipse(cr, p.x + std::cos(a) * B * 0.13, p.y + std::sin(a) * B * 0.13, B * 0.1, B * 0.05, a);
            }
            set(cr, shade(metal.light, 1.2));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, std::max(0.6, B * 0.025));
            set(cr, metal.dark, 0.8);
            cairo_stroke(cr);
            circle(cr, p.x, p.y, B * 0.08);
            set(cr, metal.dark);
            cairo_fill(cr);
        }
        const Pt mids[] = {{W / 2, B / 2}, {W / 2, H - B / 2}, {B / 2, H / 2}, {W - B / 2, H / 2}};
        for (const Pt& p : mids) {
            const double s = B * 0.16;
            const Pt d[] = {{p.x, p.y - s}, {p.x + s * 1.6, p.y}, {p.x, p.y + s}, {p.x - s * 1.6, p.y}};
            const Pt dv[] = {{p.x - s, p.y}, {p.x, p.y - s * 1.6}, {p.x + s, p.y}, {p.x, p.y + s * 1.6}};
            // Picks the wide diamond for the top and bottom and the tall one for the sides, so the
            // long axis follows the bar. Exact comparison works because p.y came from the same
            // expressions, and H / 2 cannot match either since the picture height is positive.
            polygon(cr, (p.y == B / 2 || p.y == H - B / 2) ? std::span<const Pt>(d) : std::span<const Pt>(dv));
            set(cr, shade(metal.light, 1.2));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, std::max(0.6, B * 0.025));
            set(cr, metal.dark, 0.8);
            cairo_stroke(cr);
        }
    }
    return finish(canvas, "ui_frame");
}

// Both variants use the same outline and line width, so swapping one for the other at equal size
// does not shift the star.
std::shared_ptr<engine::Texture2D> make_star(bool filled, int width, int height) {
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    fit(cr, width, height, 100, 100);
    // A star's points reach R up but only R cos 36 down; centre it on its own extent.
    constexpr double R = 44, inner = R * 0.5;
    // Moves the centre down by about 4.2, to 54.2. The top point is then at 10.2 and the lower
    // ones at 89.8, leaving equal margins.
    const double cy = 50 + R * (1 - std::cos(kPi / 5)) / 2;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    star(cr, 50, cy, R, inner);
    if (filled) {
        linear(cr, 0, cy - R, 0, cy + R, {{0, hex(0xfff39a)}, {0.45, hex(0xffc928)}, {1, hex(0xf08c0c)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        set(cr, hex(0xb86a06));
        cairo_stroke(cr);
        // A paler star at 62% size about the same centre brightens the middle.
        star(cr, 50, cy, R * 0.62, inner * 0.62);
        set(cr, hex(0xfff7c0), 0.35);
        cairo_fill(cr);
        ellipse(cr, 40, cy - 14, 7, 4, -0.6);
        set(cr, {1, 1, 1}, 0.7);
        cairo_fill(cr);
    } else {
        linear(cr, 0, cy - R, 0, cy + R, {{0, hex(0xc4cad2)}, {1, hex(0xdfe3e8)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        set(cr, hex(0x8a939e));
        cairo_stroke(cr);
    }
    return finish(canvas, filled ? "ui_star_filled" : "ui_star_empty");
}

std::shared_ptr<engine::Texture2D> make_filled_star(int width, int height) { return make_star(true, width, height); }
std::shared_ptr<engine::Texture2D> make_empty_star(int width, int height) { return make_star(false, width, height); }

std::shared_ptr<engine::Texture2D> make_tutorial_hand(int width, int height) {
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    fit(cr, width, height, kHandW, kHandH);
    // Half of the 10-wide outline. With it the palm's right edge reaches 94 + 5 + 5 = 104, or 108
    // with the shadow, inside the 110 box. tutorial_hand_fingertip adds the same 5.
    cairo_translate(cr, 5, 5);  // room for the outline
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shadow, outline (stroking the union of all parts), then the white fill over it.
    cairo_save(cr);
    cairo_translate(cr, 4, 5);
    hand_path(cr);
    cairo_set_line_width(cr, 10);
    set(cr, {0, 0, 0}, 0.22);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    hand_path(cr);
    cairo_set_line_width(cr, 10);
    set(cr, kOutline);
    cairo_stroke(cr);
    hand_path(cr);
    set(cr, {1, 1, 1});
    // Must follow the stroke: it hides the outlines running through the hand, leaving only the
    // outer 5 units.
    cairo_fill(cr);
    // Cuff a touch darker, creases between the curled fingers, the nail.
    rounded_rect(cr, 40, 108, 48, 22, 4);
    set(cr, hex(0xdfe8f2));
    cairo_fill(cr);
    cairo_move_to(cr, 40, 108);
    cairo_line_to(cr, 88, 108);
    // The three short creases sit at x = 68, 82 and 52, the right edges of the middle, ring and
    // index fingers. The curve further down marks the base of the thumb.
    cairo_move_to(cr, 68, 60);
    cairo_line_to(cr, 68, 78);
    cairo_move_to(cr, 82, 66);
    cairo_line_to(cr, 82, 82);
    cairo_move_to(cr, 52, 58);
    cairo_line_to(cr, 52, 76);
    cairo_move_to(cr, 34, 88);
    cairo_curve_to(cr, 40, 92, 46, 96, 50, 102);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, kOutline, 0.7);
    cairo_stroke(cr);
    // Centred on the index finger: 36 + 12 / 2 = 42, the same as kTipX.
    rounded_rect(cr, 36, kTipY + 5, 12, 14, 5);
    set(cr, hex(0xe6ecf2));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    set(cr, kOutline, 0.35);
    cairo_stroke(cr);
    return finish(canvas, "ui_hand");
}

// Repeats the scale and centring of fit and the 5-unit shift in make_tutorial_hand, so a change to
// either must be made here too. The size must be the one the hand was drawn at.
engine::Vector2 tutorial_hand_fingertip(int width, int height) {
    const double s = std::min(width / kHandW, height / kHandH);
    const double ox = (width - kHandW * s) / 2, oy = (height - kHandH * s) / 2;
    const double x = ox + (kTipX + 5) * s, y_down = oy + (kTipY + 5) * s;
    // The drawing has y down, while the result is measured up from the bottom edge. For a 220 x
    // 292 hand, s = 2, x = 94 and y_down = 24, giving (94, 268).
    return {static_cast<float>(x), static_cast<float>(height - y_down)};
}

std::shared_ptr<engine::Texture2D> make_panel(int width, int height, float corner_radius) {
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    // A negative radius selects 8% of the shorter side: a 400 x 300 panel gets 24.
    const double r = corner_radius >= 0 ? corner_radius : std::min(width, height) * 0.08;
    rounded_rect(cr, 0, 0, width, height, r);
    set(cr, {1, 1, 1});
    cairo_fill(cr);
    return finish(canvas, "ui_panel");
}

}  // namespace content::art
