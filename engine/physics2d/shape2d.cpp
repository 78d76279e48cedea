#include "engine/physics2d/shape2d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace engine::shape2d {

namespace {

struct D2 {
    double x, y;
};
D2 d2(Vector2 v) { return {v.x, v.y}; }
D2 sub(D2 a, D2 b) { return {a.x - b.x, a.y - b.y}; }
double cross(D2 a, D2 b) { return a.x * b.y - a.y * b.x; }
double dot(D2 a, D2 b) { return a.x * b.x + a.y * b.y; }

// Tolerance for "on the outline", scaled to the size of the coordinates so that the
// rounding of a world transform does not open gaps along edges two outlines share.
double tolerance(std::span<const Path> paths, D2 p) {
    double m = std::max(std::fabs(p.x), std::fabs(p.y));
    for (const Path& path : paths)
        for (Vector2 v : path) m = std::max({m, std::fabs(static_cast<double>(v.x)), std::fabs(static_cast<double>(v.y))});
    return 1e-6 * std::max(1.0, m);
}

double segment_distance_sq(D2 p, D2 a, D2 b) {
    const D2 ab = sub(b, a);
    const double len2 = dot(ab, ab);
    double t = len2 > 0 ? dot(sub(p, a), ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const D2 q{a.x + ab.x * t, a.y + ab.y * t};
    const D2 d = sub(p, q);
    return dot(d, d);
}

template <class Fn>
void for_each_edge(std::span<const Path> paths, Fn&& fn) {
    for (const Path& path : paths) {
        const std::size_t n = path.size();
        if (n == 0) continue;
        if (n == 1) {
            fn(d2(path[0]), d2(path[0]));
            continue;
        }
        // A two-point path is a single segment, not a doubled one.
        const std::size_t edges = n == 2 ? 1 : n;
        for (std::size_t i = 0; i < edges; ++i) fn(d2(path[i]), d2(path[(i + 1) % n]));
    }
}

}  // namespace

bool contains(const std::vector<Path>& paths, Vector2 point) { return contains(paths.data(), paths.size(), point); }

bool contains(const Path* path_data, std::size_t count, Vector2 point) {
    const std::span<const Path> paths(path_data, count);
    const D2 p = d2(point);
    const double eps = tolerance(paths, p);
    bool on_outline = false;
    for_each_edge(paths, [&](D2 a, D2 b) {
        if (!on_outline && segment_distance_sq(p, a, b) <= eps * eps) on_outline = true;
    });
    if (on_outline) return true;

    // Crossings of a ray towards +x. Each edge is taken half-open in y, so a vertex at
    // the ray's height is counted once, and the side test uses a cross product instead
    // of a division, which keeps the count right on narrow tabs and steep edges.
    bool inside = false;
    for (const Path& path : paths) {
        const std::size_t n = path.size();
        if (n < 3) continue;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const D2 a = d2(path[j]), b = d2(path[i]);
            if ((a.y > p.y) == (b.y > p.y)) continue;
            const double side = cross(sub(b, a), sub(p, a));
            // Upward edge: the point is left of it when side > 0; downward: when side < 0.
            if ((b.y > a.y) ? side > 0 : side < 0) inside = !inside;
        }
    }
    return inside;
}

std::optional<RayHit> raycast(const std::vector<Path>& paths, Vector2 origin, Vector2 direction,
                              float max_distance) {
    return raycast(paths.data(), paths.size(), origin, direction, max_distance);
}

std::optional<RayHit> raycast(const Path* path_data, std::size_t count, Vector2 origin, Vector2 direction,
                              float max_distance) {
    const std::span<const Path> paths(path_data, count);
    const double len = std::sqrt(static_cast<double>(direction.x) * direction.x +
                                 static_cast<double>(direction.y) * direction.y);
    if (contains(path_data, count, origin)) {
        RayHit hit;
        hit.point = origin;
        if (len > 0) hit.normal = {static_cast<float>(-direction.x / len), static_cast<float>(-direction.y / len)};
        return hit;
    }
    if (!(len > 0) || !(max_distance > 0)) return std::nullopt;

    const D2 o = d2(origin);
    const D2 d{direction.x / len, direction.y / len};
    const double limit = max_distance;
    double best = std::numeric_limits<double>::infinity();
    D2 best_edge{0, 0};
    for_each_edge(paths, [&](D2 a, D2 b) {
        const D2 e = sub(b, a);
        const D2 ao = sub(a, o);
        const double denom = cross(d, e);
        double t;
        if (std::fabs(denom) < 1e-12 * std::max(1.0, dot(e, e))) {
            // Parallel: only a collinear edge can be met, at its nearer end ahead.
            if (std::fabs(cross(ao, d)) > 1e-9 * std::max(1.0, dot(ao, ao))) return;
            const double ta = dot(ao, d), tb = dot(sub(b, o), d);
            t = std::min(ta >= 0 ? ta : INFINITY, tb >= 0 ? tb : INFINITY);
        } else {
            t = cross(ao, e) / denom;
            const double s = cross(ao, d) / denom;
            if (s < 0 || s > 1) return;
        }
        if (t >= 0 && t <= limit && t < best) {
            best = t;
            best_edge = e;
        }
    });
    if (!std::isfinite(best)) return std::nullopt;

    RayHit hit;
    hit.distance = static_cast<float>(best);
    hit.point = {static_cast<float>(o.x + d.x * best), static_cast<float>(o.y + d.y * best)};
    D2 n{best_edge.y, -best_edge.x};
    const double nl = std::sqrt(dot(n, n));
    if (nl > 0) {
        n = {n.x / nl, n.y / nl};
        if (dot(n, d) > 0) n = {-n.x, -n.y};
        hit.normal = {static_cast<float>(n.x), static_cast<float>(n.y)};
    } else {
        hit.normal = {static_cast<float>(-d.x), static_cast<float>(-d.y)};
    }
    return hit;
}

}  // namespace engine::shape2d
