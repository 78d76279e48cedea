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
// Drops happen only on a sweep, so a text can outlive kTextKeepFrames: last drawn in frame 10, it
// survives the sweep at 120 (110 frames idle) and goes at 180.
constexpr std::uint64_t kSweepEvery = 60;

// Clamping comes before the cast, so 1.2 gives 255 instead of wrapping; 0.5 gives 127.5 and rounds
// to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color sdl_color(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Compares how many glyphs each line holds, not where they stand: lines of 5 and 3 glyphs differ
// from lines of 6 and 2.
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

void SdlDrawer::release(TextureEntry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    for (const Fitted& f : e.fitted)
        if (f.texture) SDL_DestroyTexture(f.texture);
    e.texture = nullptr;
    e.fitted.clear();
}

SdlDrawer::~SdlDrawer() {
    for (auto& [key, e] : textures_) release(e);
    for (auto& [key, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// Texture2D keeps row 0 at the bottom; SDL wants the top row first.
SDL_Texture* SdlDrawer::upload(const Texture2D& picture, SDL_Texture* reuse) {
    const int w = picture.width(), h = picture.height();
    SDL_Texture* tex = reuse;
    // A reused texture must already have the picture's size, as only its pixels are replaced
    // below; texture_for drops it beforehand when the size changed.
    if (!tex) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!tex) return nullptr;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    // With a height of 3, row 0 is copied to row 2, row 1 stays and row 2 goes to row 0.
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
        release(e);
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
    // Setting the clip ends a batch on hardware renderers, so an unchanged one is left alone.
    if (x0 <= 0 && y0 <= 0 && x1 >= sx && y1 >= sy) {
        if (clip_set_ && clip_.w < 0) return true;
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = {0, 0, -1, -1};
        clip_set_ = true;
        return true;
    }
    if (x1 <= x0 || y1 <= y0) return false;
    const SDL_Rect r{x0, height_ - y1, x1 - x0, y1 - y0};
    if (clip_set_ && SDL_RectEquals(&r, &clip_)) return true;
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = r;
    clip_set_ = true;
    return true;
}

void SdlDrawer::draw_clear(const ClearCommand& c) {
    if (!set_clip(c.rect)) return;
    const SDL_Color col = sdl_color(c.color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, 255);
    // A fill respects the clip rectangle, whereas SDL_RenderClear ignores it and would wipe the
    // whole target.
    SDL_RenderFillRect(renderer_, nullptr);
}

void SdlDrawer::draw_geometry(SDL_Texture* texture, const QuadCommand& q) {
    if (!set_clip(q.clip)) return;
    const SDL_Color col = sdl_color(q.tint);
    SDL_Vertex v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        v[i].position = {q.corners[i].x, static_cast<float>(height_) - q.corners[i].y};
        v[i].color = col;
        // v is flipped as well, because upload stored the top row first: v = 0, the bottom of the
        // picture, becomes 1.
        v[i].tex_coord = {q.uvs[i].x, 1.0f - q.uvs[i].y};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    // draw_clear leaves blending off, so it is turned on again for quads without a texture;
    // textures carry the blend mode set in upload.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

namespace {

// Straight-alpha bilinear sample of the texel rectangle `src` (row 0 at the bottom) at
// (u, v) texels from its corner, its edge texels repeated outwards.
Color32 sample(const Texture2D& t, const SDL_Rect& src, float u, float v) {
    const float fx = u - 0.5f, fy = v - 0.5f;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float ax = fx - static_cast<float>(ix), ay = fy - static_cast<float>(iy);
    const auto& px = t.pixels();
    float r = 0, g = 0, b = 0, a = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int x = src.x + std::clamp(ix + dx, 0, src.w - 1), y = src.y + std::clamp(iy + dy, 0, src.h - 1);
            const Color32 c = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) + static_cast<std::size_t>(x)];
            const float w = (dx ? ax : 1 - ax) * (dy ? ay : 1 - ay) * static_cast<float>(c.a);
            r += w * static_cast<float>(c.r);
            g += w * static_cast<float>(c.g);
            b += w * static_cast<float>(c.b);
            a += w;
        }
    if (a <= 0) return {0, 0, 0, 0};
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {byte(r / a), byte(g / a), byte(b / a), byte(a)};
}

}  // namespace

SDL_Texture* SdlDrawer::fitted(TextureEntry& e, const Texture2D& picture, const SDL_Rect& src,
                               const std::array<float, 4>& key, int width, int height) {
    constexpr std::size_t kKeep = 4;  // places a texture is seen at in one frame, mostly one
    Fitted* slot = nullptr;
    for (Fitted& f : e.fitted)
        if (f.key == key && SDL_RectEquals(&f.src, &src) && f.version == e.version) {
            f.last_used = frame_;
            return f.texture;
        }
    if (e.fitted.size() < kKeep) {
        slot = &e.fitted.emplace_back();
    } else {
        slot = &*std::min_element(e.fitted.begin(), e.fitted.end(),
                                  [](const Fitted& a, const Fitted& b) { return a.last_used < b.last_used; });
    }
    if (slot->texture && (slot->width != width || slot->height != height)) {
        SDL_DestroyTexture(slot->texture);
        slot->texture = nullptr;
    }
    if (!slot->texture) {
        slot->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!slot->texture) return nullptr;
        SDL_SetTextureBlendMode(slot->texture, SDL_BLENDMODE_BLEND);
    }
    slot->width = width;
    slot->height = height;
    slot->key = key;
    slot->src = src;
    slot->version = e.version;
    slot->last_used = frame_;
    // Pixel centres go back into the texture through the quad's own mapping, rows from the top.
    const float sx = static_cast<float>(src.w) / key[2], sy = static_cast<float>(src.h) / key[3];
    const float first_x = key[0], first_y = key[1];
    fitted_pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const float v = (key[3] - first_y - static_cast<float>(row)) * sy;
        Color32* out = fitted_pixels_.data() + static_cast<std::ptrdiff_t>(row) * width;
        for (int col = 0; col < width; ++col) out[col] = sample(picture, src, (first_x + static_cast<float>(col)) * sx, v);
    }
    SDL_UpdateTexture(slot->texture, nullptr, fitted_pixels_.data(), width * 4);
    return slot->texture;
}

