#pragma once
// A UI image: sprite, colour, raycast target and a fill amount for gauges.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Image : public Component {
public:
    ENGINE_CLONEABLE(Image)
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool raycast_target = true;
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float v) { fill_amount_ = clamp01(v); }

private:
    float fill_amount_ = 1.0f;
};

}  // namespace engine
