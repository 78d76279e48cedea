#pragma once
// The game's UI art, drawn by code on transparent backgrounds: buttons, arrows, icons, medal
// frames, stars, the tutorial hand and the dialog panel. Every function returns a texture of
// exactly the requested size (see CairoCanvas for the accepted range). Glyph-like art (arrows,
// icons, stars, hand) keeps its own proportions and is centred in the requested box.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"

namespace content::art {

// Same order and values as the game's medal frame type, so a cast maps one onto the other.
enum class FrameStyle { Gold = 0, Silver = 1, Bronze = 2, Empty = 3 };

enum class ArrowDirection { Left, Right };

inline constexpr engine::Color kArrowColour{1.0f, 0.69f, 0.18f, 1.0f};
inline constexpr engine::Color kCloseColour{0.88f, 0.32f, 0.3f, 1.0f};

// A rounded button face in `colour`: lighter at the top, a darker lip along the bottom.
// corner_radius < 0 picks a pill-like radius from the height.
std::shared_ptr<engine::Texture2D> make_button(int width, int height, engine::Color colour, float corner_radius = -1);

// A chunky rounded arrow with a white outline and a soft shadow.
std::shared_ptr<engine::Texture2D> make_arrow(ArrowDirection direction, int width, int height,
                                              engine::Color colour = kArrowColour);
std::shared_ptr<engine::Texture2D> make_left_arrow(int width, int height, engine::Color colour = kArrowColour);
std::shared_ptr<engine::Texture2D> make_right_arrow(int width, int height, engine::Color colour = kArrowColour);

// Glyphs in one colour (white tints well).
std::shared_ptr<engine::Texture2D> make_home_icon(int width, int height, engine::Color colour = engine::Color::white());
std::shared_ptr<engine::Texture2D> make_gear_icon(int width, int height, engine::Color colour = engine::Color::white());
// A white cross on a disc of `colour`.
std::shared_ptr<engine::Texture2D> make_close_icon(int width, int height, engine::Color colour = kCloseColour);

// A picture frame ring of (picture_width + 2 * border) x (picture_height + 2 * border) pixels.
// The picture_width x picture_height rectangle in the middle is fully transparent.
// Throws std::invalid_argument when the picture size is not positive or the border negative.
std::shared_ptr<engine::Texture2D> make_frame(FrameStyle style, int picture_width, int picture_height, int border);

std::shared_ptr<engine::Texture2D> make_star(bool filled, int width, int height);
std::shared_ptr<engine::Texture2D> make_filled_star(int width, int height);
std::shared_ptr<engine::Texture2D> make_empty_star(int width, int height);

// A white pointing hand with a dark outline, index finger up.
std::shared_ptr<engine::Texture2D> make_tutorial_hand(int width, int height);
// Where the tip of the index finger is in a hand texture of that size, in texture pixels
// (x from the left, y from the bottom row), so the hand can be placed by its fingertip.
engine::Vector2 tutorial_hand_fingertip(int width, int height);

// A plain white rounded rectangle for dialogs (tint it through the image colour).
// corner_radius < 0 picks 8 % of the shorter side.
std::shared_ptr<engine::Texture2D> make_panel(int width, int height, float corner_radius = -1);

}  // namespace content::art
