#pragma once
// Draws a draw list with an SDL renderer (internal to the SDL backend: includes SDL).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

class TtfFontMetrics;

class SdlDrawer final : public RenderBackend {
public:
    SdlDrawer(SDL_Renderer* renderer, std::shared_ptr<const TtfFontMetrics> font);
    ~SdlDrawer() override;
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Draws the list and shows it; reads it back first when a capture is pending.
    void submit(const DrawList& list) override;

    void capture_next_frame() { capture_pending_ = true; }
    bool has_capture() const { return captured_.width() > 0; }
    Texture2D take_capture() { return std::exchange(captured_, Texture2D{}); }

    // What the caches hold (for checks and the log).
    std::size_t cached_textures() const { return textures_.size(); }
    std::size_t cached_texts() const { return texts_.size(); }

private:
    // A part of a texture resampled for one size and sub-pixel place on the output, so it is
    // copied pixel for pixel. Every quad so drawn samples the scene at the same points, so
    // pieces cut from one picture meet without a gap whatever their scale and place.
    struct Fitted {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::array<float, 4> key{};  // first pixel centre from the left and top edges (y down), width, height
        SDL_Rect src{};              // texels, row 0 at the bottom
        std::uint64_t version = 0, last_used = 0;
    };
    struct TextureEntry {
        std::weak_ptr<Texture2D> source;  // identity: a new texture at an old address is new
        std::uint64_t version = 0;
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        bool failed = false;  // too large for the renderer: logged once, drawn as nothing
        std::vector<Fitted> fitted;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        std::uint64_t last_used = 0;
    };

    SDL_Texture* texture_for(const std::shared_ptr<Texture2D>& texture);
    SDL_Texture* upload(const Texture2D& picture, SDL_Texture* reuse);
    SDL_Texture* text_texture(const TextCommand& text);
    bool set_clip(const Rect& clip);
    void draw_clear(const ClearCommand& c);
    void draw_geometry(SDL_Texture* texture, const QuadCommand& q);
    bool draw_copy(SDL_Texture* texture, const QuadCommand& q, TextureEntry* entry);
    SDL_Texture* fitted(TextureEntry& e, const Texture2D& picture, const SDL_Rect& src, const std::array<float, 4>& key,
                        int width, int height);
    void draw_quad(const QuadCommand& q);
    void draw_text(const TextCommand& t);
    void release(TextureEntry& e);
    void sweep();
    void read_back();

    SDL_Renderer* renderer_;
    std::shared_ptr<const TtfFontMetrics> font_;
    int height_ = 0;  // output height in pixels, for the flip to SDL's y-down
    int width_ = 0;
    std::unordered_map<const Texture2D*, TextureEntry> textures_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::string text_key_;
    std::vector<Color32> fitted_pixels_;  // kept between resamplings
    SDL_Rect clip_{};  // the renderer's clip when clip_set_; a negative width for none
    bool clip_set_ = false;
    std::uint64_t frame_ = 0;
    bool capture_pending_ = false;
    Texture2D captured_;
};

}  // namespace engine
