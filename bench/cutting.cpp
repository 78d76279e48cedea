// Cutting pictures into pieces, each against a baseline timed in the same iterations:
// - BM_MaskAndCut: building every piece's tab mask and cutting its masked image of a 2048 x
//   2048 picture, against a float-masked copy of the same blocks.
// - BM_Cut: cutting alone (elements ready, as the cores do it) of a 1080 x 1920 and a 4096 x
//   4096 picture into 20 to 1,000 pieces, against the least a cut can do: one pass over the
//   same blocks, each pixel's colour copied and its alpha times a ready-made byte mask, into
//   new buffers.
// "ratio" is cut time over baseline time, "speed" its inverse (1 = as fast as the baseline).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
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
engine::Texture2D coded_picture(int w, int h) {
    engine::Texture2D p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.set_pixel32(x, y, {static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255),
                                 static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4)), 255});
    return p;
}

const engine::Texture2D& picture() {
    static const engine::Texture2D t = coded_picture(kSize, kSize);
    return t;
}

// A knob on a neck with a soft one-pixel rim, its base on the bottom row; 40 x 30 at scale 1.
engine::Texture2D tab_shape(float scale = 1.0f) {
    const int w = std::max(4, static_cast<int>(std::lround(kTabW * scale)));
    const int h = std::max(3, static_cast<int>(std::lround(kTabH * scale)));
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / scale - 20.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / scale - 18.0f;
            const float knob = (11.0f - std::sqrt(dx * dx + dy * dy)) * scale;
            const float neck = (dy < -6.0f) ? (6.0f - std::fabs(dx)) * scale : -1.0f;
            const float a = std::clamp(std::max(knob, neck) + 0.5f, 0.0f, 1.0f);
            t.set_pixel(x, y, {0, 0, 0, a});
        }
    return t;
}

struct Grid {
    int cols = 0;
    std::vector<std::array<int, 4>> edges;  // top, left, bottom, right; row order from the top
};

Grid make_grid(int cols, int rows) {
    Grid g{cols, std::vector<std::array<int, 4>>(static_cast<std::size_t>(cols * rows))};
    std::mt19937 rng(7);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            auto& e = g.edges[static_cast<std::size_t>(y * cols + x)];
            e[0] = y == 0 ? 0 : -g.edges[static_cast<std::size_t>((y - 1) * cols + x)][2];
            e[1] = x == 0 ? 0 : -g.edges[static_cast<std::size_t>(y * cols + x - 1)][3];
            e[2] = y == rows - 1 ? 0 : (rng() % 2 ? 1 : -1);
            e[3] = x == cols - 1 ? 0 : (rng() % 2 ? 1 : -1);
        }
    return g;
}
Grid make_grid(int cols) { return make_grid(cols, cols); }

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

// Times the cut and the baseline in every iteration, so their ratio does not drift with the
// machine's load; the reported time is the cut's. "ratio" is cut over baseline, "speed" the
// baseline over the cut.
template <class Cut, class Plain>
void time_against(benchmark::State& state, Cut&& cut, Plain&& plain, std::size_t pieces, std::size_t pixels) {
    double cut_total = 0, plain_total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        cut();
        const double cut_s = seconds_since(t0);
        t0 = std::chrono::steady_clock::now();
        plain();
        const double plain_s = seconds_since(t0);
        cut_total += cut_s;
        plain_total += plain_s;
        state.SetIterationTime(cut_s);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["piece_px"] = static_cast<double>(pixels);
    state.counters["plain_ms"] = benchmark::Counter(plain_total * 1e3 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = cut_total / plain_total;
    state.counters["speed"] = plain_total / cut_total;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels));
}

void BM_MaskAndCut(benchmark::State& state) {
    const Grid grid = make_grid(static_cast<int>(state.range(0)));
    const Cutter cutter;
    PlainCopy plain(cutter.cut(grid));
    std::size_t pixels = 0;
    for (const auto& b : plain.blocks) pixels += b.factor.size();
    time_against(
        state, [&] { benchmark::DoNotOptimize(cutter.cut(grid).data()); }, [&] { plain.run(); }, grid.edges.size(),
        pixels);
}
BENCHMARK(BM_MaskAndCut)->Arg(10)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainMaskedCopy(benchmark::State& state) {
    const Grid grid = make_grid(static_cast<int>(state.range(0)));
    PlainCopy plain(Cutter{}.cut(grid));
    for (auto _ : state) plain.run();
}
BENCHMARK(BM_PlainMaskedCopy)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

