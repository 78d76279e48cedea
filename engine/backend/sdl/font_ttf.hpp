#pragma once
// Font metrics and glyph drawing through SDL2_ttf, with a Japanese-capable face so the
// consent text shows in either language. The header keeps SDL out of its includers.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/text/font_metrics.hpp"
#include "engine/text/text_layout.hpp"

namespace engine {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FontFiles {
    std::string regular;
    std::string bold;  // empty: bold is drawn by emboldening the regular face
};

// Where Debian puts Japanese-capable fonts, best first.
const std::vector<std::string>& known_cjk_font_paths();
// The first candidate that exists, with its bold sibling when one is installed beside it.
// Throws FontError naming every path it tried when none exists.
FontFiles find_cjk_font(const std::vector<std::string>& candidates = known_cjk_font_paths());

class TtfFontMetrics final : public FontMetrics {
public:
    // Throws FontError when a file cannot be opened as a font.
    explicit TtfFontMetrics(FontFiles files);
    ~TtfFontMetrics() override;
    TtfFontMetrics(const TtfFontMetrics&) = delete;
    TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;

    // The installed Japanese-capable font; throws FontError when there is none.
    static std::unique_ptr<TtfFontMetrics> open_default();

    float advance(char32_t cp, float size, FontStyle style) const override;
    float line_height(char32_t cp, float size, FontStyle style) const override;
    float ascent(char32_t cp, float size, FontStyle style) const override;
    float kerning(char32_t left, char32_t right, float size, FontStyle style) const override;

    const FontFiles& files() const { return files_; }
    // Family name of the regular face in use (e.g. to log which font was picked).
    std::string family_name() const;
    // Fonts held open: one per file (regular, bold), whatever sizes and styles were asked for.
    std::size_t faces_open() const;

    // Draws the laid-out text into a transparent RGBA texture as large as the layout's box
    // (row 0 is the bottom row). Runs without a colour of their own use `default_color`.
    Texture2D render(const TextLayout& layout, Color default_color) const;

private:
    struct Impl;
    FontFiles files_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
