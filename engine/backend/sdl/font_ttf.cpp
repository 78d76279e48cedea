#include "engine/backend/sdl/font_ttf.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/log.hpp"

namespace engine {

namespace {

constexpr int kMaxPixelSize = 2048;
constexpr int kProbeSize = 16;

// The error_code overload makes an unreadable path count as absent instead of throwing.
bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// "NotoSansCJK-Regular.ttc" -> "NotoSansCJK-Bold.ttc" in the same folder, when it exists.
std::string bold_sibling(const std::string& regular) {
    // A name without "Regular", such as ipag.ttf, gives an empty result, and bold is then
    // emboldened from the regular face.
    const std::filesystem::path p(regular);
    std::string name = p.filename().string();
    const std::size_t at = name.find("Regular");
    if (at == std::string::npos) return {};
    name.replace(at, 7, "Bold");
    const std::string candidate = (p.parent_path() / name).string();
    return file_exists(candidate) ? candidate : std::string{};
}

// A size of 16.4 becomes 16 and 0.3 becomes 1, so callers can divide by the result.
int pixel_size(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize); }

// The two low bits hold the style and the rest the pixel size, so no two combinations collide: at
// 16 pixels plain is 64, italic 65, bold 66 and both 67.
std::uint32_t font_key(int px, bool bold, bool italic) {
    return (static_cast<std::uint32_t>(px) << 2) | (bold ? 2u : 0u) | (italic ? 1u : 0u);
}

// Straight-alpha "over" of a colour with the given coverage onto a pixel.
void blend(Color32& dst, const Color& c, float coverage) {
    // White at coverage 0.5 over opaque black gives sa 0.5, oa 1 and channels of 0.5. Over a fully
    // transparent pixel oa equals sa and the source colour stays undimmed. The early return also
    // keeps the division by oa away from zero.
    const float sa = c.a * coverage;
    if (sa <= 0.0f) return;
    const float da = dst.a / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    auto mix = [&](float s, std::uint8_t d) { return (s * sa + (d / 255.0f) * da * (1.0f - sa)) / oa; };
    dst = to_color32({mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), oa});
}

}  // namespace

const std::vector<std::string>& known_cjk_font_paths() {
    static const std::vector<std::string> paths = {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
        "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf",
        "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
        "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
        "/usr/share/fonts/truetype/takao-gothic/TakaoPGothic.ttf",
        "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    return paths;
}

FontFiles find_cjk_font(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates)
        if (file_exists(path)) return {path, bold_sibling(path)};
    std::string msg = "no Japanese-capable font is installed (install the Debian package fonts-noto-cjk); looked for:";
    for (const std::string& path : candidates) msg += " " + path;
    throw FontError(msg);
}

struct TtfFontMetrics::Impl {
    // One open font per file, its size and style switched as each call needs: FreeType keeps a
    // few megabytes per open face of a large collection, so a face per size would add up.
    struct Open {
        TTF_Font* font = nullptr;
        int px = 0;
        int style = TTF_STYLE_NORMAL;
    };
    mutable Open regular_open, bold_open;
    mutable std::unordered_map<std::uint64_t, int> advances;
    mutable std::unordered_map<std::uint32_t, std::pair<int, int>> vertical;  // line skip, ascent

    ~Impl() {
        for (Open* o : {&regular_open, &bold_open})
            if (o->font) TTF_CloseFont(o->font);
        TTF_Quit();
    }

    static bool is_japanese(TTF_Font* f) {
        const char* family = TTF_FontFaceFamilyName(f);
        return family && std::string_view(family).find(" JP") != std::string_view::npos &&
               std::string_view(family).find("Mono") == std::string_view::npos;
    }

    // A collection holds one face per language; the Japanese one is kept open so kana and
    // kanji take their Japanese shapes. It is usually the first, so the file is opened once.
    // Null when the file holds no font.
    static TTF_Font* open_japanese_face(const std::string& path) {
        TTF_Font* first = TTF_OpenFontIndex(path.c_str(), kProbeSize, 0);
        if (!first || is_japanese(first)) return first;
        const long faces = TTF_FontFaces(first);
        for (long i = 1; i < faces; ++i) {
            TTF_Font* f = TTF_OpenFontIndex(path.c_str(), kProbeSize, i);
            if (!f) continue;
            if (is_japanese(f)) {
                TTF_CloseFont(first);
                return f;
            }
            TTF_CloseFont(f);
        }
        return first;
    }

    void keep(Open& o, TTF_Font* f) {
        TTF_SetFontKerning(f, 1);
        o = {f, kProbeSize, TTF_STYLE_NORMAL};
    }

