#pragma once
// Drawable UI elements: the base with colour and raycast switch, and plain labels.
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/text/text_layout.hpp"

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

class Label : public Graphic {
public:
    ENGINE_CLONEABLE(Label)
    Label() { raycast_target = false; }
    std::string text;
    float font_size = 48;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool word_wrap = true;

    // Laid out in canvas units at the given width (cached until the text, size, width or
    // style changes).
    const TextLayout& layout(float width) const;

private:
    mutable TextLayout layout_;
    mutable const FontMetrics* cached_metrics_ = nullptr;
    mutable std::string cached_text_;
    mutable float cached_size_ = -1, cached_width_ = -1;
    mutable TextAlignment cached_alignment_ = TextAlignment::Center;
    mutable bool cached_bold_ = false, cached_wrap_ = true, laid_out_ = false;
};

// A label with rich-text tags (links, colours, underline, bold, italic).
class RichText : public Graphic {
public:
    ENGINE_CLONEABLE(RichText)
    RichText() { raycast_target = false; }
    std::string text;
    float font_size = 36;
    TextAlignment alignment = TextAlignment::Left;
    bool word_wrap = true;

    // Laid out in canvas units at the element's current width (cached).
    const TextLayout& layout() const;
    // Index of the link under a screen point, or -1.
    int link_at_screen(Vector2 screen_point) const;
    std::string_view link_id(int index) const { return layout().link_id(index); }
    float preferred_height() const;
    float preferred_width() const;

private:
    mutable TextLayout layout_;
    mutable std::string cached_text_;
    mutable float cached_size_ = -1, cached_width_ = -1;
    mutable TextAlignment cached_alignment_ = TextAlignment::Left;
    mutable bool cached_wrap_ = true;
};

// The font metrics every label lays out with; a fixed-advance face until the player
// installs a real font.
struct UiFonts {
    static const FontMetrics& metrics();
    static void set_metrics(std::shared_ptr<FontMetrics> metrics);
};

}  // namespace engine