// An upright, unmirrored quad over whole texels is copied rather than rasterised as two
// triangles (SDL's software renderer rasterises those pixel by pixel). It covers the pixels
// whose centres it covers, as the triangles would. Drawn at another size than its texels, it
// is resampled once for its size and sub-pixel place and then copied as it is.
bool SdlDrawer::draw_copy(SDL_Texture* texture, const QuadCommand& q, TextureEntry* entry) {
    const auto& c = q.corners;
    const auto& uv = q.uvs;
    auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-3f; };
    if (!same(c[0].y, c[1].y) || !same(c[2].y, c[3].y) || !same(c[0].x, c[3].x) || !same(c[1].x, c[2].x)) return false;
    if (!(c[1].x > c[0].x && c[3].y > c[0].y)) return false;
    SDL_Rect src{};  // row 0 at the top, as SDL has it
    SDL_Rect texels{};  // row 0 at the bottom, as Texture2D has it
    if (texture) {
        if (!same(uv[0].x, uv[3].x) || !same(uv[1].x, uv[2].x) || !same(uv[0].y, uv[1].y) || !same(uv[2].y, uv[3].y))
            return false;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const float u0 = uv[0].x * static_cast<float>(tw), u1 = uv[1].x * static_cast<float>(tw);
        const float v0 = uv[0].y * static_cast<float>(th), v1 = uv[3].y * static_cast<float>(th);
        const auto whole = [](float v) { return std::fabs(v - std::round(v)) <= 1e-2f; };
        if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1) || !(u1 > u0) || !(v1 > v0)) return false;
        const int x0 = static_cast<int>(std::lround(u0)), x1 = static_cast<int>(std::lround(u1));
        const int y0 = static_cast<int>(std::lround(v0)), y1 = static_cast<int>(std::lround(v1));
        if (x0 < 0 || y0 < 0 || x1 > tw || y1 > th) return false;
        src = {x0, th - y1, x1 - x0, y1 - y0};
        texels = {x0, y0, x1 - x0, y1 - y0};
    }
    if (!set_clip(q.clip)) return true;
    // In SDL's pixels, y down; a pixel is covered when its top left corner is, as SDL's
    // triangles cover it.
    const float h = static_cast<float>(height_);
    const float left = c[0].x, right = c[1].x, top = h - c[3].y, bottom = h - c[0].y;
    // An edge a rounding error past a pixel corner still takes it, so two quads meeting there
    // agree on it whatever the float noise of their corners.
    const auto edge = [](float v) { return static_cast<int>(std::ceil(v - 1e-3f)); };
    const int x0 = edge(left), x1 = edge(right), y0 = edge(top), y1 = edge(bottom);
    if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    // A text picture is drawn at the size it shows; a pixel more or less is the layout's rounding.
    if (texture && !entry && std::abs(dst.w - src.w) <= 1 && std::abs(dst.h - src.h) <= 1) {
        dst.w = src.w;
        dst.h = src.h;
    }
    const SDL_Color col = sdl_color(q.tint);
    if (!texture) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRect(renderer_, &dst);
        return true;
    }
    constexpr long kMostFittedPixels = 2048L * 2048L;
    const bool scaled = dst.w != src.w || dst.h != src.h || !same(right - left, static_cast<float>(src.w)) ||
                        !same(bottom - top, static_cast<float>(src.h));
    SDL_Texture* drawn = texture;
    const SDL_Rect* part = &src;
    if (scaled && entry && q.texture && static_cast<long>(dst.w) * dst.h <= kMostFittedPixels) {
        const std::array<float, 4> key{static_cast<float>(x0) + 0.5f - left, static_cast<float>(y0) + 0.5f - top,
                                       right - left, bottom - top};
        if (SDL_Texture* f = fitted(*entry, *q.texture, texels, key, dst.w, dst.h)) {
            drawn = f;
            part = nullptr;
        }
    }
    SDL_SetTextureColorMod(drawn, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(drawn, col.a);
    SDL_RenderCopy(renderer_, drawn, part, &dst);
    return true;
}

void SdlDrawer::draw_quad(const QuadCommand& q) {
    if (q.tint.a <= 0) return;
    SDL_Texture* tex = nullptr;
    TextureEntry* entry = nullptr;
    if (q.texture) {
        tex = texture_for(q.texture);
        if (!tex) return;
        entry = &textures_.at(q.texture.get());
    }
    if (!draw_copy(tex, q, entry)) draw_geometry(tex, q);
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
    if (!draw_copy(tex, q, nullptr)) draw_geometry(tex, q);
}

void SdlDrawer::sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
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
    clip_set_ = false;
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
    clip_set_ = false;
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
