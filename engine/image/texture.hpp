#pragma once
// A picture with pixel access. Row 0 is the bottom row; pixels are 8-bit RGBA.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Largest picture the engine makes or decodes (8192 x 8192); anything bigger is refused
// before its pixels are allocated.
inline constexpr std::uint64_t kMaxTexturePixels = 64ull * 1024ull * 1024ull;

// How a renderer samples outside 0..1; bilinear reads here always clamp.
enum class WrapMode { Repeat, Clamp };

class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width, int height, Color32 fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

    // Out-of-range coordinates are clamped to the edge.
    Color32 get_pixel32(int x, int y) const;
    void set_pixel32(int x, int y, Color32 c);
    Color get_pixel(int x, int y) const;
    void set_pixel(int x, int y, const Color& c);
    // Bilinear sample at normalised coordinates (0..1, edge clamped).
    Color get_pixel_bilinear(float u, float v) const;

    // Float colours, row by row from the bottom row.
    std::vector<Color> get_pixels() const;
    // The block whose lower-left pixel is (x, y). Throws std::out_of_range unless the whole
    // block lies inside the picture: a read never reaches past the pixels.
    std::vector<Color> get_pixels(int x, int y, int block_width, int block_height) const;
    // The same block as 8-bit colours, with the same check.
    std::vector<Color32> get_pixels32(int x, int y, int block_width, int block_height) const;
    // Replaces every pixel (clamped to 0..1, rounded to 8 bits). Throws std::invalid_argument
    // when the count is not width x height.
    void set_pixels(std::span<const Color> colors);
    // Makes written pixels take effect (renderers re-upload); pixels stay readable.
    void apply() { ++version_; }

    WrapMode wrap_mode() const { return wrap_mode_; }
    void set_wrap_mode(WrapMode mode) { wrap_mode_ = mode; }

    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }
    // Bumped on every write so renderers know to re-upload.
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

    void resize(int width, int height, Color32 fill = {0, 0, 0, 0});

private:
    int width_ = 0, height_ = 0;
    std::string name_;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 0;
    WrapMode wrap_mode_ = WrapMode::Repeat;
};

// Nearest byte for a 0..1 channel, halves up (as lround); out of range clamps, NaN reads as 0.
// The sum in double is exact, so no value just below a half rounds up.
inline std::uint8_t unit_to_byte(float v) {
    const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(static_cast<double>(c * 255.0f) + 0.5);
}
inline float byte_to_unit(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

Color32 to_color32(const Color& c);
Color to_color(Color32 c);

}  // namespace engine
