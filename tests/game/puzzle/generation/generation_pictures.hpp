#pragma once
// Small pictures for the generator: a tab shape and a plain picture with a name.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/texture.hpp"

namespace generation_test {

// A rounded knob over the middle half of the base.
inline std::shared_ptr<engine::Texture2D> TabShape(int width = 20, int height = 10) {
    auto t = std::make_shared<engine::Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool in = x >= width / 4 && x < width - width / 4 && y < height - y / 2;
            t->set_pixel32(x, y, {0, 0, 0, static_cast<std::uint8_t>(in ? 255 : 0)});
        }
    return t;
}

inline std::shared_ptr<engine::Texture2D> Picture(int w, int h, std::string name) {
    auto t = std::make_shared<engine::Texture2D>(w, h, engine::Color32{90, 120, 150, 255});
    t->set_name(std::move(name));
    return t;
}

}  // namespace generation_test
