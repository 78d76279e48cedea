#pragma once
// Draws a test engine's frames in memory with the SDL backend and the installed font, as the
// headless player does, so a test reads the pixels a player would see. Made before the scene
// it draws (the font lays the labels out), gone after it.
#include <SDL.h>

#include <memory>
#include <stdexcept>

#include "engine/app/engine.hpp"
#include "engine/backend/sdl/font_ttf.hpp"
#include "engine/backend/sdl/sdl_draw.hpp"
#include "engine/image/texture.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/graphic.hpp"

namespace game_scene_test {

class FrameCapture {
public:
    // Throws engine::FontError when no font is installed.
    FrameCapture(int width, int height) : font_(engine::TtfFontMetrics::open_default()) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) throw std::runtime_error(SDL_GetError());
        drawer_ = std::make_unique<engine::SdlDrawer>(renderer_, font_);
        engine::UiFonts::set_metrics(font_);
    }
    ~FrameCapture() {
        engine::UiFonts::set_metrics(nullptr);
        drawer_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Steps one frame of `h` and returns what it drew (row 0 at the bottom).
    engine::Texture2D Frame(engine::testkit::Harness& h) {
        auto& render = h.engine().system<engine::RenderSystem>();
        render.set_backend(drawer_.get());
        drawer_->capture_next_frame();
        h.frame();
        render.set_backend(nullptr);
        return drawer_->take_capture();
    }

private:
    std::shared_ptr<engine::TtfFontMetrics> font_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlDrawer> drawer_;
};

}  // namespace game_scene_test
