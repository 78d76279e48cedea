#include "content/puzzles/piece_cutting.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/worker_pool.hpp"
#include "game/puzzle/generation/PuzzleElement.hpp"
#include "game/puzzle/generation/TextureUtility.hpp"

namespace content::puzzles {

namespace {

// Small, fast and the same on every platform, unlike the standard distributions.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    // The state moves on by a constant and a mixed copy is returned, so any seed works, zero
    // included. Unsigned wrap-around is intended.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Result lies in 0..n-1. n must be positive, since 0 would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

struct GridSize {
    int columns, rows;
};

// Single cells where the count allows; otherwise the smallest grid with nearly square cells
// and as few two-cell pieces as possible (10 and 11 pieces use 4 x 3 cells of 1.6 x 2.13 rather
// than a 4 x 4 grid made mostly of doubles).
GridSize grid_for(int pieces) {
    switch (pieces) {
        case 1: return {1, 1};
        case 2: return {2, 1};
        case 3:
        case 4: return {2, 2};
        case 5:
        case 6:
        case 7:
        case 8:
        case 9: return {3, 3};
        case 10:
        case 11:
        case 12: return {4, 3};
        default: break;
    }
    // From 13 pieces up the grid is square: 13 gives ceil(3.61) = 4, so 16 cells and 3 merges. The
    // surplus is at most 2g - 2 pairs, which need 4g - 4 cells, and that never exceeds g * g.
    const int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pieces))));
    return {g, g};
}

// Two cell indices, row * columns + column, with a the smaller.
struct Pair {
    int a, b;
};

// `count` disjoint pairs of neighbouring cells, drawn at random; retried until they fit (five
// pieces on 3 x 3 cells need a perfect pinwheel of four pairs around the centre).
std::vector<Pair> draw_merges(int columns, int rows, int count, SplitMix& rng) {
    // Each neighbouring pair is listed once, from its left or upper cell. A 3 x 3 grid gives 6
    // horizontal and 6 vertical pairs.
    std::vector<Pair> candidates;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < columns) candidates.push_back({r * columns + c, r * columns + c + 1});
            if (r + 1 < rows) candidates.push_back({r * columns + c, (r + 1) * columns + c});
        }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Fisher-Yates shuffle. A retry carries on with the same generator, so it sees a different
        // order. These draws happen even when count is 0, so they shift the edge codes drawn
        // later.
        for (std::size_t i = candidates.size(); i > 1; --i)
            std::swap(candidates[i - 1], candidates[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
        std::vector<bool> used(static_cast<std::size_t>(columns * rows), false);
        std::vector<Pair> chosen;
        // Greedy choice: take each pair whose cells are both free. An unlucky order can block the
        // remaining cells before count is reached, which is why the outer loop tries again.
        for (const Pair& p : candidates) {
            if (static_cast<int>(chosen.size()) == count) break;
            if (used[static_cast<std::size_t>(p.a)] || used[static_cast<std::size_t>(p.b)]) continue;
            used[static_cast<std::size_t>(p.a)] = used[static_cast<std::size_t>(p.b)] = true;
            chosen.push_back(p);
        }
        if (static_cast<int>(chosen.size()) == count) return chosen;
    }
    throw std::invalid_argument("plan_pieces: cannot merge " + std::to_string(count) + " cell pairs in a " +
                                std::to_string(columns) + " x " + std::to_string(rows) + " grid");
}

// Tab geometry as fractions of the base size B (see TabShape). The knob's centre lies
// kTabLength - kKnobRadius from the edge; two knobs entering one cell from neighbouring sides
// keep (0.5 - kTabLength + kKnobRadius) * sqrt(2) - 2 * kKnobRadius, about 0.12 B, apart.
constexpr double kKnobRadius = 0.135;
constexpr double kTabLength = 0.36;
// Must stay below kKnobRadius: the knob is wider than its neck, and that overhang is what makes
// two pieces interlock.
constexpr double kNeckHalfWidth = 0.08;
constexpr double kFlare = 0.05;         // extra half width where the neck meets the edge
constexpr double kFlareHeight = 0.10;