    // The font set to this size and style, valid until the next call. Both faces are opened by
    // the constructor (the bold one only when its file holds a font), so `o.font` is never null.
    TTF_Font* font(int px, FontStyle style) const {
        const bool real_bold = style.bold && bold_open.font != nullptr;
        Open& o = real_bold ? bold_open : regular_open;
        if (o.px != px) {
            if (TTF_SetFontSize(o.font, px) != 0) throw FontError(std::string("cannot size font: ") + TTF_GetError());
            o.px = px;
        }
        int s = TTF_STYLE_NORMAL;
        if (style.bold && !real_bold) s |= TTF_STYLE_BOLD;
        if (style.italic) s |= TTF_STYLE_ITALIC;
        if (s != o.style) {
            TTF_SetFontStyle(o.font, s);
            o.style = s;
        }
        return o.font;
    }

    // Line skip and ascent per size and style, so measuring mixed sizes does not resize the font.
    std::pair<int, int> vertical_px(int px, FontStyle style) const {
        const std::uint32_t key = font_key(px, style.bold, style.italic);
        if (auto it = vertical.find(key); it != vertical.end()) return it->second;
        TTF_Font* f = font(px, style);
        const std::pair<int, int> v{TTF_FontLineSkip(f), TTF_FontAscent(f)};
        vertical.emplace(key, v);
        return v;
    }

    int advance_px(char32_t cp, int px, FontStyle style) const {
        // The size and style key fills the upper 32 bits and the code point the lower 32, so the
        // two parts cannot overlap.
        const std::uint64_t key = (static_cast<std::uint64_t>(font_key(px, style.bold, style.italic)) << 32) | cp;
        if (auto it = advances.find(key); it != advances.end()) return it->second;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        // A failed lookup counts as width 0, and that 0 is cached too, so it is not tried again.
        if (TTF_GlyphMetrics32(font(px, style), cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        advances.emplace(key, adv);
        return adv;
    }
};

TtfFontMetrics::TtfFontMetrics(FontFiles files) : files_(std::move(files)) {
    if (TTF_Init() != 0) throw FontError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    impl_ = std::make_unique<Impl>();  // from here on its destructor balances TTF_Init
    if (!file_exists(files_.regular)) throw FontError("font file not found: " + files_.regular);
    TTF_Font* regular = Impl::open_japanese_face(files_.regular);
    // Fail now, not at the first label, when the file is no font.
    if (!regular) throw FontError("cannot open font " + files_.regular + ": " + TTF_GetError());
    impl_->keep(impl_->regular_open, regular);
    if (!files_.bold.empty()) {
        if (TTF_Font* bold = Impl::open_japanese_face(files_.bold)) {
            impl_->keep(impl_->bold_open, bold);
        } else {
            Log::warning("bold font " + files_.bold + " cannot be opened; bold text is emboldened instead");
            files_.bold.clear();
        }
    }
}

// Defined here because destroying the unique_ptr needs the complete Impl.
TtfFontMetrics::~TtfFontMetrics() = default;

std::unique_ptr<TtfFontMetrics> TtfFontMetrics::open_default() {
    return std::make_unique<TtfFontMetrics>(find_cjk_font());
}

std::size_t TtfFontMetrics::faces_open() const {
    return (impl_->regular_open.font ? 1u : 0u) + (impl_->bold_open.font ? 1u : 0u);
}

std::string TtfFontMetrics::family_name() const {
    // The constructor already cached this 16-pixel font, so the call opens nothing new.
    const char* name = TTF_FontFaceFamilyName(impl_->font(16, {}));
    return name ? name : "";
}

float TtfFontMetrics::advance(char32_t cp, float size, FontStyle style) const {
    if (size <= 0) return 0;
    const int px = pixel_size(size);
    // At size 16.4 the font is 16 pixels high; an advance of 8 becomes 8 * 16.4 / 16 = 8.2, so
    // widths follow the size smoothly instead of jumping at whole pixels.
    return static_cast<float>(impl_->advance_px(cp, px, style)) * size / static_cast<float>(px);
}

float TtfFontMetrics::line_height(char32_t, float size, FontStyle style) const {
    if (size <= 0) return 0;
    const int px = pixel_size(size);
    return static_cast<float>(impl_->vertical_px(px, style).first) * size / static_cast<float>(px);
}

float TtfFontMetrics::ascent(char32_t, float size, FontStyle style) const {
    if (size <= 0) return 0;
    const int px = pixel_size(size);
    return static_cast<float>(impl_->vertical_px(px, style).second) * size / static_cast<float>(px);
}

float TtfFontMetrics::kerning(char32_t left, char32_t right, float size, FontStyle style) const {
    if (size <= 0) return 0;
    const int px = pixel_size(size);
    // The value is added to the normal advance; a negative one pulls the pair together.
    const int k = TTF_GetFontKerningSizeGlyphs32(impl_->font(px, style), left, right);
    return static_cast<float>(k) * size / static_cast<float>(px);
}

Texture2D TtfFontMetrics::render(const TextLayout& layout, Color default_color) const {
    // The larger width is taken so that text wider than its box is not cut off, and rounding up
    // keeps a partly covered last column: 240.3 gives 241.
    const int w = static_cast<int>(std::ceil(std::max(layout.box_width(), layout.width())));
    const int h = static_cast<int>(std::ceil(layout.height()));
    Texture2D tex(w, h);
    if (w <= 0 || h <= 0 || layout.font_size() <= 0) return tex;
    std::vector<Color32>& pixels = tex.pixels();
    const int px = pixel_size(layout.font_size());

    // Layout space has y down; the texture's row 0 is the bottom.
    auto plot = [&](int x, int y, const Color& c, float coverage) {
        // Parts of a glyph that reach past the texture are dropped here, so callers need not clip.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        // With h 20, layout row 0 lands in texture row 19 and layout row 19 in row 0.
        blend(pixels[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)], c,
              coverage);
    };

    for (const PlacedGlyph& g : layout.glyphs()) {
        if (g.box.width <= 0 || g.code_point < 0x20 || is_breaking_space(g.code_point)) continue;
        const FontStyle fs{g.style.bold, g.style.italic};
        TTF_Font* font = impl_->font(px, fs);
        // Drawn in white because only the alpha is used, as coverage; blend applies the glyph's
        // own colour.
        SDL_Surface* surf = TTF_RenderGlyph32_Blended(font, g.code_point, SDL_Color{255, 255, 255, 255});
        if (!surf) continue;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        TTF_GlyphMetrics32(font, g.code_point, &minx, &maxx, &miny, &maxy, &adv);
        // The surface puts the pen origin at its left edge, or -minx inside it for glyphs that
        // reach left of the pen; its top is the font's ascent above the baseline.
        const int x0 = static_cast<int>(std::lround(g.box.x)) + std::min(minx, 0);
        // With a baseline of 20 and an ascent of 15 the surface's top goes to row 5; with a box x
        // of 10 and minx of -2 its left edge goes to column 8.
        const int y0 = static_cast<int>(std::lround(g.baseline)) - TTF_FontAscent(font);
        const Color color = g.style.color.value_or(default_color);
        SDL_LockSurface(surf);
        for (int sy = 0; sy < surf->h; ++sy) {
            // The pitch counts bytes and may include padding, so the row is found by bytes before
            // it is read as 32-bit pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surf->pixels) +
                                                                     static_cast<std::ptrdiff_t>(sy) * surf->pitch);
            for (int sx = 0; sx < surf->w; ++sx) {
                std::uint8_t r = 0, gg = 0, b = 0, a = 0;
                SDL_GetRGBA(row[sx], surf->format, &r, &gg, &b, &a);
                if (a != 0) plot(x0 + sx, y0 + sy, color, a / 255.0f);
            }
        }
        SDL_UnlockSurface(surf);
        SDL_FreeSurface(surf);
    }

