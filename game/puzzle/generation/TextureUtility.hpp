#pragma once
// Static pixel operations on textures and colour arrays used when pictures are cut into
// pieces. Arrays hold one colour per pixel, row by row, row 0 being the bottom row.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"

class TextureUtility {
public:
    TextureUtility() = delete;

    // A new `_targetWidth` x `_targetHeight` texture, each pixel the bilinear sample of `_source`
    // at its lower-left corner; the name is left empty. Below 1 x 1, or above the engine's
    // texture cap, it warns and returns null.
    static std::shared_ptr<engine::Texture2D> Scale(const engine::Texture2D& _source, int _targetWidth,
                                                    int _targetHeight);

    // The `_width` x `_height` image turned by 90 degrees: `_height` wide, `_width` tall.
    // Throws std::invalid_argument when `_source` does not hold `_width` x `_height` colours.
    static std::vector<engine::Color> Rotate90(std::span<const engine::Color> _source, int _width, int _height,
                                               bool _clockwise = true);
};
