#pragma once
// Items with world boxes kept in a uniform grid, so a query by box looks at the few items
// near it. The grid only narrows a search: every candidate is still tested as a walk over all
// items would test it. Boxes are brought up to date lazily, at the next refresh after an item
// says its box moved.
#include <cstdint>
#include <vector>

namespace engine {

class BoxGrid;

class BoxGridItem {
public:
    virtual ~BoxGridItem() = default;

protected:
    BoxGridItem() = default;
    // A copy is in no grid until it is added itself.
    BoxGridItem(const BoxGridItem&) {}
    BoxGridItem& operator=(const BoxGridItem&) { return *this; }

    // The world box: min x, min y, max x, max y; false when the item has none (never found).
    virtual bool grid_box(float box[4]) = 0;
    // The box is out of date.
    void grid_moved();
    BoxGrid* grid() const { return grid_; }

private:
    friend class BoxGrid;
    BoxGrid* grid_ = nullptr;
    std::size_t slot_ = 0;
    bool queued_ = false;  // in the grid's list of boxes to refresh
    bool placed_ = false;  // in the cells
    bool oversize_ = false;
    bool empty_ = true;
    float box_[4] = {};
    std::int64_t cells_[4] = {};
    std::uint32_t stamp_ = 0;
};

class BoxGrid {
public:
    void add(BoxGridItem& item);
    void remove(BoxGridItem& item);
    void mark(BoxGridItem& item);

    // Brings every marked box up to date.
    void refresh();

    // Calls fn(BoxGridItem&) once for every item whose box reaches the given box (edges
    // included), as of the last refresh.
    template <class Fn>
    void for_each_near(float min_x, float min_y, float max_x, float max_y, Fn&& fn);

    std::size_t size() const { return all_.size(); }

private:
    void compute_box(BoxGridItem& item);
    void place(BoxGridItem& item);
    void unplace(BoxGridItem& item);
    void rebuild();
    std::vector<BoxGridItem*>& bucket(std::int64_t cx, std::int64_t cy) {
        const std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^
                                static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
        return buckets_[(h ^ (h >> 29)) & (buckets_.size() - 1)];
    }
    std::int64_t cell_of(float v) const;

    std::vector<BoxGridItem*> all_;
    std::vector<BoxGridItem*> queue_;
    std::vector<std::vector<BoxGridItem*>> buckets_;
    std::vector<BoxGridItem*> oversize_;
    float cell_ = 0;  // 0: the grid is not laid out yet
    std::size_t laid_out_for_ = 0;
    std::uint32_t stamp_ = 0;
};

template <class Fn>
void BoxGrid::for_each_near(float min_x, float min_y, float max_x, float max_y, Fn&& fn) {
    ++stamp_;
    auto visit = [&](BoxGridItem* c) {
        if (c->stamp_ == stamp_ || c->empty_) return;
        c->stamp_ = stamp_;
        if (c->box_[0] > max_x || c->box_[2] < min_x || c->box_[1] > max_y || c->box_[3] < min_y) return;
        fn(*c);
    };
    const std::int64_t x0 = cell_of(min_x), x1 = cell_of(max_x), y0 = cell_of(min_y), y1 = cell_of(max_y);
    const bool finite = cell_ > 0 && min_x > -3e37f && max_x < 3e37f && min_y > -3e37f && max_y < 3e37f;
    const double cells = finite ? static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) : 0;
    if (!finite || cells > static_cast<double>(all_.size())) {
        for (BoxGridItem* c : all_) visit(c);
        return;
    }
    for (std::int64_t cy = y0; cy <= y1; ++cy)
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (BoxGridItem* c : bucket(cx, cy)) visit(c);
    for (BoxGridItem* c : oversize_) visit(c);
}

}  // namespace engine
