#include "engine/backend/sdl/sdl_draw.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/font_ttf.hpp"
#include "engine/core/log.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf8.hpp"

namespace engine {

namespace {

// Text pictures nobody drew for this many frames are dropped.
constexpr std::uint64_t kTextKeepFrames = 120;
constexpr std::uint64_t kSweepEvery = 60;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color sdl_color(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

bool same_breaks(const TextLayout& a, const TextLayout& b) {
    if (a.lines().size() != b.lines().size()) return false;
    for (std::size_t i = 0; i < a.lines().size(); ++i)
        if (a.lines()[i].glyph_count != b.lines()[i].glyph_count) return false;
    return true;
}

// Size of the picture TtfFontMetrics::render makes of a layout, in layout units.
Vector2 layout_box(const TextLayout& l) {
    return {std::ceil(std::max(l.box_width(), l.width())), std::ceil(l.height())};
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, std::shared_ptr<const TtfFontMetrics> font)
    : renderer_(renderer), font_(std::move(font)) {}

SdlDrawer::~SdlDrawer() {
    for (auto& [key, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// Texture2D keeps row 0 at the bottom; SDL wants the top row first.
SDL_Texture* SdlDrawer::upload(const Texture2D& picture, SDL_Texture* reuse) {
    const int w = picture.width(), h = picture.height();
    SDL_Texture* tex = reuse;
    if (!tex) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!tex) return nullptr;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    std::vector<Color32> flipped(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const auto& src = picture.pixels();
    for (int y = 0; y < h; ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    flipped.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    SDL_UpdateTexture(tex, nullptr, flipped.data(), w * 4);
    return tex;
}

SDL_Texture* SdlDrawer::texture_for(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    if (texture->pixels().size() != static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()))
        return nullptr;
    TextureEntry& e = textures_[texture.get()];
    if (e.source.expired() || e.source.lock() != texture) {
        // A texture that died left its address to this one.
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = TextureEntry{};
        e.source = texture;
    } else if (e.version == texture->version() && e.width == texture->width() && e.height == texture->height()) {
        return e.texture;
    }
    if (e.texture && (e.width != texture->width() || e.height != texture->height())) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    e.version = texture->version();
    e.width = texture->width();
    e.height = texture->height();
    e.texture = upload(*texture, e.texture);
    if (!e.texture && !e.failed) {
        e.failed = true;
        Log::warning("cannot upload texture \"" + texture->name() + "\" (" + std::to_string(e.width) + " x " +
                     std::to_string(e.height) + "): " + SDL_GetError());
    }
    return e.texture;
}

SDL_Texture* SdlDrawer::text_texture(const TextCommand& t) {
    const TextLayoutSettings& s = t.settings;
    const float k = t.scale.x;
    // Drawn at the size it shows, so it stays sharp; the quad still follows the layout.
    const bool resize = k > 0 && std::fabs(k - t.scale.y) < 1e-3f * k && std::fabs(k - 1) > 0.01f;
    // The key is built in a kept buffer: a frame of unchanged labels allocates nothing here.
    std::string& key = text_key_;
    key.clear();
    auto number = [&key](float v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        key.append(buf, r.ptr);
        key += '|';
    };
    key += t.rich ? 'R' : 'P';
    number(s.font_size);
    number(s.max_width);
    number(s.word_wrap ? 1.0f : 0.0f);
    number(static_cast<float>(static_cast<int>(s.alignment)));
    number(s.line_gap);
    number(resize ? k : 1.0f);
    for (const float c : {t.color.r, t.color.g, t.color.b}) number(static_cast<float>(channel(c)));
    key += !t.layout.glyphs().empty() && t.layout.glyphs().front().style.bold ? 'B' : '-';
    key += t.text;
    auto found = texts_.find(key);
    if (found == texts_.end()) found = texts_.emplace(key, TextEntry{}).first;
    TextEntry& e = found->second;
    e.last_used = frame_;
    if (e.texture) return e.texture;

    const Color ink{t.color.r, t.color.g, t.color.b, 1};
    Texture2D picture;
    bool drawn = false;
    if (resize) {
        ParsedText parsed;
        if (t.rich) {
            parsed = parse_rich_text(t.text);
        } else {
            TextStyle style;
            style.bold = !t.layout.glyphs().empty() && t.layout.glyphs().front().style.bold;
            parsed.runs.push_back({utf8_decode(t.text), style});
        }
        TextLayoutSettings scaled = s;
        scaled.font_size *= k;
        scaled.max_width *= k;
        scaled.line_gap *= k;
        const TextLayout sharp = layout_text(parsed, *font_, scaled);
        // Hinting may move a break; then the scaled picture of the layout is the one that
        // matches what the hit tests see.
        if (same_breaks(sharp, t.layout)) {
            picture = font_->render(sharp, ink);
            drawn = true;
        }
    }
    if (!drawn) picture = font_->render(t.layout, ink);
    if (picture.width() <= 0 || picture.height() <= 0) return nullptr;
    e.texture = upload(picture, nullptr);
    return e.texture;
}

// False when nothing of the clip is on the output (SDL would take an empty one as none).
bool SdlDrawer::set_clip(const Rect& clip) {
    const float sx = static_cast<float>(width_), sy = static_cast<float>(height_);
    const int x0 = static_cast<int>(std::lround(clip.x)), x1 = static_cast<int>(std::lround(clip.x_max()));
    const int y0 = static_cast<int>(std::lround(clip.y)), y1 = static_cast<int>(std::lround(clip.y_max()));
    if (x0 <= 0 && y0 <= 0 && x1 >= sx && y1 >= sy) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    if (x1 <= x0 || y1 <= y0) return false;
    const SDL_Rect r{x0, height_ - y1, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
    return true;
}

void SdlDrawer::draw_clear(const ClearCommand& c) {
    if (!set_clip(c.rect)) return;
    const SDL_Color col = sdl_color(c.color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);
}

void SdlDrawer::draw_geometry(SDL_Texture* texture, const QuadCommand& q) {
    if (!set_clip(q.clip)) return;
    const SDL_Color col = sdl_color(q.tint);
    SDL_Vertex v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        v[i].position = {q.corners[i].x, static_cast<float>(height_) - q.corners[i].y};
        v[i].color = col;
        v[i].tex_coord = {q.uvs[i].x, 1.0f - q.uvs[i].y};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

void SdlDrawer::draw_quad(const QuadCommand& q) {
    if (q.tint.a <= 0) return;
    SDL_Texture* tex = nullptr;
    if (q.texture) {
        tex = texture_for(q.texture);
        if (!tex) return;
    }
    draw_geometry(tex, q);
}

// The text's picture, placed at the top left of its rectangle.
void SdlDrawer::draw_text(const TextCommand& t) {
    if (!font_ || t.color.a <= 0) return;
    SDL_Texture* tex = text_texture(t);
    if (!tex) return;
    const Vector2 box = layout_box(t.layout);
    const float x0 = t.rect.x, top = t.rect.y_max();
    const float x1 = x0 + box.x * t.scale.x, bottom = top - box.y * t.scale.y;
    QuadCommand q;
    q.corners = {Vector2{x0, bottom}, Vector2{x1, bottom}, Vector2{x1, top}, Vector2{x0, top}};
    q.uvs = {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
    q.tint = {1, 1, 1, t.color.a};
    q.clip = t.clip;
    draw_geometry(tex, q);
}

void SdlDrawer::sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.last_used > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlDrawer::read_back() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    Texture2D frame(width_, height_);
    std::vector<Color32> rows(frame.pixels().size());
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), width_ * 4) != 0) {
        Log::error(std::string("cannot read the frame back: ") + SDL_GetError());
        return;
    }
    auto& dst = frame.pixels();
    for (int y = 0; y < height_; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_,
                    dst.begin() + static_cast<std::ptrdiff_t>(height_ - 1 - y) * width_);
    // What the window shows is opaque; the target's alpha is only blending's rounding left-over.
    for (Color32& p : dst) p.a = 255;
    frame.touch();
    captured_ = std::move(frame);
}

void SdlDrawer::submit(const DrawList& list) {
    ++frame_;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    // The list is in the engine's screen pixels; should the output differ for a frame
    // (a resize on its way), the picture is stretched rather than cut.
    const bool stretch = list.screen_width > 0 && list.screen_height > 0 &&
                         (list.screen_width != width_ || list.screen_height != height_);
    const int out_w = width_, out_h = height_;
    if (stretch) {
        SDL_RenderSetScale(renderer_, static_cast<float>(out_w) / static_cast<float>(list.screen_width),
                           static_cast<float>(out_h) / static_cast<float>(list.screen_height));
        width_ = list.screen_width;
        height_ = list.screen_height;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const DrawCommand& c : list.commands) {
        if (const auto* clear = std::get_if<ClearCommand>(&c))
            draw_clear(*clear);
        else if (const auto* quad = std::get_if<QuadCommand>(&c))
            draw_quad(*quad);
        else if (const auto* text = std::get_if<TextCommand>(&c))
            draw_text(*text);
    }
    if (stretch) {
        SDL_RenderSetScale(renderer_, 1, 1);
        width_ = out_w;
        height_ = out_h;
    }
    if (capture_pending_) {
        capture_pending_ = false;
        read_back();
    }
    SDL_RenderPresent(renderer_);
    if (frame_ % kSweepEvery == 0) sweep();
}

}  // namespace engine
