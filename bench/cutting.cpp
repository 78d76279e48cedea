// Cutting a 2048 x 2048 picture into pieces: building every piece's tab mask and cutting its
// masked image, against a plain masked copy of the same pixel blocks timed in the same
// iterations. The "ratio" counter is cutting time over plain-copy time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/image/texture.hpp"
#include "game/puzzle/generation/PuzzleElement.hpp"
#include "game/puzzle/generation/TextureUtility.hpp"

namespace {

constexpr int kSize = 2048;
constexpr int kBase = 160;               // B, within 2 x SW .. 4 x SW
constexpr int kTabW = 40, kTabH = 30;    // SW, SH

// Colours spell the pixel's coordinates, so the plain copy can find each piece's block.
const engine::Texture2D& picture() {
    static const engine::Texture2D t = [] {
        engine::Texture2D p(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                p.set_pixel32(x, y, {static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255),
                                     static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4)), 255});
        return p;
    }();
    return t;
}

// A knob on a neck with a soft one-pixel rim, its base on the bottom row.
engine::Texture2D tab_shape() {
    engine::Texture2D t(kTabW, kTabH);
    for (int y = 0; y < kTabH; ++y)
        for (int x = 0; x < kTabW; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 20.0f, dy = static_cast<float>(y) + 0.5f - 18.0f;
            const float knob = 11.0f - std::sqrt(dx * dx + dy * dy);
            const float neck = (y < 12) ? 6.0f - std::fabs(dx) : -1.0f;
            const float a = std::clamp(std::max(knob, neck) + 0.5f, 0.0f, 1.0f);
            t.set_pixel(x, y, {0, 0, 0, a});
        }
    return t;
}

struct Grid {
    int cols = 0;
    std::vector<std::array<int, 4>> edges;  // top, left, bottom, right; row order from the top
};

Grid make_grid(int cols) {
    Grid g{cols, std::vector<std::array<int, 4>>(static_cast<std::size_t>(cols * cols))};
    std::mt19937 rng(7);
    for (int y = 0; y < cols; ++y)
        for (int x = 0; x < cols; ++x) {
            auto& e = g.edges[static_cast<std::size_t>(y * cols + x)];
            e[0] = y == 0 ? 0 : -g.edges[static_cast<std::size_t>((y - 1) * cols + x)][2];
            e[1] = x == 0 ? 0 : -g.edges[static_cast<std::size_t>(y * cols + x - 1)][3];
            e[2] = y == cols - 1 ? 0 : (rng() % 2 ? 1 : -1);
            e[3] = x == cols - 1 ? 0 : (rng() % 2 ? 1 : -1);
        }
    return g;
}

struct Cutter {
    const engine::Texture2D shape = tab_shape();
    const std::vector<engine::Color> top = shape.get_pixels();
    const std::vector<engine::Color> left = TextureUtility::Rotate90(top, kTabW, kTabH, false);

    // Everything the generator does per piece: the mask, then the masked piece image.
    std::vector<std::shared_ptr<engine::Texture2D>> cut(const Grid& g) const {
        const float r = static_cast<float>(kSize) / static_cast<float>(g.cols) / static_cast<float>(kBase);
        std::vector<std::shared_ptr<engine::Texture2D>> out;
        out.reserve(g.edges.size());
        for (int y = 0; y < g.cols; ++y)
            for (int x = 0; x < g.cols; ++x) {
                const auto& e = g.edges[static_cast<std::size_t>(y * g.cols + x)];
                PuzzleElement el(e[0], e[1], e[2], e[3], kBase, shape, top, left);
                out.push_back(PuzzleElement::ExtractFromImage(picture(), el, x, y, kBase, {r, r}));
            }
        return out;
    }
};

// The same output by the least work: per piece, its block of picture pixels copied with the
// alpha multiplied by a ready-made per-pixel factor.
struct PlainCopy {
    struct Block { int x, y, w, h; std::vector<float> factor; };
    std::vector<Block> blocks;
    std::vector<std::vector<engine::Color32>> out;

    explicit PlainCopy(const std::vector<std::shared_ptr<engine::Texture2D>>& pieces) {
        for (const auto& p : pieces) {
            const engine::Color32 c = p->get_pixel32(0, 0);
            Block b{c.r | ((c.b & 15) << 8), c.g | ((c.b >> 4) << 8), p->width(), p->height(), {}};
            for (const engine::Color32 q : p->pixels()) b.factor.push_back(static_cast<float>(q.a) / 255.0f);
            out.emplace_back(b.factor.size());
            blocks.push_back(std::move(b));
        }
    }

    void run() {
        const std::vector<engine::Color32>& src = picture().pixels();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            engine::Color32* dst = out[i].data();
            const float* f = b.factor.data();
            for (int row = 0; row < b.h; ++row) {
                const engine::Color32* s = src.data() + static_cast<std::size_t>(b.y + row) * kSize + b.x;
                for (int col = 0; col < b.w; ++col, ++dst, ++f) {
                    engine::Color32 q = s[col];
                    q.a = static_cast<std::uint8_t>(static_cast<float>(q.a) * *f + 0.5f);
                    *dst = q;
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Reported time is the cutting; both are timed in every iteration so the ratio does not drift
// with the machine's load.
void BM_MaskAndCut(benchmark::State& state) {
    const Grid grid = make_grid(static_cast<int>(state.range(0)));
    const Cutter cutter;
    PlainCopy plain(cutter.cut(grid));
    double cut_total = 0, plain_total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto pieces = cutter.cut(grid);
        benchmark::DoNotOptimize(pieces.data());
        const double cut_s = seconds_since(t0);
        t0 = std::chrono::steady_clock::now();
        plain.run();
        const double plain_s = seconds_since(t0);
        cut_total += cut_s;
        plain_total += plain_s;
        state.SetIterationTime(cut_s);
    }
    std::size_t pixels = 0;
    for (const auto& b : plain.blocks) pixels += b.factor.size();
    state.counters["pieces"] = static_cast<double>(grid.edges.size());
    state.counters["piece_px"] = static_cast<double>(pixels);
    state.counters["plain_ms"] = benchmark::Counter(plain_total * 1e3 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = cut_total / plain_total;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels));
}
BENCHMARK(BM_MaskAndCut)->Arg(10)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainMaskedCopy(benchmark::State& state) {
    const Grid grid = make_grid(static_cast<int>(state.range(0)));
    PlainCopy plain(Cutter{}.cut(grid));
    for (auto _ : state) plain.run();
}
BENCHMARK(BM_PlainMaskedCopy)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
