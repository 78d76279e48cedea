#include "engine/physics2d/collider_registry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The point test counts points within 1e-6 of the coordinates' size as on the outline; the
// boxes and query boxes grow by twice that so no such point falls outside the search.
float margin(float a, float b) { return 2e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }
// A collider over more cells than this is kept aside and looked at by every query.
constexpr std::int64_t kMaxCells = 64;
}  // namespace

std::int64_t ColliderRegistry::cell_of(float v) const {
    if (!(cell_ > 0)) return 0;
    const double c = std::floor(static_cast<double>(v) / cell_);
    return static_cast<std::int64_t>(std::clamp(c, -1e15, 1e15));
}

void ColliderRegistry::add(Collider2D& c) {
    c.registry_ = this;
    c.slot_ = all_.size();
    c.placed_ = false;
    c.empty_ = true;
    all_.push_back(&c);
    c.queued_ = false;
    mark(c);
}

void ColliderRegistry::remove(Collider2D& c) {
    if (c.registry_ != this) return;
    unplace(c);
    if (c.queued_) std::erase(queue_, &c);
    Collider2D* last = all_.back();
    all_[c.slot_] = last;
    last->slot_ = c.slot_;
    all_.pop_back();
    c.registry_ = nullptr;
    c.queued_ = false;
}

void ColliderRegistry::mark(Collider2D& c) {
    if (c.queued_) return;
    c.queued_ = true;
    queue_.push_back(&c);
}

void ColliderRegistry::compute_box(Collider2D& c) {
    const std::span<const shape2d::Path> world = c.world_paths_into(paths);
    bool first = true;
    float b[4] = {};
    for (const shape2d::Path& path : world)
        for (const Vector2 p : path) {
            if (first) {
                b[0] = b[2] = p.x;
                b[1] = b[3] = p.y;
                first = false;
            } else {
                b[0] = std::min(b[0], p.x);
                b[1] = std::min(b[1], p.y);
                b[2] = std::max(b[2], p.x);
                b[3] = std::max(b[3], p.y);
            }
        }
    c.empty_ = first;
    if (first) return;
    const float m = margin(std::max(std::fabs(b[0]), std::fabs(b[2])), std::max(std::fabs(b[1]), std::fabs(b[3])));
    c.box_[0] = b[0] - m;
    c.box_[1] = b[1] - m;
    c.box_[2] = b[2] + m;
    c.box_[3] = b[3] + m;
}

void ColliderRegistry::place(Collider2D& c) {
    if (c.empty_ || !(cell_ > 0)) return;
    c.cells_[0] = cell_of(c.box_[0]);
    c.cells_[1] = cell_of(c.box_[1]);
    c.cells_[2] = cell_of(c.box_[2]);
    c.cells_[3] = cell_of(c.box_[3]);
    const bool finite = std::isfinite(c.box_[0]) && std::isfinite(c.box_[1]) && std::isfinite(c.box_[2]) &&
                        std::isfinite(c.box_[3]);
    c.oversize_ = !finite || (c.cells_[2] - c.cells_[0] + 1) * (c.cells_[3] - c.cells_[1] + 1) > kMaxCells;
    if (c.oversize_) {
        oversize_.push_back(&c);
    } else {
        for (std::int64_t cy = c.cells_[1]; cy <= c.cells_[3]; ++cy)
            for (std::int64_t cx = c.cells_[0]; cx <= c.cells_[2]; ++cx) {
                auto& b = bucket(cx, cy);
                // Two cells of one collider can share a bucket.
                if (std::find(b.begin(), b.end(), &c) == b.end()) b.push_back(&c);
            }
    }
    c.placed_ = true;
}

void ColliderRegistry::unplace(Collider2D& c) {
    if (!c.placed_) return;
    c.placed_ = false;
    if (c.oversize_) {
        std::erase(oversize_, &c);
        return;
    }
    for (std::int64_t cy = c.cells_[1]; cy <= c.cells_[3]; ++cy)
        for (std::int64_t cx = c.cells_[0]; cx <= c.cells_[2]; ++cx) {
            auto& b = bucket(cx, cy);
            const auto it = std::find(b.begin(), b.end(), &c);
            if (it == b.end()) continue;
            *it = b.back();
            b.pop_back();
        }
}

void ColliderRegistry::rebuild() {
    // Cells about the size of a typical collider: a point then sees a handful of them.
    for (Collider2D* c : all_) {
        c->placed_ = false;
        if (c->queued_) {
            c->queued_ = false;
            compute_box(*c);
        }
    }
    queue_.clear();
    double sum = 0;
    std::size_t n = 0;
    for (const Collider2D* c : all_) {
        if (c->empty_) continue;
        const double extent = std::max(static_cast<double>(c->box_[2]) - c->box_[0],
                                       static_cast<double>(c->box_[3]) - c->box_[1]);
        if (std::isfinite(extent)) {
            sum += extent;
            ++n;
        }
    }
    const double mean = n ? sum / static_cast<double>(n) : 1.0;
    cell_ = static_cast<float>(mean > 1e-6 ? mean : 1.0);
    std::size_t count = 64;
    while (count < 2 * all_.size()) count *= 2;
    if (buckets_.size() != count) buckets_.assign(count, {});
    for (auto& b : buckets_) b.clear();
    oversize_.clear();
    for (Collider2D* c : all_) place(*c);
    laid_out_for_ = all_.size();
}

void ColliderRegistry::refresh() {
    if (cell_ == 0 || all_.size() > 2 * laid_out_for_ + 16) {
        if (!all_.empty()) rebuild();
        return;
    }
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        Collider2D& c = *queue_[i];
        c.queued_ = false;
        unplace(c);
        compute_box(c);
        place(c);
    }
    queue_.clear();
}

}  // namespace engine
