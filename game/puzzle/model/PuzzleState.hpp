#pragma once
#include <cstdint>

// What the puzzle model did in one frame.
enum class PuzzleState : std::int32_t {
    None = 0,
    DragPiece = 1,
    ReturnPiece = 2,
    DropPiece = 3,
    RotatePiece = 4,
    PuzzleAssembled = 5,
};
