#pragma once
// Small pixel statistics shared by the art tests.
#include <cstdint>
#include <set>

#include "engine/image/texture.hpp"

namespace art_test {

// Distinct colours at 5 bits a channel inside [x0, x1) x [y0, y1) (texture coordinates).
inline std::size_t distinct_colours(const engine::Texture2D& t, int x0, int y0, int x1, int y1) {
    std::set<std::uint32_t> seen;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const engine::Color32 c = t.get_pixel32(x, y);
            seen.insert(static_cast<std::uint32_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)));
        }
    }
    return seen.size();
}

struct Mean {
    double r = 0, g = 0, b = 0, a = 0;
};

// Mean colour (0..1) of the pixels with alpha at least min_alpha, weighted equally.
inline Mean mean_colour(const engine::Texture2D& t, int min_alpha = 1) {
    Mean m;
    int n = 0;
    for (const engine::Color32& c : t.pixels()) {
        if (c.a < min_alpha) continue;
        m.r += c.r;
        m.g += c.g;
        m.b += c.b;
        m.a += c.a;
        ++n;
    }
    if (n == 0) return m;
    const double k = 1.0 / (255.0 * n);
    return {m.r * k, m.g * k, m.b * k, m.a * k};
}

inline int count_alpha_at_least(const engine::Texture2D& t, int min_alpha) {
    int n = 0;
    for (const engine::Color32& c : t.pixels()) n += c.a >= min_alpha;
    return n;
}

}  // namespace art_test