// Draws one tab as white pixels with coverage in alpha, its foot on row 0 and its knob touching
// the last row. For a base size of 120 the radius is 16.2, so the texture is ceil(32.4) + 2 = 35
// wide and lround(43.2) = 43 high, with the knob's centre at (17.5, 26.8).
TabShape make_tab_shape(int base_size) {
    const double b = base_size;
    const double r = kKnobRadius * b;
    // The extra 2 leave at least one clear pixel on either side of the knob, so its antialiased
    // edge is not cut off.
    const int sw = static_cast<int>(std::ceil(2 * r)) + 2;
    const int sh = std::max(1, static_cast<int>(std::lround(kTabLength * b)));
    const double cx = sw / 2.0;
    const double cy = sh - r;
    const double neck = kNeckHalfWidth * b, flare = kFlare * b, flare_h = kFlareHeight * b;
    // Union of the knob's disc and the neck below its centre. Above the centre only the disc
    // counts, otherwise the neck would run on past it.
    auto inside = [&](double u, double v) {
        const double du = u - cx, dv = v - cy;
        if (du * du + dv * dv <= r * r) return true;
        if (v > cy) return false;
        double half = neck;
        if (v < flare_h) {
            // t falls from 1 at the edge to 0 at flare_h, and squaring it lets the flare run into
            // the straight neck without a kink. At base size 120 the half width goes from 15.6 at
            // the foot to 9.6 at height 12.
            const double t = 1.0 - v / flare_h;
            half += flare * t * t;
        }
        return std::fabs(du) <= half;
    };
    auto texture = std::make_shared<engine::Texture2D>(sw, sh);
    texture->set_name("tab_" + std::to_string(base_size));
    constexpr int kSamples = 4;  // per axis: 16 coverage levels are plenty for an edge
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
            texture->set_pixel(x, y, {1, 1, 1, static_cast<float>(hits) / (kSamples * kSamples)});
        }
    texture->apply();
    TabShape shape;
    shape.top = texture->get_pixels();
    // The side tab is the upright one turned by a quarter, so tabs on both axes share the same
    // outline.
    shape.left = TextureUtility::Rotate90(shape.top, sw, sh, false);
    shape.texture = std::move(texture);
    return shape;
}

}  // namespace

const TabShape& TabShapes::get(int base_size) {
    std::lock_guard lock(mutex_);
    auto it = shapes_.find(base_size);
    if (it == shapes_.end()) it = shapes_.emplace(base_size, make_tab_shape(base_size)).first;
    return it->second;
}

// The picture is taken as square, with picture_pixels on each side. transpose changes the layout
// only for 2 and 10 to 12 pieces, whose grids are not square. Throws std::invalid_argument for a
// count below 1 or cells under 8 pixels.
PiecePlan plan_pieces(int piece_count, int picture_pixels, std::uint64_t seed, bool transpose) {
    if (piece_count < 1) throw std::invalid_argument("plan_pieces: a puzzle needs at least one piece");
    GridSize g = grid_for(piece_count);
    if (transpose) std::swap(g.columns, g.rows);
    const double cell_w = static_cast<double>(picture_pixels) / g.columns;
    const double cell_h = static_cast<double>(picture_pixels) / g.rows;
    if (cell_w < 8 || cell_h < 8) {
        throw std::invalid_argument("plan_pieces: " + std::to_string(picture_pixels) + " pixels are too few for " +
                                    std::to_string(piece_count) + " pieces");
    }

    PiecePlan plan;
    plan.columns = g.columns;
    plan.rows = g.rows;
    plan.pieceCount = piece_count;
    // The longer cell side rounded up; sizeRatio then scales this square back to the true cell. 10
    // pieces on 512 pixels give cells of 128 x 170.67, a base size of 171 and ratios of about
    // 0.749 and 0.998. The 1e-9 stops a rounding error just above a whole number from adding a
    // pixel.
    plan.baseSize = static_cast<int>(std::ceil(std::max(cell_w, cell_h) - 1e-9));
    plan.sizeRatio = {static_cast<float>(cell_w / plan.baseSize), static_cast<float>(cell_h / plan.baseSize)};

    SplitMix rng(seed);
    const int cells = g.columns * g.rows;
    std::vector<int> partner(static_cast<std::size_t>(cells), -1);
    // Each merge removes one piece, so cells - piece_count merges leave exactly piece_count. The
    // merges must be drawn before the edges to keep a seed's result.
    for (const Pair& p : draw_merges(g.columns, g.rows, cells - piece_count, rng)) {
        partner[static_cast<std::size_t>(p.a)] = p.b;
        partner[static_cast<std::size_t>(p.b)] = p.a;
    }
    plan.cellPiece.assign(static_cast<std::size_t>(cells), -1);
    int next_id = 0;
    // Ids follow the row by row order of each piece's first cell. A merged partner gets its id
    // early and is skipped when the scan reaches it.
    for (int i = 0; i < cells; ++i) {
        if (plan.cellPiece[static_cast<std::size_t>(i)] >= 0) continue;
        plan.cellPiece[static_cast<std::size_t>(i)] = next_id;
        if (partner[static_cast<std::size_t>(i)] >= 0) plan.cellPiece[static_cast<std::size_t>(partner[static_cast<std::size_t>(i)])] = next_id;
        ++next_id;
    }

    // One draw per cell side shared by two pieces; the neighbour takes the opposite code.
    plan.cellEdges.assign(static_cast<std::size_t>(cells), {0, 0, 0, 0});
    auto piece_of = [&](int c, int r) { return plan.cellPiece[static_cast<std::size_t>(plan.cell(c, r))]; };
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            // Looking only right and down visits each shared side once, and writing the
            // neighbour's negated code here keeps the two sides matching.
            auto& e = plan.cellEdges[static_cast<std::size_t>(plan.cell(c, r))];
            if (c + 1 < g.columns && piece_of(c, r) != piece_of(c + 1, r)) {
                e[kRight] = (rng.next() & 1) ? 1 : -1;
                plan.cellEdges[static_cast<std::size_t>(plan.cell(c + 1, r))][kLeft] = -e[kRight];
            }
            if (r + 1 < g.rows && piece_of(c, r) != piece_of(c, r + 1)) {
                e[kBottom] = (rng.next() & 1) ? 1 : -1;
                plan.cellEdges[static_cast<std::size_t>(plan.cell(c, r + 1))][kTop] = -e[kBottom];
            }
        }

    // Tutorial piece: body centre nearest the picture's centre, the lower id on a tie.
    std::vector<double> sx(static_cast<std::size_t>(piece_count), 0), sy(sx), n(sx);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            const auto id = static_cast<std::size_t>(piece_of(c, r));
            // Cell centres as fractions of the picture, summed per piece, so a double is judged by
            // the midpoint of its two cells.
            sx[id] += (c + 0.5) / g.columns;
            sy[id] += (r + 0.5) / g.rows;
            n[id] += 1;
        }
    double best = std::numeric_limits<double>::max();
    for (int id = 0; id < piece_count; ++id) {
        const auto k = static_cast<std::size_t>(id);
        const double dx = sx[k] / n[k] - 0.5, dy = sy[k] / n[k] - 0.5;
        const double d = dx * dx + dy * dy;
        // The margin keeps rounding noise from beating an earlier id. With four pieces on 2 x 2
        // all distances are 0.125, so piece 0 wins.
        if (d < best - 1e-12) {
            best = d;
            plan.tutorialPiece = id;
        }
    }
    return plan;
}

