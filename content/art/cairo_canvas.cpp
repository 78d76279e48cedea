/*
 * Owns a cairo image surface with its drawing context and converts finished surfaces into engine
 * textures. The constructor either yields a usable surface or throws, and the conversion copies
 * the pixels, so the texture is independent of later drawing. On the way, rows are flipped and
 * premultiplied colour becomes straight colour.
 */
#include "content/art/cairo_canvas.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace content::art {

namespace {
constexpr int kMaxSide = 32767;  // cairo's image surface limit
}

CairoCanvas::CairoCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("canvas size out of range: " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // The destructor does not run when a constructor throws, so the surface is released here.
        cairo_surface_destroy(surface_);
        throw std::runtime_error("cairo surface creation failed");
    }
    cr_ = cairo_create(surface_);
}

CairoCanvas::~CairoCanvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::shared_ptr<engine::Texture2D> CairoCanvas::to_texture() const { return texture_from_surface(surface_); }

std::shared_ptr<engine::Texture2D> texture_from_surface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    // Cairo returns null data for a surface that is finished or not an image; the texture is then
    // returned without any pixels copied.
    if (data == nullptr || w == 0 || h == 0) return texture;

    auto& out = texture->pixels();
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        // Cairo's top row goes to the last texture row: with h = 3, row 0 lands in row 2.
        engine::Color32* dst = out.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            // ARGB32 is a native-endian 32-bit word, so read it as one.
            std::uint32_t p;
            std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            const std::uint32_t a = p >> 24;
            std::uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
            // Fully transparent pixels carry no colour, and this branch also avoids dividing by
            // zero.
            if (a == 0) {
                r = g = b = 0;
            } else if (a != 255) {
                // Undoes the premultiplication, with a / 2 added to round to nearest: 64 at alpha
                // 128 becomes (16320 + 64) / 128 = 128.
                r = (r * 255u + a / 2u) / a;
                g = (g * 255u + a / 2u) / a;
                b = (b * 255u + a / 2u) / a;
                // A channel larger than its alpha would come out above 255 and wrap in the 8-bit
                // cast.
                if (r > 255u) r = 255u;
                if (g > 255u) g = 255u;
                if (b > 255u) b = 255u;
            }
            dst[x] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                      static_cast<std::uint8_t>(a)};
        }
    }
    texture->touch();
    return texture;
}

}  // namespace content::art
