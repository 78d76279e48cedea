/*
 * Checks how a square picture is divided into jigsaw pieces and then cut. plan_pieces lays a grid
 * over the picture and joins some cells in pairs; its result is read through two arrays with one
 * entry per cell, stored row by row: the piece a cell belongs to and the shape of its four sides.
 * The parameterised tests hold the rules of a plan for each small piece count, and the plain ones
 * pin grid sizes, pairs, seeds and refusals. The last test passes a plan to cut_pieces and
 * compares the result on one thread with that on six.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "content/puzzles/piece_cutting.hpp"
#include "engine/testing/shared_threads.hpp"
#include "engine/image/texture.hpp"

namespace cp = content::puzzles;

namespace {

// Cells of each piece, by piece id.
std::map<int, std::vector<int>> cells_by_piece(const cp::PiecePlan& p) {
    // Cells are visited in rising index order, so each list is sorted and starts with the piece's
    // first cell. The map's size is the number of distinct ids in use.
    std::map<int, std::vector<int>> out;
    for (int i = 0; i < p.columns * p.rows; ++i) out[p.cellPiece[static_cast<std::size_t>(i)]].push_back(i);
    return out;
}

// Compares columns and rows, not indexes: with 3 columns, cells 2 and 3 follow each other but lie
// at (2,0) and (0,1), a distance of 3, so they do not touch.
bool neighbours(const cp::PiecePlan& p, int a, int b) {
    const int ca = a % p.columns, ra = a / p.columns, cb = b % p.columns, rb = b / p.columns;
    return std::abs(ca - cb) + std::abs(ra - rb) == 1;
}

// The parameter is the number of pieces asked for.
class PiecePlanCounts : public ::testing::TestWithParam<int> {};

TEST_P(PiecePlanCounts, HasExactlyThatManyConnectedPiecesOfOneOrTwoCells) {
    const int n = GetParam();
    for (std::uint64_t seed : {1ull, 2ull, 77ull}) {
        for (bool transpose : {false, true}) {
            const cp::PiecePlan p = cp::plan_pieces(n, 640, seed, transpose);
            EXPECT_EQ(p.pieceCount, n);
            const auto pieces = cells_by_piece(p);
            // Exactly n distinct ids, all within 0 to n - 1 as checked below, means that no id is
            // left out.
            ASSERT_EQ(static_cast<int>(pieces.size()), n);
            for (const auto& [id, cells] : pieces) {
                EXPECT_GE(id, 0);
                EXPECT_LT(id, n);
                ASSERT_LE(cells.size(), 2u);
                if (cells.size() == 2) {
                    EXPECT_TRUE(neighbours(p, cells[0], cells[1]));
                }
            }
            // Ids follow each piece's first cell, row by row from the top-left.
            int next = 0;
            for (int i = 0; i < p.columns * p.rows; ++i)
                if (p.cellPiece[static_cast<std::size_t>(i)] == next) {
                    ++next;
                } else {
                    // A cell that doesn't start a new piece must repeat an earlier id. The ids 0,
                    // 1, 1, 2 pass, as the second 1 is below next = 2; 0, 2, 1 fails at the 2,
                    // because next is still 1.
                    EXPECT_LT(p.cellPiece[static_cast<std::size_t>(i)], next);
                }
            EXPECT_EQ(next, n);
            EXPECT_GE(p.tutorialPiece, 0);
            EXPECT_LT(p.tutorialPiece, n);
        }
    }
}

TEST_P(PiecePlanCounts, TabsMeetBlanksBetweenPiecesAndEveryOtherSideIsFlat) {
    const cp::PiecePlan p = cp::plan_pieces(GetParam(), 640, 5);
    auto edges = [&](int c, int r) { return p.cellEdges[static_cast<std::size_t>(p.cell(c, r))]; };
    auto piece = [&](int c, int r) { return p.cellPiece[static_cast<std::size_t>(p.cell(c, r))]; };
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.columns; ++c) {
            SCOPED_TRACE(::testing::Message() << "cell " << c << "," << r);
            const auto e = edges(c, r);
            // The four outer sides of the grid are flat, which gives the finished picture a
            // straight frame.
            if (c == 0) { EXPECT_EQ(e[cp::kLeft], 0); }
            if (r == 0) { EXPECT_EQ(e[cp::kTop], 0); }
            if (c == p.columns - 1) { EXPECT_EQ(e[cp::kRight], 0); }
            if (r == p.rows - 1) { EXPECT_EQ(e[cp::kBottom], 0); }
            // Looking only right and down visits each inner side once.
            if (c + 1 < p.columns) {
                // A tab is 1 and the blank that receives it is -1, so the two views of one side
                // cancel out. Inside a two-cell piece both are 0, which the next line ties to the
                // piece ids.
                EXPECT_EQ(e[cp::kRight], -edges(c + 1, r)[cp::kLeft]);
                EXPECT_EQ(e[cp::kRight] != 0, piece(c, r) != piece(c + 1, r));
            }
            if (r + 1 < p.rows) {
                EXPECT_EQ(e[cp::kBottom], -edges(c, r + 1)[cp::kTop]);
                EXPECT_EQ(e[cp::kBottom] != 0, piece(c, r) != piece(c, r + 1));
            }
        }
}

// The end of Range is exclusive, so the counts run from 1 to 12.
INSTANTIATE_TEST_SUITE_P(UpToTwelvePieces, PiecePlanCounts, ::testing::Range(1, 13));

TEST(PiecePlan, GridsKeepCellsNearlySquareAndTheMaskAtLeastAsFineAsThePicture) {
    struct Case {
        int pieces, columns, rows;
    };
    // A count that doesn't fill its grid is made up by pairs: 3 pieces in 4 cells need one pair,
    // and so do 11 pieces in 12.
    for (const Case k : {Case{3, 2, 2}, Case{4, 2, 2}, Case{5, 3, 3}, Case{8, 3, 3}, Case{9, 3, 3}, Case{10, 4, 3},
                         Case{11, 4, 3}}) {
        const cp::PiecePlan p = cp::plan_pieces(k.pieces, 640, 1);
        EXPECT_EQ(p.columns, k.columns) << k.pieces;
        EXPECT_EQ(p.rows, k.rows) << k.pieces;
        // A ratio of at most 1 means the mask is only ever shrunk to fit a cell. Scaled, it must
        // fill the picture exactly: four columns of 640 pixels are 160 each, three rows about
        // 213.33.
        EXPECT_LE(p.sizeRatio.x, 1.0f);
        EXPECT_LE(p.sizeRatio.y, 1.0f);
        EXPECT_NEAR(p.sizeRatio.x * static_cast<float>(p.baseSize * p.columns), 640.0f, 1e-3f);
        EXPECT_NEAR(p.sizeRatio.y * static_cast<float>(p.baseSize * p.rows), 640.0f, 1e-3f);
    }
    const cp::PiecePlan t = cp::plan_pieces(11, 640, 1, true);
    EXPECT_EQ(t.columns, 3);
    EXPECT_EQ(t.rows, 4);
}

TEST(PiecePlan, OddGridsMergeIntoDoublesAroundOneSingleAndTheTutorialPieceHoldsTheCentre) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        for (int n : {5, 6, 7, 8}) {
            const cp::PiecePlan p = cp::plan_pieces(n, 640, seed);
            int doubles = 0;
            for (const auto& [id, cells] : cells_by_piece(p)) doubles += cells.size() == 2 ? 1 : 0;
            // Each pair uses up one cell more than a single, so a 3 by 3 grid with n pieces has 9
            // - n pairs: for 7 pieces, two pairs and five singles.
            EXPECT_EQ(doubles, 9 - n);
            EXPECT_EQ(p.tutorialPiece, p.cellPiece[static_cast<std::size_t>(p.cell(1, 1))]) << n << " seed " << seed;
        }
    }
}

TEST(PiecePlan, SameSeedSamePlanOtherSeedsVary) {
    const cp::PiecePlan a = cp::plan_pieces(9, 640, 42), b = cp::plan_pieces(9, 640, 42);
    EXPECT_EQ(a.cellPiece, b.cellPiece);
    EXPECT_EQ(a.cellEdges, b.cellEdges);
    int differing = 0;
    // Nine pieces in nine cells leave no pairs to choose, so only the sides can vary with the
    // seed. One chance match in eight is tolerated.
    for (std::uint64_t s = 1; s <= 8; ++s) differing += cp::plan_pieces(9, 640, s).cellEdges != a.cellEdges ? 1 : 0;
    EXPECT_GE(differing, 7);
}

TEST(PiecePlan, RefusesNoPiecesAndPicturesTooSmallForTheGrid) {
    EXPECT_THROW(cp::plan_pieces(0, 640, 1), std::invalid_argument);
    // 20 pixels over three columns would leave cells under 7 pixels wide.
    EXPECT_THROW(cp::plan_pieces(9, 20, 1), std::invalid_argument);
}

}  // namespace

namespace {

// A picture whose every pixel differs from its neighbours, so a misplaced block shows.
engine::Texture2D noise_picture(int size) {
    engine::Texture2D t(size, size);
    std::uint32_t h = 2166136261u;
    for (engine::Color32& c : t.pixels()) {
        // The unsigned product wraps around, so the sequence is the same on each run and platform.
        h = (h ^ 0x9Eu) * 16777619u;
        // The low three bytes give the colour. A multiple of 5 gets half alpha, so the cut is also
        // compared on translucent pixels.
        c = {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16),
             static_cast<std::uint8_t>(h % 5 == 0 ? 128 : 255)};
    }
    return t;
}

}  // namespace

TEST(PieceCutting, CuttingOnManyThreadsGivesTheOneThreadPixelsAndPlaces) {
    const engine::Texture2D picture = noise_picture(300);
    for (int pieces : {7, 24}) {
        SCOPED_TRACE(pieces);
        const cp::PiecePlan plan = cp::plan_pieces(pieces, 300, 11);
        std::vector<cp::CutPiece> one, many;
        {
            // Each block ends its thread setting and its TabShapes before the next begins, so the
            // second cut cannot reuse shapes from the first.
            engine::testkit::ScopedSharedThreads t(1);
            cp::TabShapes tabs;
            one = cp::cut_pieces(picture, plan, tabs);
        }
        {
            engine::testkit::ScopedSharedThreads t(6);
            cp::TabShapes tabs;
            many = cp::cut_pieces(picture, plan, tabs);
        }
        ASSERT_EQ(one.size(), many.size());
        for (std::size_t i = 0; i < one.size(); ++i) {
            EXPECT_EQ(one[i].originX, many[i].originX) << i;
            EXPECT_EQ(one[i].originY, many[i].originY) << i;
            EXPECT_EQ(one[i].texture->width(), many[i].texture->width()) << i;
            // Comparing inside EXPECT_TRUE keeps a failure from printing pixel lists. Equal widths
            // and equal pixels together also mean equal heights.
            EXPECT_TRUE(one[i].texture->pixels() == many[i].texture->pixels()) << "piece " << i;
        }
    }
}
