#pragma once
#include <cstdint>

// Where a fitted picture is pinned on the screen.
enum class ScreenAnchor : std::int32_t {
    None = 0,
    TopLeft = 1,
    Center = 2,
    BottomLeft = 3,
};
