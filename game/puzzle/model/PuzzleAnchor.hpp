#pragma once
#include <cstdint>

// Where a puzzle root's origin lies relative to the picture.
enum class PuzzleAnchor : std::int32_t {
    TopLeft = 0,
    Center = 1,
};
