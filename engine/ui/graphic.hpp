#pragma once
// Drawable UI elements: the base with colour and raycast switch, and plain labels.
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycast_target = true;
    // Colour alpha times every enclosing canvas group's alpha.
    float effective_alpha() const;
    // False when an enclosing canvas group does not block raycasts.
    bool receives_raycasts() const;
    // The nearest canvas at or above this element.
    Canvas* canvas_of() const;
};

enum class TextAlignment { Left, Center, Right };

class Label : public Graphic {
public:
    ENGINE_CLONEABLE(Label)
    Label() { raycast_target = false; }
    std::string text;
    float font_size = 48;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
};

}  // namespace engine
