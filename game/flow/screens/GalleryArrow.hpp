#pragma once
// Shown or hidden state shared by the two gallery arrows: hidden means invisible and
// untouchable, so the base's press fades cannot bring a hidden arrow back.
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

struct GalleryArrow {
    static void SetShown(engine::CanvasGroup* canvas, engine::Image* image, bool shown) {
        if (canvas) {
            canvas->alpha = shown ? 1.0f : 0.0f;
            canvas->blocks_raycasts = shown;
        }
        if (image) image->set_enabled(shown);
    }
};
