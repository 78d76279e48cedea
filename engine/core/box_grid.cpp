/*
 * Hashes items into buckets by the grid cells their boxes cover, so that a small box query reads
 * only a few buckets. Adding or marking an item just queues it; refresh then recomputes the queued
 * boxes and moves those items, or lays the whole grid out anew. The cell range stored in an item
 * ties placing to unplacing, so it must not change while the item is placed. The grid holds plain
 * pointers: an item has to be removed before it is destroyed.
 */
#include "engine/core/box_grid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// An item over more cells than this is kept aside and looked at by every query.
constexpr std::int64_t kMaxCells = 64;
}  // namespace

std::int64_t BoxGrid::cell_of(float v) const {
    if (!(cell_ > 0)) return 0;
    const double c = std::floor(static_cast<double>(v) / cell_);
    if (std::isnan(c)) return 0;  // such a box is kept aside as oversize
    // The clamp keeps the cast in range for huge or infinite values. With cells of size 2, v =
    // -0.5 gives floor(-0.25) = -1, not 0.
    return static_cast<std::int64_t>(std::clamp(c, -1e15, 1e15));
}

void BoxGridItem::grid_moved() {
    if (grid_) grid_->mark(*this);
}

void BoxGrid::add(BoxGridItem& c) {
    c.grid_ = this;
    c.slot_ = all_.size();
    c.placed_ = false;
    // Queries skip empty items, so a new one is not found before the next refresh.
    c.empty_ = true;
    all_.push_back(&c);
    c.queued_ = false;
    mark(c);
}

void BoxGrid::remove(BoxGridItem& c) {
    if (c.grid_ != this) return;
    unplace(c);
    // A pointer left in the queue would be followed by the next refresh.
    if (c.queued_) std::erase(queue_, &c);
    // The last item moves into the freed slot, so nothing else shifts, but the order of all_
    // changes.
    BoxGridItem* last = all_.back();
    all_[c.slot_] = last;
    last->slot_ = c.slot_;
    all_.pop_back();
    c.grid_ = nullptr;
    c.queued_ = false;
}

void BoxGrid::mark(BoxGridItem& c) {
    if (c.queued_) return;
    c.queued_ = true;
    queue_.push_back(&c);
}

void BoxGrid::compute_box(BoxGridItem& c) { c.empty_ = !c.grid_box(c.box_); }

void BoxGrid::place(BoxGridItem& c) {
    if (c.empty_ || !(cell_ > 0)) return;
    c.cells_[0] = cell_of(c.box_[0]);
    c.cells_[1] = cell_of(c.box_[1]);
    c.cells_[2] = cell_of(c.box_[2]);
    c.cells_[3] = cell_of(c.box_[3]);
    const bool finite = std::isfinite(c.box_[0]) && std::isfinite(c.box_[1]) && std::isfinite(c.box_[2]) &&
                        std::isfinite(c.box_[3]);
    // The finite test comes first, so the cell product is not formed for infinite or NaN boxes.
    c.oversize_ = !finite || (c.cells_[2] - c.cells_[0] + 1) * (c.cells_[3] - c.cells_[1] + 1) > kMaxCells;
    if (c.oversize_) {
        oversize_.push_back(&c);
    } else {
        for (std::int64_t cy = c.cells_[1]; cy <= c.cells_[3]; ++cy)
            for (std::int64_t cx = c.cells_[0]; cx <= c.cells_[2]; ++cx) {
                auto& b = bucket(cx, cy);
                // Two cells of one item can share a bucket.
                if (std::find(b.begin(), b.end(), &c) == b.end()) b.push_back(&c);
            }
    }
    c.placed_ = true;
}

void BoxGrid::unplace(BoxGridItem& c) {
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
            // When two cells share a bucket, the first pass has already taken the item out.
            if (it == b.end()) continue;
            *it = b.back();
            b.pop_back();
        }
}

void BoxGrid::rebuild() {
    // Cells about the size of a typical item: a point then sees a handful of them.
    for (BoxGridItem* c : all_) {
        c->placed_ = false;
        if (c->queued_) {
            c->queued_ = false;
            compute_box(*c);
        }
    }
    queue_.clear();
    double sum = 0;
    std::size_t n = 0;
    for (const BoxGridItem* c : all_) {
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
    // bucket() masks the hash with size - 1, so the count must be a power of two; 100 items give
    // 256.
    std::size_t count = 64;
    while (count < 2 * all_.size()) count *= 2;
    if (buckets_.size() != count) buckets_.assign(count, {});
    for (auto& b : buckets_) b.clear();
    oversize_.clear();
    for (BoxGridItem* c : all_) place(*c);
    laid_out_for_ = all_.size();
}

void BoxGrid::refresh() {
    // A grid laid out for 100 items is rebuilt once it holds 217.
    if (cell_ == 0 || all_.size() > 2 * laid_out_for_ + 16) {
        if (!all_.empty()) rebuild();
        return;
    }
    // If a grid_box override marks another item, queue_ grows during this loop; an index stays
    // valid where an iterator might not.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        BoxGridItem& c = *queue_[i];
        c.queued_ = false;
        unplace(c);
        compute_box(c);
        place(c);
    }
    queue_.clear();
}

}  // namespace engine
