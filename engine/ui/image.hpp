#pragma once
// A UI image: sprite, colour, raycast target and a fill amount for gauges.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class ImageFill { Horizontal, Vertical, Radial };

class Image : public Graphic {
public:
    ENGINE_CLONEABLE(Image)
    std::shared_ptr<Sprite> sprite;
    bool filled = false;  // draws only the fill amount
    ImageFill fill_method = ImageFill::Horizontal;
    bool preserve_aspect = false;
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float v) { fill_amount_ = clamp01(v); }

private:
    float fill_amount_ = 1.0f;
};

}  // namespace engine
