#pragma once
// A cairo drawing surface that turns into an engine texture. Everything in content/art draws
// through this, so the pixel layout conversion lives in one place.
#include <cairo.h>

#include <memory>

#include "engine/image/texture.hpp"

namespace content::art {

// Owns an ARGB32 image surface and a context on it; starts fully transparent.
class CairoCanvas {
public:
    // Throws std::invalid_argument for a size cairo cannot hold (not positive or above 32767).
    CairoCanvas(int width, int height);
    ~CairoCanvas();
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Flushes pending drawing and copies the pixels out (see texture_from_surface).
    std::shared_ptr<engine::Texture2D> to_texture() const;

private:
    int width_, height_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Copies an ARGB32 surface into an RGBA8 texture: rows are flipped (texture row 0 is the bottom
// row) and the premultiplied colour is restored to straight alpha.
std::shared_ptr<engine::Texture2D> texture_from_surface(cairo_surface_t* surface);

}  // namespace content::art