std::vector<CutPiece> cut_pieces(const engine::Texture2D& picture, const PiecePlan& plan, TabShapes& tabs) {
    const TabShape& tab = tabs.get(plan.baseSize);
    const double rx = plan.sizeRatio.x, ry = plan.sizeRatio.y;
    const int B = plan.baseSize;
    const int H = picture.height();

    struct CellCut {
        std::shared_ptr<engine::Texture2D> texture;
        int x = 0, y = 0;
    };
    // Cells are cut on every core, each into its own slot; gathering them in cell order keeps
    // the result that of one thread.
    std::vector<CellCut> cell_cuts(static_cast<std::size_t>(plan.columns) * static_cast<std::size_t>(plan.rows));
    engine::WorkerPool::shared().parallel_for(cell_cuts.size(), [&](std::size_t i) {
        const int c = static_cast<int>(i % static_cast<std::size_t>(plan.columns));
        const int r = static_cast<int>(i / static_cast<std::size_t>(plan.columns));
        const auto& e = plan.cellEdges[i];  // cells are numbered row by row, as `i` counts them
        PuzzleElement element(e[kTop], e[kLeft], e[kBottom], e[kRight], B, *tab.texture, tab.top, tab.left);
        auto texture = PuzzleElement::ExtractFromImage(picture, element, c, r, B, plan.sizeRatio);
        // The square's top-left corner within the texture gives the block's place in the picture.
        const engine::Vector2 pivot = element.GetPivot(*texture, plan.sizeRatio);
        const double corner_x = static_cast<double>(pivot.x) * texture->width();
        const double corner_y = static_cast<double>(pivot.y) * texture->height();
        cell_cuts[i] = {std::move(texture), static_cast<int>(std::lround(rx * B * c - corner_x)),
                        static_cast<int>(std::lround(H - ry * B * r - corner_y))};
    });
    std::vector<std::vector<CellCut>> by_piece(static_cast<std::size_t>(plan.pieceCount));
    for (std::size_t i = 0; i < cell_cuts.size(); ++i)
        by_piece[static_cast<std::size_t>(plan.cellPiece[i])].push_back(std::move(cell_cuts[i]));

    std::vector<CutPiece> pieces;
    pieces.reserve(by_piece.size());
    for (std::vector<CellCut>& cells : by_piece) {
        if (cells.size() == 1) {
            pieces.push_back({std::move(cells.front().texture), cells.front().x, cells.front().y});
            continue;
        }
        // Cells of one piece meet on flat sides, so their blocks never overlap: paste them.
        int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = std::numeric_limits<int>::min(), y1 = x1;
        for (const CellCut& cc : cells) {
            x0 = std::min(x0, cc.x);
            y0 = std::min(y0, cc.y);
            x1 = std::max(x1, cc.x + cc.texture->width());
            y1 = std::max(y1, cc.y + cc.texture->height());
        }
        auto texture = std::make_shared<engine::Texture2D>(x1 - x0, y1 - y0);
        std::vector<engine::Color32>& out = texture->pixels();
        for (const CellCut& cc : cells) {
            const std::vector<engine::Color32>& in = cc.texture->pixels();
            const int w = cc.texture->width();
            for (int y = 0; y < cc.texture->height(); ++y) {
                engine::Color32* dst = out.data() + static_cast<std::size_t>(cc.y - y0 + y) * texture->width() + (cc.x - x0);
                const engine::Color32* src = in.data() + static_cast<std::size_t>(y) * w;
                for (int x = 0; x < w; ++x)
                    if (src[x].a > dst[x].a) dst[x] = src[x];
            }
        }
        texture->apply();
        pieces.push_back({std::move(texture), x0, y0});
    }
    return pieces;
}

}  // namespace content::puzzles
