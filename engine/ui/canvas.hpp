#pragma once
// Canvases (drawn over the cameras' picture, scaled from a design size to the screen) and
// canvas groups (alpha, interactable and blocks-input for a whole subtree).
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// How a screen-space canvas meets a screen of another shape than its design size.
enum class CanvasScaleMode {
    // As large as the screen, its scale blended between the width's and the height's.
    MatchWidthOrHeight,
    // Exactly the design size, scaled to fit inside the screen and centred (letterboxed):
    // nothing laid out on it can leave the screen; around it the cameras' picture shows.
    FitInside,
};

class Canvas : public Component {
public:
    ENGINE_CLONEABLE(Canvas)
    int sorting_order = 0;
    Vector2 reference_resolution{900, 1600};
    CanvasScaleMode scale_mode = CanvasScaleMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height; between, the logarithmic blend.
    float match_width_or_height = 0.5f;

    float scale_factor() const;
    // Size of the canvas in design units.
    Vector2 size() const;
    // Screen pixels of the canvas's bottom left corner (not zero only when letterboxed).
    Vector2 screen_origin() const;
};

class CanvasGroup : public Component {
public:
    ENGINE_CLONEABLE(CanvasGroup)
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;
};

// The screen size in pixels that UI layout uses (the running engine's screen).
struct UiScreen {
    static Vector2 size();
};

}  // namespace engine
