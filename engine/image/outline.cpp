#include "engine/image/outline.hpp"

#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

// Marching squares over the lattice of pixel centres, one cell per 2 x 2 centres. Corners of
// a cell: 0 lower-left, 1 lower-right, 2 upper-right, 3 upper-left; side k runs from corner k
// to corner k + 1 (anticlockwise): 0 bottom, 1 right, 2 top, 3 left. With the inside kept on
// the left, the walk enters a cell through a side whose first corner is inside and leaves
// through one whose first corner is outside.
class Walker {
public:
    explicit Walker(const engine::Texture2D& t) : t_(t), w_(t.width()), h_(t.height()) {}

    // Alpha in bytes; outside the picture everything is clear.
    int alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
        return t_.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)].a;
    }
    static bool opaque(int a) { return a >= 128; }

    std::vector<engine::Vector2> trace() const {
        int sx = -1, sy = -1;
        // Rows from the middle outwards: a piece's body always crosses its middle row.
        for (int k = 0; k < h_ && sx < 0; ++k) {
            const int y = h_ / 2 + ((k & 1) ? -(k + 1) / 2 : k / 2);
            if (y < 0 || y >= h_) continue;
            for (int x = 0; x < w_; ++x)
                if (opaque(alpha(x, y))) {
                    sx = x;
                    sy = y;
                    break;
                }
        }
        std::vector<engine::Vector2> out;
        if (sx < 0) return out;

        // Pixel (sx, sy) is opaque, its left neighbour is not: they are the upper corners of
        // cell (sx - 1, sy - 1), which the walk enters through its top side.
        const int start_cx = sx - 1, start_cy = sy - 1, start_side = 2;
        int cx = start_cx, cy = start_cy, side = start_side;
        const long long cap = 4ll * (w_ + 2) * (h_ + 2);
        for (long long steps = 0; steps < cap; ++steps) {
            const int exit = exit_side(cx, cy, side);
            out.push_back(crossing(cx, cy, exit));
            switch (exit) {
                case 0: --cy; break;
                case 1: ++cx; break;
                case 2: ++cy; break;
                default: --cx; break;
            }
            side = (exit + 2) % 4;
            if (cx == start_cx && cy == start_cy && side == start_side) break;
        }
        return out;
    }

private:
    void corners(int cx, int cy, int a[4]) const {
        a[0] = alpha(cx, cy);
        a[1] = alpha(cx + 1, cy);
        a[2] = alpha(cx + 1, cy + 1);
        a[3] = alpha(cx, cy + 1);
    }

    int exit_side(int cx, int cy, int entry) const {
        int a[4];
        corners(cx, cy, a);
        const bool in[4] = {opaque(a[0]), opaque(a[1]), opaque(a[2]), opaque(a[3])};
        const bool saddle = in[0] == in[2] && in[1] == in[3] && in[0] != in[1];
        if (saddle) {
            // The centre decides whether the two opaque corners join across the cell.
            const bool joined = a[0] + a[1] + a[2] + a[3] >= 4 * 128;
            return joined ? (entry + 1) % 4 : (entry + 3) % 4;
        }
        for (int k = 0; k < 4; ++k)
            if (!in[k] && in[(k + 1) % 4]) return k;
        return (entry + 2) % 4;  // unreachable on a consistent walk
    }

    // Where the half level crosses side k, between its first (clear) and second (opaque) corner.
    engine::Vector2 crossing(int cx, int cy, int k) const {
        static constexpr int dx[4] = {0, 1, 1, 0};
        static constexpr int dy[4] = {0, 0, 1, 1};
        const int x0 = cx + dx[k], y0 = cy + dy[k];
        const int x1 = cx + dx[(k + 1) % 4], y1 = cy + dy[(k + 1) % 4];
        const float a0 = static_cast<float>(alpha(x0, y0)), a1 = static_cast<float>(alpha(x1, y1));
        const float t = (127.5f - a0) / (a1 - a0);
        return {static_cast<float>(x0) + 0.5f + t * static_cast<float>(x1 - x0),
                static_cast<float>(y0) + 0.5f + t * static_cast<float>(y1 - y0)};
    }

    const engine::Texture2D& t_;
    int w_, h_;
};

float distance_to_segment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 ab = b - a, ap = p - a;
    const float len2 = ab.sqr_magnitude();
    if (len2 <= 0) return ap.magnitude();
    float t = engine::Vector2::dot(ap, ab) / len2;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return (ap - ab * t).magnitude();
}

// Marks the points of the open run first..last (indices modulo n) that Douglas-Peucker keeps.
void keep_run(const std::vector<engine::Vector2>& pts, std::size_t first, std::size_t last, float tolerance,
              std::vector<bool>& keep) {
    const std::size_t n = pts.size();
    std::vector<std::pair<std::size_t, std::size_t>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        const std::size_t span = (b + n - a) % n;
        if (span < 2) continue;
        float worst = -1;
        std::size_t worst_i = a;
        for (std::size_t s = 1; s < span; ++s) {
            const std::size_t i = (a + s) % n;
            const float d = distance_to_segment(pts[i], pts[a], pts[b]);
            if (d > worst) {
                worst = d;
                worst_i = i;
            }
        }
        if (worst > tolerance) {
            keep[worst_i] = true;
            stack.push_back({a, worst_i});
            stack.push_back({worst_i, b});
        }
    }
}

}  // namespace

std::vector<engine::Vector2> trace_outline(const engine::Texture2D& texture) { return Walker(texture).trace(); }

std::vector<engine::Vector2> simplify_outline(const std::vector<engine::Vector2>& outline, float tolerance) {
    const std::size_t n = outline.size();
    if (n < 4) return outline;
    // Split where the outline is widest, so both halves are long open runs.
    std::size_t far = 0;
    float far_d = -1;
    for (std::size_t i = 1; i < n; ++i) {
        const float d = (outline[i] - outline[0]).sqr_magnitude();
        if (d > far_d) {
            far_d = d;
            far = i;
        }
    }
    std::size_t other = 0;
    far_d = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const float d = (outline[i] - outline[far]).sqr_magnitude();
        if (d > far_d) {
            far_d = d;
            other = i;
        }
    }
    if (other == far) return outline;
    std::vector<bool> keep(n, false);
    keep[far] = keep[other] = true;
    keep_run(outline, far, other, tolerance, keep);
    keep_run(outline, other, far, tolerance, keep);
    std::vector<engine::Vector2> out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(outline[i]);
    return out;
}

}  // namespace engine
