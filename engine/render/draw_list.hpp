#pragma once
// What one frame draws, built from the scene and handed to a backend.
//
// Order: for each enabled camera on an active object, in ascending depth, its clear and
// then the sprites it sees, far to near; then the UI canvases in ascending sorting order,
// each element in hierarchy pre-order. Everything is in screen pixels with the origin at
// the bottom left and y up (like Screen and the pointer); texture coordinates are
// normalised with v up, so v = 0 is a texture's row 0 (its bottom row).
//
// The builder needs no display, so tests read exactly what a player would see.
#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/text/text_layout.hpp"

namespace engine {

class Camera;
class Component;

// Fills the camera's pixel rectangle with one colour.
struct ClearCommand {
    const Camera* camera = nullptr;
    Rect rect;
    Color color;
};

// A textured (or, without a texture, plain) quad. Corners go bottom left, bottom right,
// top right, top left of the source picture, so a rotated sprite keeps its winding.
struct QuadCommand {
    const Component* source = nullptr;  // the sprite renderer or UI image
    std::shared_ptr<Texture2D> texture;
    std::array<Vector2, 4> corners{};
    std::array<Vector2, 4> uvs{};
    Color tint = Color::white();
    // Nothing outside it is drawn: the camera's pixel rectangle, or the screen for UI.
    Rect clip;
};

// A label or rich text. The layout is in layout units (origin at the top left of the
// element's rectangle, y down); `scale` maps them onto screen pixels.
struct TextCommand {
    const Component* source = nullptr;
    TextLayout layout;
    // What the layout was made from, so a backend can lay it out again at pixel size.
    std::string text;
    bool rich = false;
    TextLayoutSettings settings;
    // rgb: the colour of runs without one of their own; a: the element's effective alpha,
    // which applies to every run.
    Color color = Color::white();
    Rect rect;  // the element's screen rectangle
    Vector2 scale{1, 1};
    Rect clip;
};

using DrawCommand = std::variant<ClearCommand, QuadCommand, TextCommand>;

struct DrawList {
    int screen_width = 0, screen_height = 0;
    std::vector<DrawCommand> commands;

    // The commands of one kind, in draw order.
    template <class T>
    std::vector<const T*> all() const {
        std::vector<const T*> out;
        for (const DrawCommand& c : commands)
            if (const T* p = std::get_if<T>(&c)) out.push_back(p);
        return out;
    }
    // The first command drawn for a component, or none.
    const QuadCommand* quad_of(const Component* source) const;
    const TextCommand* text_of(const Component* source) const;
};

// Builds the draw list of the scene as it stands, for the running engine's screen.
DrawList build_draw_list(const Scene& scene);

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void submit(const DrawList& list) = 0;
};

// Builds the draw list in the render phase and hands it to the backend. The latest list
// stays readable, so headless runs and tests can look at what was drawn.
class RenderSystem final : public FrameSystem {
public:
    explicit RenderSystem(Engine& engine) : engine_(engine) {}
    void on_phase(Phase phase) override;

    // Not owned; null draws nowhere (the list is still built).
    void set_backend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }
    const DrawList& last() const { return last_; }

private:
    Engine& engine_;
    RenderBackend* backend_ = nullptr;
    DrawList last_;
};

}  // namespace engine
