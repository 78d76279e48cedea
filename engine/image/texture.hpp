#pragma once
// A picture with pixel access. Row 0 is the bottom row; pixels are 8-bit RGBA.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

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
};

Color32 to_color32(const Color& c);
Color to_color(Color32 c);

}  // namespace engine