// A picture cut as the stage builder plans it: cells as square as the grid allows, the base
// size the cell's longer side and the tab scaled with it.
struct Board {
    engine::Texture2D image;
    int cols = 0, rows = 0, base = 0;
    engine::Vector2 ratio;
    engine::Texture2D shape;
    std::vector<engine::Color> top, left;
    std::vector<PuzzleElement> elements;

    Board(int w, int h, int pieces) : image(coded_picture(w, h)) {
        cols = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(pieces) * w / h))));
        rows = std::max(1, static_cast<int>(std::lround(static_cast<double>(pieces) / cols)));
        const double cw = static_cast<double>(w) / cols, ch = static_cast<double>(h) / rows;
        base = static_cast<int>(std::ceil(std::max(cw, ch)));
        ratio = {static_cast<float>(cw / base), static_cast<float>(ch / base)};
        shape = tab_shape(static_cast<float>(base) / static_cast<float>(kBase));
        top = shape.get_pixels();
        left = TextureUtility::Rotate90(top, shape.width(), shape.height(), false);
        const Grid g = make_grid(cols, rows);
        for (const auto& e : g.edges) elements.emplace_back(e[0], e[1], e[2], e[3], base, shape, top, left);
    }

    std::vector<std::shared_ptr<engine::Texture2D>> cut() {
        std::vector<std::shared_ptr<engine::Texture2D>> out;
        out.reserve(elements.size());
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                out.push_back(PuzzleElement::ExtractFromImage(image, elements[static_cast<std::size_t>(y * cols + x)],
                                                              x, y, base, ratio));
        return out;
    }
};

// The baseline: each block's colours with alpha x mask byte (rounded to nearest), one pass.
struct PlainByteCopy {
    struct Block { int x, y, w, h; std::vector<std::uint8_t> mask; };
    const engine::Texture2D& image;
    std::vector<Block> blocks;

    PlainByteCopy(const engine::Texture2D& picture, const std::vector<std::shared_ptr<engine::Texture2D>>& pieces)
        : image(picture) {
        for (const auto& p : pieces) {
            const engine::Color32 c = p->get_pixel32(0, 0);
            Block b{c.r | ((c.b & 15) << 8), c.g | ((c.b >> 4) << 8), p->width(), p->height(), {}};
            for (const engine::Color32 q : p->pixels()) b.mask.push_back(q.a);
            blocks.push_back(std::move(b));
        }
    }

    std::vector<std::vector<engine::Color32>> run() const {
        std::vector<std::vector<engine::Color32>> out;
        out.reserve(blocks.size());
        const engine::Color32* src = image.pixels().data();
        const auto stride = static_cast<std::size_t>(image.width());
        for (const Block& b : blocks) {
            std::vector<engine::Color32>& o = out.emplace_back(b.mask.size());
            auto* dst = reinterpret_cast<std::uint32_t*>(o.data());
            const std::uint8_t* m = b.mask.data();
            for (int row = 0; row < b.h; ++row) {
                const engine::Color32* s = src + static_cast<std::size_t>(b.y + row) * stride + static_cast<std::size_t>(b.x);
                for (int col = 0; col < b.w; ++col) {
                    std::uint32_t q;
                    std::memcpy(&q, s + col, sizeof q);
                    const std::uint32_t a = ((q >> 24) * m[col] + 127u) / 255u;
                    dst[col] = (q & 0x00FFFFFFu) | (a << 24);
                }
                dst += b.w;
                m += b.w;
            }
        }
        return out;
    }
};

void BM_Cut(benchmark::State& state) {
    const bool large = state.range(0) != 0;
    Board board(large ? 4096 : 1080, large ? 4096 : 1920, static_cast<int>(state.range(1)));
    const PlainByteCopy plain(board.image, board.cut());
    std::size_t pixels = 0;
    for (const auto& b : plain.blocks) pixels += b.mask.size();
    time_against(
        state, [&] { benchmark::DoNotOptimize(board.cut().data()); },
        [&] { benchmark::DoNotOptimize(plain.run().data()); }, board.elements.size(), pixels);
}
BENCHMARK(BM_Cut)
    ->ArgNames({"4096", "pieces"})
    ->ArgsProduct({{0, 1}, {20, 100, 300, 1000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
