#pragma once
#include <cstdint>

// The medal frame of a stage picture.
enum class FrameType : std::int32_t {
    Gold = 0,    // 3 stars
    Silver = 1,  // 2 stars
    Bronze = 2,  // 1 star
    Empty = 3,   // not completed
};
