/*
 * Holds the screen's size and safe area within valid bounds; set_size must run before
 * set_safe_area, which clips against the stored size and whose result a later set_size overwrites.
 */
#include "engine/app/screen.hpp"

#include <algorithm>

namespace engine {

void Screen::set_size(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    safe_area_ = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::set_safe_area(Rect area) {
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    const float x0 = std::clamp(area.x, 0.0f, w);
    const float y0 = std::clamp(area.y, 0.0f, h);
    // Clamping from x0 keeps the width from going negative: on a 900-wide screen, x 850 and width
    // 100 give 50.
    const float x1 = std::clamp(area.x + std::max(area.width, 0.0f), x0, w);
    const float y1 = std::clamp(area.y + std::max(area.height, 0.0f), y0, h);
    safe_area_ = {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
