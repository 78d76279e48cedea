/*
 * Stores a picture as one row-major array of 8-bit colours and converts to and from float colours
 * at its edges. Single-pixel calls all pass through get_pixel32 and set_pixel32, while the bulk
 * calls check their sizes first and then walk the array directly. Writes made here raise version_,
 * which is how a reader of the picture notices a change. Reads outside the picture clamp to the
 * edge, writes outside it are dropped, and bad blocks or counts throw.
 */
#include "engine/image/texture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill) { resize(width, height, fill); }

void Texture2D::resize(int width, int height, Color32 fill) {
    // Negative sizes become 0, which gives an empty picture rather than a huge allocation once the
    // value is cast to an unsigned type.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The factors are widened before multiplying so the product is not computed in int. assign
    // overwrites the whole array, so no earlier pixels survive a resize.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    ++version_;
}

Color32 Texture2D::get_pixel32(int x, int y) const {
    // Must come before the clamps: with a width or height of 0 the upper bound would be -1, below
    // the lower one, which std::clamp does not allow.
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Texture2D::set_pixel32(int x, int y, Color32 c) {
    // Unlike reads, a write outside is ignored instead of clamped, so drawing past the border
    // cannot smear the edge pixels. The version then stays as it was.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
    ++version_;
}

std::vector<Color> Texture2D::get_pixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const Color32 c : pixels_) out.push_back(to_color(c));
    return out;
}

namespace {

// The end is exclusive and may equal the picture size: in a picture 4 wide, x = 3 with block width
// 1 ends at 4 and passes, while width 2 ends at 5 and throws. Empty blocks pass too. After this
// check the callers can add y + block_height in int, since the sum is at most the height.
void check_block(int x, int y, int block_width, int block_height, int width, int height) {
    // 64-bit sums so that a hostile block size cannot wrap around the test.
    const std::int64_t x_end = std::int64_t{x} + block_width;
    const std::int64_t y_end = std::int64_t{y} + block_height;
    if (x < 0 || y < 0 || block_width < 0 || block_height < 0 || x_end > width || y_end > height) {
        throw std::out_of_range("Texture2D::get_pixels: block (" + std::to_string(x) + ", " + std::to_string(y) +
                                ", " + std::to_string(block_width) + " x " + std::to_string(block_height) +
                                ") lies outside the " + std::to_string(width) + " x " + std::to_string(height) +
                                " picture");
    }
}

}  // namespace

std::vector<Color32> Texture2D::get_pixels32(int x, int y, int block_width, int block_height) const {
    check_block(x, y, block_width, block_height, width_, height_);
    std::vector<Color32> out(static_cast<std::size_t>(block_width) * static_cast<std::size_t>(block_height));
    Color32* dst = out.data();
    for (int row = y; row < y + block_height; ++row) {
        const Color32* src = pixels_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(x);
        // std::copy returns the position after the last pixel written, so the next row lands
        // directly behind this one and the result has no gaps.
        dst = std::copy(src, src + block_width, dst);
    }
    return out;
}

std::vector<Color> Texture2D::get_pixels(int x, int y, int block_width, int block_height) const {
    check_block(x, y, block_width, block_height, width_, height_);
    const int y_end = y + block_height;
    std::vector<Color> out(static_cast<std::size_t>(block_width) * static_cast<std::size_t>(block_height));
    Color* dst = out.data();
    for (int row = y; row < y_end; ++row) {
        const Color32* src = pixels_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(x);
        for (int i = 0; i < block_width; ++i) *dst++ = to_color(src[i]);
    }
    return out;
}

void Texture2D::set_pixels(std::span<const Color> colors) {
    // Checked before the first write, so a throw leaves both pixels and version untouched.
    if (colors.size() != pixels_.size()) {
        throw std::invalid_argument("Texture2D::set_pixels: " + std::to_string(colors.size()) +
                                    " colours for a " + std::to_string(width_) + " x " +
                                    std::to_string(height_) + " picture");
    }
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = to_color32(colors[i]);
    ++version_;
}

Color Texture2D::get_pixel(int x, int y) const { return to_color(get_pixel32(x, y)); }
void Texture2D::set_pixel(int x, int y, const Color& c) { set_pixel32(x, y, to_color32(c)); }

Color Texture2D::get_pixel_bilinear(float u, float v) const {
    if (pixels_.empty()) return {};
    // Pixel centres sit at half steps, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, so x0
    // = 1, tx = 0.5 and columns 1 and 2 mix equally.
    const float fx = u * static_cast<float>(width_) - 0.5f;
    const float fy = v * static_cast<float>(height_) - 0.5f;
    // floor, not a plain cast, because a cast rounds towards zero: u = 0 gives fx = -0.5, which
    // must become column -1 with tx = 0.5. get_pixel then clamps columns -1 and 0 to the same edge
    // pixel.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const Color a = get_pixel(x0, y0), b = get_pixel(x0 + 1, y0);
    const Color c = get_pixel(x0, y0 + 1), d = get_pixel(x0 + 1, y0 + 1);
    return Color::lerp(Color::lerp(a, b, tx), Color::lerp(c, d, tx), ty);
}

namespace {

// Exactly c / 255.0f for every byte, without a division per channel.
const std::array<float, 256>& byte_to_float() {
    // Built once, on the first call; later calls only read it. A byte index cannot leave its 256
    // entries.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.0f;
        return t;
    }();
    return table;
}

}  // namespace

Color32 to_color32(const Color& c) {
    return {unit_to_byte(c.r), unit_to_byte(c.g), unit_to_byte(c.b), unit_to_byte(c.a)};
}

Color to_color(Color32 c) {
    const auto& t = byte_to_float();
    return {t[c.r], t[c.g], t[c.b], t[c.a]};
}

}  // namespace engine
