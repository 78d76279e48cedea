#pragma once
// The screen as the game sees it: size in pixels, the safe area and the density.
// Pixels have their origin at the bottom left with y up, like pointer positions.
// The backend (or a test) sets it; everything else only reads it.
#include "engine/app/engine.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Screen final : public FrameSystem {
public:
    static constexpr int kDefaultWidth = 900;
    static constexpr int kDefaultHeight = 1600;

    explicit Screen(Engine&) {}
    void on_phase(Phase) override {}

    int width() const { return width_; }
    int height() const { return height_; }
    // Always inside the screen; the full screen unless the platform reports a cut-out.
    Rect safe_area() const { return safe_area_; }
    // Dots per inch; 0 when the platform does not know.
    float dpi() const { return dpi_; }

    // A size below one pixel (a minimised window) is taken as one pixel, so conversions
    // never divide by zero. Resets the safe area to the full screen.
    void set_size(int width, int height);
    // Clipped to the screen.
    void set_safe_area(Rect area);
    void set_dpi(float dpi) { dpi_ = dpi > 0 ? dpi : 0; }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    Rect safe_area_{0, 0, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
    float dpi_ = 0;
};

// The running engine's screen.
inline Screen& screen() { return Engine::current().system<Screen>(); }

}  // namespace engine