    // Underlines run under whole stretches of underlined glyphs of one colour, so spaces
    // inside a link are underlined too and no pixel is covered twice.
    const int thickness = std::max(1, static_cast<int>(std::lround(layout.font_size() / 16.0f)));
    // Layout y points down, so a positive offset lies below the baseline. Size 32 gives thickness
    // 2 and offset 3; small sizes still get one pixel of each.
    const int offset = std::max(1, static_cast<int>(std::lround(layout.font_size() * 0.1f)));
    const auto& glyphs = layout.glyphs();
    for (std::size_t i = 0; i < glyphs.size();) {
        const PlacedGlyph& g = glyphs[i];
        if (!g.style.underline || g.box.width <= 0) {
            ++i;
            continue;
        }
        const Color color = g.style.color.value_or(default_color);
        float x_end = g.box.x_max();
        std::size_t j = i + 1;
        // A line change, a glyph without underline or width, or another colour ends the stretch;
        // the next one starts at j.
        while (j < glyphs.size() && glyphs[j].line == g.line && glyphs[j].style.underline && glyphs[j].box.width > 0 &&
               glyphs[j].style.color.value_or(default_color) == color) {
            x_end = glyphs[j].box.x_max();
            ++j;
        }
        const int y = static_cast<int>(std::lround(g.baseline)) + offset;
        // The end column is excluded, so where two stretches of different colours touch, the
        // second starts on the column the first left out.
        for (int yy = y; yy < y + thickness; ++yy)
            for (int x = static_cast<int>(std::lround(g.box.x)); x < static_cast<int>(std::lround(x_end)); ++x)
                plot(x, yy, color, 1.0f);
        i = j;
    }
    tex.touch();
    return tex;
}

}  // namespace engine
