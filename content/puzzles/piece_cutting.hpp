#pragma once
// How a stage's picture is cut: a grid of cells, some neighbouring cells merged so that the
// puzzle has exactly the stage's piece count, a tab or a blank on every cell side where two
// pieces meet and flat sides along the picture's border. Each cell is cut with the game's own
// tab masks, so a tab and the blank facing it take exactly the same pixels.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"

namespace content::puzzles {

struct PiecePlan {
    int columns = 0;
    int rows = 0;
    // B: mask pixels per cell side, at least the cell's size in picture pixels so the mask is
    // never coarser than the picture (tab outlines stay smooth).
    int baseSize = 0;
    // Picture pixels per mask pixel (x, y); equal unless the cells are not square.
    engine::Vector2 sizeRatio;
    int pieceCount = 0;
    // Per cell, row by row from the TOP-left cell: the piece it belongs to.
    std::vector<int> cellPiece;
    // Per cell: the edge codes top, left, bottom, right (+1 tab, -1 blank, 0 flat).
    std::vector<std::array<std::int32_t, 4>> cellEdges;
    // The piece nearest the picture's centre: the tutorial hand shows it being dragged there.
    int tutorialPiece = 0;

    int cell(int column, int row) const { return row * columns + column; }
};

enum Side { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };

// The grid for `piece_count` pieces of a square picture (most pieces are single cells, the rest
// two cells side by side) with the merges, tabs and blanks drawn from `seed`. `transpose`
// swaps columns and rows of a grid that is not square. Piece ids follow each piece's first
// cell, row by row from the top-left. Throws std::invalid_argument for fewer than 1 piece or a
// picture too small for the grid.
PiecePlan plan_pieces(int piece_count, int picture_pixels, std::uint64_t seed, bool transpose = false);

// The tab outline for one base size: a round knob on a short neck that flares into the edge,
// small enough that two knobs entering one cell from neighbouring sides never touch.
struct TabShape {
    std::shared_ptr<engine::Texture2D> texture;  // SW x SH, its base on the bottom row
    std::vector<engine::Color> top;              // its pixels
    std::vector<engine::Color> left;             // turned 90 degrees counter-clockwise
};

// Tab shapes by base size, made once and reused by every stage cut at that size; stages cut
// on several threads share it.
class TabShapes {
public:
    const TabShape& get(int base_size);

private:
    std::mutex mutex_;
    std::map<int, TabShape> shapes_;  // nodes stay put, so a returned shape outlives later inserts
};

struct CutPiece {
    std::shared_ptr<engine::Texture2D> texture;
    // The texture's lower-left pixel within the picture (x from the left, y from the bottom).
    int originX = 0;
    int originY = 0;
};

// The piece images of `plan`, in piece-id order. Every picture pixel's alpha is shared out
// among the pieces without loss: the alphas at any pixel add up to the picture's own.
std::vector<CutPiece> cut_pieces(const engine::Texture2D& picture, const PiecePlan& plan, TabShapes& tabs);

}  // namespace content::puzzles
