#pragma once
// Small drawing kit shared by the paintings and the UI art: a seeded generator, colours,
// gradients and a few shapes. Paintings draw in a unit square (0..1, y down).
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

namespace content::art::kit {

// splitmix64: tiny, fast and the same on every platform, so a seed always gives the same art.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double a, double b) { return a + (b - a) * uniform(); }
    // [lo, hi)
    int int_range(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo));
    }
    bool chance(double p) { return uniform() < p; }
    template <class T>
    const T& pick(std::span<const T> items) {
        return items[static_cast<std::size_t>(int_range(0, static_cast<int>(items.size())))];
    }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return pick(std::span<const T>(items));
    }

private:
    std::uint64_t state_;
};

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline constexpr double kPi = 3.141592653589793;
inline constexpr Rgb kWhite{1, 1, 1};

constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
// f < 1 darkens toward black, f > 1 lightens toward white (f = 2 is white).
Rgb shade(Rgb c, double f);
void set(cairo_t* cr, Rgb c, double alpha = 1.0);

struct Stop {
    double at;
    Rgb c;
    double a = 1.0;
};
// Set a gradient as the source.
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void radial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
void radial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
             std::initializer_list<Stop> stops);

struct Pt {
    double x = 0, y = 0;
};

// Path builders (they add to the current path; callers fill or stroke).
void circle(cairo_t* cr, double x, double y, double r);
void ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0);
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// A horizontal bar with round ends, centred on y (glints, ripples, cloud wisps).
inline void streak(cairo_t* cr, double x, double y, double len, double thick) {
    rounded_rect(cr, x, y - thick / 2, len, thick, thick / 2);
}
void polygon(cairo_t* cr, std::span<const Pt> pts);
// Smooth Catmull-Rom curve through pts; starts with line_to when `connect` (to join a path).
void smooth_through(cairo_t* cr, std::span<const Pt> pts, bool connect);
// A rolling ridge from x = -0.05 to 1.05 around height y, closed down to `bottom`.
void ridge(cairo_t* cr, Rng& rng, double y, double amplitude, int bumps, double bottom = 1.05);
// A jagged mountain line through given peaks, closed down to `bottom`.
void peaks(cairo_t* cr, std::span<const Pt> pts, double bottom = 1.05);
// A five-pointed (or n-pointed) star.
void star(cairo_t* cr, double x, double y, double r_outer, double r_inner, int points = 5, double rot = 0);

// Scenery pieces.
void cloud(cairo_t* cr, Rng& rng, double x, double y, double w, Rgb top, Rgb bottom, double alpha = 1.0);
void pine(cairo_t* cr, double x, double base, double h, double w, Rgb c);
void round_tree(cairo_t* cr, Rng& rng, double x, double base, double h, Rgb trunk, Rgb dark, Rgb mid, Rgb light);
// Many circles of random size in a box, batched by colour (one fill per colour). `grow` makes
// dabs near y1 bigger (0 = no change, 1 = from nothing at y0 to full size at y1) for depth;
// `keep` may reject positions.
struct Dabs {
    int count = 0;
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    double rmin = 0.002, rmax = 0.006;
    double grow = 0;
    double alpha = 1;
};
void dabs(cairo_t* cr, Rng& rng, const Dabs& d, std::span<const Rgb> colours,
          const std::function<bool(double, double)>& keep = {});
void fill_rect(cairo_t* cr, double x, double y, double w, double h);

// A radial gradient disc (centre to rim) drawn from a small pre-rendered tile scaled up: the
// image backend's radial gradients cost about 20 ns a pixel, a scaled tile a tenth of that.
void glow(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops);

// Finish: a fine canvas grain at device resolution and a soft darkening toward the corners.
void canvas_grain(cairo_t* cr, std::uint64_t seed, double strength);
void vignette(cairo_t* cr, double strength);

}  // namespace content::art::kit
