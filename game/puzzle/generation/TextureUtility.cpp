#include "game/puzzle/generation/TextureUtility.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"

std::shared_ptr<engine::Texture2D> TextureUtility::Scale(const engine::Texture2D& _source, int _targetWidth,
                                                         int _targetHeight) {
    if (_targetWidth < 1 || _targetHeight < 1) {
        engine::Log::warning("Scale is impossible! Target size should be at least 1x1");
        return nullptr;
    }
    // A picture scale is a scene setting with no bound at run time; refuse sizes the engine
    // would never allocate rather than die in the allocator.
    if (static_cast<std::uint64_t>(_targetWidth) * static_cast<std::uint64_t>(_targetHeight) >
        engine::kMaxTexturePixels) {
        engine::Log::warning("Scale is impossible! Target size " + std::to_string(_targetWidth) + "x" +
                             std::to_string(_targetHeight) + " is over the texture limit");
        return nullptr;
    }
    auto result = std::make_shared<engine::Texture2D>(_targetWidth, _targetHeight);
    std::vector<engine::Color> pixels;
    pixels.reserve(static_cast<std::size_t>(_targetWidth) * static_cast<std::size_t>(_targetHeight));
    const float tw = static_cast<float>(_targetWidth);
    const float th = static_cast<float>(_targetHeight);
    for (int y = 0; y < _targetHeight; ++y) {
        const float v = engine::clamp01(static_cast<float>(y) / th);
        for (int x = 0; x < _targetWidth; ++x) {
            const float u = engine::clamp01(static_cast<float>(x) / tw);
            pixels.push_back(_source.get_pixel_bilinear(u, v));
        }
    }
    result->set_pixels(pixels);
    result->apply();
    return result;
}

std::vector<engine::Color> TextureUtility::Rotate90(std::span<const engine::Color> _source, int _width, int _height,
                                                    bool _clockwise) {
    if (_width < 0 || _height < 0 ||
        static_cast<std::uint64_t>(_width) * static_cast<std::uint64_t>(_height) != _source.size()) {
        throw std::invalid_argument("TextureUtility::Rotate90: " + std::to_string(_source.size()) +
                                    " colours for a " + std::to_string(_width) + " x " + std::to_string(_height) +
                                    " image");
    }
    const std::size_t n = _source.size();
    const std::size_t w = static_cast<std::size_t>(_width);
    const std::size_t h = static_cast<std::size_t>(_height);
    std::vector<engine::Color> destination(n);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t from = y * w + x;
            // Clockwise is the counter-clockwise turn read backwards (a further 180 degrees).
            destination[x * h + (h - 1 - y)] = _clockwise ? _source[n - 1 - from] : _source[from];
        }
    }
    return destination;
}
