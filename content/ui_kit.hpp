#pragma once
// Small helpers the scene builders use to lay out UI elements on the design canvas.
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace content::kit {

// The palette the screens share: text, the warm accent of main actions, the calm blue of the
// others, and the world behind the puzzles.
inline constexpr engine::Color kInk{0.16f, 0.18f, 0.24f, 1};
inline constexpr engine::Color kAccent{0.95f, 0.55f, 0.2f, 1};
inline constexpr engine::Color kCalm{0.3f, 0.55f, 0.8f, 1};
inline constexpr engine::Color kWorldBackdrop{0.86f, 0.9f, 0.93f, 1};

// The game's design canvas on `o`, drawn in `order`: 900 x 1600 design units fitted inside
// the window whatever its shape, so no element laid out on it leaves the window.
engine::Canvas& design_canvas(engine::SceneObject& o, int order);

// The whole texture at 100 pixels per unit.
std::shared_ptr<engine::Sprite> sprite_of(std::shared_ptr<engine::Texture2D> t, engine::Vector2 pivot = {0.5f, 0.5f});
// An element of `size` design units at `pos` from its anchor point in the parent.
engine::SceneObject& ui(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                        engine::Vector2 pos, engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f});
// An element that fills its parent.
engine::SceneObject& stretched(engine::Scene& scene, const std::string& name, engine::Transform& parent);
engine::Image& image(engine::SceneObject& o, std::shared_ptr<engine::Texture2D> t,
                     engine::Color c = engine::Color::white());
engine::Label& label(engine::SceneObject& o, const std::string& text, float size, engine::Color c, bool bold = false);

}  // namespace content::kit
