#pragma once
// The colliders of one scene with their world boxes cached in a uniform grid, so a point or
// ray query looks at the few colliders near it. The registry only narrows the search: every
// candidate is still filtered and tested exactly as a walk over all colliders would.
#include <cstdint>
#include <vector>

#include "engine/physics2d/collider2d.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

class ColliderRegistry final : public SceneExtension {
public:
    static ColliderRegistry& of(Scene& scene) { return scene.extension<ColliderRegistry>(); }

    void add(Collider2D& c);
    void remove(Collider2D& c);
    void mark(Collider2D& c);

    // Brings every box up to date (after the scene's transform notices).
    void refresh();

    // Calls fn(Collider2D&) once for every collider whose box may reach the given box.
    template <class Fn>
    void for_each_near(float min_x, float min_y, float max_x, float max_y, Fn&& fn);

    std::size_t size() const { return all_.size(); }
    // Shared scratch of the queries (one thread: the scene's).
    std::vector<shape2d::Path> paths;

private:
    void compute_box(Collider2D& c);
    void place(Collider2D& c);
    void unplace(Collider2D& c);
    void rebuild();
    std::vector<Collider2D*>& bucket(std::int64_t cx, std::int64_t cy) {
        const std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^
                                static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
        return buckets_[(h ^ (h >> 29)) & (buckets_.size() - 1)];
    }
    std::int64_t cell_of(float v) const;

    std::vector<Collider2D*> all_;
    std::vector<Collider2D*> queue_;
    std::vector<std::vector<Collider2D*>> buckets_;
    std::vector<Collider2D*> oversize_;
    float cell_ = 0;         // 0: the grid is not laid out yet
    std::size_t laid_out_for_ = 0;
    std::uint32_t stamp_ = 0;
};

template <class Fn>
void ColliderRegistry::for_each_near(float min_x, float min_y, float max_x, float max_y, Fn&& fn) {
    ++stamp_;
    auto visit = [&](Collider2D* c) {
        if (c->stamp_ == stamp_ || c->empty_) return;
        c->stamp_ = stamp_;
        if (c->box_[0] > max_x || c->box_[2] < min_x || c->box_[1] > max_y || c->box_[3] < min_y) return;
        fn(*c);
    };
    const std::int64_t x0 = cell_of(min_x), x1 = cell_of(max_x), y0 = cell_of(min_y), y1 = cell_of(max_y);
    const bool finite = cell_ > 0 && min_x > -3e37f && max_x < 3e37f && min_y > -3e37f && max_y < 3e37f;
    const double cells = finite ? static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) : 0;
    if (!finite || cells > static_cast<double>(all_.size())) {
        for (Collider2D* c : all_) visit(c);
        return;
    }
    for (std::int64_t cy = y0; cy <= y1; ++cy)
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (Collider2D* c : bucket(cx, cy)) visit(c);
    for (Collider2D* c : oversize_) visit(c);
}

}  // namespace engine
