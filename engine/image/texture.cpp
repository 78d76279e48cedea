#include "engine/image/texture.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill) { resize(width, height, fill); }

void Texture2D::resize(int width, int height, Color32 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    ++version_;
}

Color32 Texture2D::get_pixel32(int x, int y) const {
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Texture2D::set_pixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
    ++version_;
}

Color Texture2D::get_pixel(int x, int y) const { return to_color(get_pixel32(x, y)); }
void Texture2D::set_pixel(int x, int y, const Color& c) { set_pixel32(x, y, to_color32(c)); }

Color Texture2D::get_pixel_bilinear(float u, float v) const {
    if (pixels_.empty()) return {};
    const float fx = u * static_cast<float>(width_) - 0.5f;
    const float fy = v * static_cast<float>(height_) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const Color a = get_pixel(x0, y0), b = get_pixel(x0 + 1, y0);
    const Color c = get_pixel(x0, y0 + 1), d = get_pixel(x0 + 1, y0 + 1);
    return Color::lerp(Color::lerp(a, b, tx), Color::lerp(c, d, tx), ty);
}

Color32 to_color32(const Color& c) {
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Color to_color(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace engine
