/*
 * Produces scaled, turned, cropped, recoloured, masked and combined copies of pictures, and loads
 * and saves them. The colour operations follow one path: the source's pixels are copied out as
 * floating-point colours, an array rule changes the copy, and a small helper packs it into a new
 * texture; quarter turns and flips of textures move 32-bit pixels straight across instead. No
 * state is kept between calls. Texture operations that refuse a size or fail to load log it and
 * return null, so callers must test the pointer, while array operations that check their input
 * throw std::invalid_argument.
 */
#include "game/puzzle/generation/TextureUtility.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"
#include "engine/image/png.hpp"
#include "engine/net/image_download.hpp"
#include "engine/storage/data_folder.hpp"

TextureUtility::Texture TextureUtility::Scale(const engine::Texture2D& _source, int _targetWidth,
                                                         int _targetHeight) {
    // This test must come first: the size check below casts both values to unsigned, where a
    // negative one would wrap to a huge number.
    if (_targetWidth < 1 || _targetHeight < 1) {
        engine::Log::warning("Scale is impossible! Target size should be at least 1x1");
        return nullptr;
    }
    // A picture scale is a scene setting with no bound at run time; refuse sizes the engine
    // would never allocate rather than die in the allocator.
    if (static_cast<std::uint64_t>(_targetWidth) * static_cast<std::uint64_t>(_targetHeight) >
        engine::kMaxTexturePixels) {
        engine::Log::warning("Scale is impossible! Target size " + std::to_string(_targetWidth) + "x" +
                             std::to_string(_targetHeight) + " is over the texture limit");
        return nullptr;
    }
    auto result = std::make_shared<engine::Texture2D>(_targetWidth, _targetHeight);
    std::vector<engine::Color> pixels;
    pixels.reserve(static_cast<std::size_t>(_targetWidth) * static_cast<std::size_t>(_targetHeight));
    const float tw = static_cast<float>(_targetWidth);
    const float th = static_cast<float>(_targetHeight);
    // Rows go from 0 upwards and columns from left to right, so push_back fills the array in the
    // order set_pixels takes. Sample positions start at 0 and stop one step short of 1: a target
    // width of 4 reads u = 0, 0.25, 0.5 and 0.75.
    for (int y = 0; y < _targetHeight; ++y) {
        const float v = engine::clamp01(static_cast<float>(y) / th);
        for (int x = 0; x < _targetWidth; ++x) {
            const float u = engine::clamp01(static_cast<float>(x) / tw);
            pixels.push_back(_source.get_pixel_bilinear(u, v));
        }
    }
    result->set_pixels(pixels);
    result->apply();
    return result;
}

TextureUtility::Pixels TextureUtility::Rotate90(std::span<const engine::Color> _source, int _width, int _height,
                                                    bool _clockwise) {
    // The loops below index by width and height alone, so the count has to match exactly. The
    // signs are tested before the casts, and the product is taken in 64 bits so that it can't
    // overflow an int. A zero size with no colours passes and gives an empty result.
    if (_width < 0 || _height < 0 ||
        static_cast<std::uint64_t>(_width) * static_cast<std::uint64_t>(_height) != _source.size()) {
        throw std::invalid_argument("TextureUtility::Rotate90: " + std::to_string(_source.size()) +
                                    " colours for a " + std::to_string(_width) + " x " + std::to_string(_height) +
                                    " image");
    }
    const std::size_t n = _source.size();
    const std::size_t w = static_cast<std::size_t>(_width);
    const std::size_t h = static_cast<std::size_t>(_height);
    std::vector<engine::Color> destination(n);
    // The destination is `h` wide, so its index is row x times h plus column h-1-y. For a 2 x 1
    // image {A, B}, counter-clockwise gives {A, B} as a column with B on top, and clockwise gives
    // {B, A} with A on top.
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t from = y * w + x;
            // Clockwise is the counter-clockwise turn read backwards (a further 180 degrees).
            destination[x * h + (h - 1 - y)] = _clockwise ? _source[n - 1 - from] : _source[from];
        }
    }
    return destination;
}

namespace {

using engine::Color;
using Texture = TextureUtility::Texture;
using Pixels = TextureUtility::Pixels;

// Zero sizes pass. Signs are tested before the unsigned casts, and the 64-bit product keeps 65536
// x 65536 at 4294967296, where 32 bits would wrap it to 0 and let it through.
bool size_allowed(int w, int h) {
    return w >= 0 && h >= 0 &&
           static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) <= engine::kMaxTexturePixels;
}

// Expects exactly w x h colours, bottom row first. It does not check the size itself, so callers
// either reuse the size of an existing texture or test the new one beforehand.
Texture make_texture(int w, int h, std::span<const Color> pixels) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    t->set_pixels(pixels);
    t->apply();
    return t;
}

// Runs an array rule over a texture's pixels into a new texture of the same size.
template <typename F>
Texture through_pixels(const engine::Texture2D& source, F&& rule) {
    // The rule must return as many colours as it was given, since the result is stored under the
    // source's size.
    const Pixels result = rule(source.get_pixels());
    return make_texture(source.width(), source.height(), result);
}

// Leaves out the square root, so results are compared with a tolerance that is itself squared.
// Alpha counts as much as the other channels: opaque white and transparent white are 1 apart.
// Neighbouring 8-bit levels differ by about 0.0039, or 0.000015 squared, far above
// kColorTolerance, so pixels one level apart do not match.
float squared_distance(const Color& a, const Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

// Rounds towards positive infinity, for negative values too: 2.1 becomes 3 and -1.5 becomes -1.
int ceil_to_int(float v) { return static_cast<int>(std::ceil(v)); }

// Overwrites the target, alpha included, without blending. There is no bounds check: the caller
// must choose x0 and y0 so that the whole block lies inside the target, or the writes run into
// other rows or past the end.
void write_block(Pixels& target, int target_width, int x0, int y0, std::span<const Color> block, int block_width,
                 int block_height) {
    for (int y = 0; y < block_height; ++y)
        for (int x = 0; x < block_width; ++x)
            target[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(target_width) +
                   static_cast<std::size_t>(x0 + x)] =
                block[static_cast<std::size_t>(y) * static_cast<std::size_t>(block_width) + static_cast<std::size_t>(x)];
}

// Refuses ".." anywhere, so "a..b" fails as well, and both kinds of slash on every platform. An
// embedded null character is refused because system calls end a path there, which would drop the
// ".png" added later.
bool plain_file_name(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

Texture TextureUtility::Rotate90(const engine::Texture2D& _source, bool _clockwise) {
    const int w = _source.width(), h = _source.height();
    // Width and height are swapped, which keeps both mappings in range: y and h-1-y are columns
    // below h, x and w-1-x are rows below w. Pixels move as 32-bit values, so no channel is
    // rounded on the way.
    auto result = std::make_shared<engine::Texture2D>(h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color32 c = _source.get_pixel32(x, y);
            if (_clockwise)
                result->set_pixel32(y, w - 1 - x, c);
            else
                result->set_pixel32(h - 1 - y, x, c);
        }
    result->apply();
    return result;
}

bool TextureUtility::SaveAsPNG(const engine::Texture2D& _texture, const std::string& _filename) {
    if (!plain_file_name(_filename)) {
        engine::Log::warning("SaveAsPNG refused file name \"" + _filename + "\": it must be a plain name");
        return false;
    }
    if (!engine::has_data_folder()) {
        engine::Log::warning("SaveAsPNG: no data folder is set");
        return false;
    }
    // Joining with operator/ would discard the folder if the right side were an absolute path, so
    // the name check has to come before this line. The extension is always added: "cat.png" is
    // written as "cat.png.png".
    const std::filesystem::path path = engine::data_folder() / (_filename + ".png");
    const engine::PngWriteResult written = engine::save_png(_texture, path);
    if (!written) {
        engine::Log::warning("SaveAsPNG failed for " + path.string() + ": " + written.error);
        return false;
    }
    return true;
}

// The frame loop stops while this waits, so the whole transfer has a short limit.
engine::DownloadOptions TextureUtility::LoadLimits() {
    // Only the two time limits are set; the other options keep their defaults.
    engine::DownloadOptions o;
    o.timeout_ms = 10000;
    o.connect_timeout_ms = 5000;
    return o;
}

// The address reaches the log through address_for_log rather than as it stands; the error text is
// written as given.
void TextureUtility::ReportLoadFailure(const std::string& _address, const std::string& _error) {
    engine::Log::warning("Probably this is wrong external source: " + engine::address_for_log(_address));
    engine::Log::info("DON'T FORGET: the path should starts from 'http://'(for online image) or from 'file://'(for local)");
    engine::Log::info(_error);
}

Texture TextureUtility::LoadTexture(const std::string& _path, const engine::DownloadOptions& limits) {
    std::string error;
    if (_path.find("://") != std::string::npos) {
        // The caller's options are const, so a copy carries the changed flag.
        engine::DownloadOptions quiet = limits;
        quiet.log_failures = false;  // reported below, with the hint about addresses
        engine::ImageResult loaded = engine::fetch_image(_path, quiet);
        if (loaded.ok()) return loaded.texture;
        error = loaded.error;
    } else {
        engine::PngDecodeResult loaded = engine::load_png(_path);
        if (loaded) return loaded.texture;
        error = loaded.error;
    }
    ReportLoadFailure(_path, error);
    return nullptr;
}

Texture TextureUtility::CreateTexture(int _width, int _height, const Color& _color) {
    if (!size_allowed(_width, _height)) {
        engine::Log::warning("CreateTexture is impossible! Size " + std::to_string(_width) + "x" +
                             std::to_string(_height) + " is negative or over the texture limit");
        return nullptr;
    }
    return std::make_shared<engine::Texture2D>(_width, _height, engine::to_color32(_color));
}

// Throws where CreateTexture returns null, because an empty array is already the valid answer for
// a zero size.
Pixels TextureUtility::CreatePixelArray(int _width, int _height, const Color& _color) {
    if (!size_allowed(_width, _height))
        throw std::invalid_argument("TextureUtility::CreatePixelArray: bad size " + std::to_string(_width) + "x" +
                                    std::to_string(_height));
    return Pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), _color);
}

// Reads only the size of the source; the result is a new texture filled with the colour.
Texture TextureUtility::Clear(const engine::Texture2D& _source, const Color& _color) {
    return CreateTexture(_source.width(), _source.height(), _color);
}

Pixels& TextureUtility::Clear(Pixels& _source, const Color& _color) {
    std::fill(_source.begin(), _source.end(), _color);
    return _source;
}

Pixels TextureUtility::InvertTransparency(std::span<const Color> _source) {
    Pixels out(_source.begin(), _source.end());
    // Equals 1 - a for alphas from 0 to 1, so 0.25 becomes 0.75. Unclamped array input above 1 is
    // mirrored rather than made negative: 1.5 becomes 0.5.
    for (Color& c : out) c.a = std::fabs(c.a - 1.0f);
    return out;
}
Texture TextureUtility::InvertTransparency(const engine::Texture2D& _source) {
    // The lambda's argument is a colour array, so the call inside picks the array form and does
    // not recurse. The other texture wrappers rely on the same overload choice.
    return through_pixels(_source, [](const Pixels& p) { return InvertTransparency(p); });
}

// Only alpha is changed; a matching pixel keeps its red, green and blue. Since the distance
// includes alpha, `_color` must carry the alpha of the pixels it is meant to match.
Pixels TextureUtility::MakeColorTransparent(std::span<const Color> _source, const Color& _color) {
    Pixels out(_source.begin(), _source.end());
    for (Color& c : out)
        if (squared_distance(c, _color) < kColorTolerance) c.a = 0.0f;
    return out;
}
Texture TextureUtility::MakeColorTransparent(const engine::Texture2D& _source, const Color& _color) {
    return through_pixels(_source, [&](const Pixels& p) { return MakeColorTransparent(p, _color); });
}

// Hue is returned as a fraction of a full turn, not in degrees. Example: (0.5, 0.25, 0.75) has
// maximum 0.75 in blue and a spread of 0.5, so hue is 60 * 0.25 / 0.5 + 240 = 270 degrees,
// returned as 0.75, with saturation 1 - 0.25 / 0.75 = 0.667 and brightness 0.75.
TextureUtility::Vector4 TextureUtility::ColorToHSBA(const Color& _color) {
    const float r = _color.r, g = _color.g, b = _color.b;
    const float mx = std::max({r, g, b});
    const float mn = std::min({r, g, b});
    const float d = mx - mn;
    float hue;
    // Greys, where the three channels are equal, always enter this branch with g >= b, so the zero
    // spread needs a guard only here; in the other branches d is above 0. When blue exceeds green,
    // 360 is added to keep the hue positive: (1, 0, 0.5) gives -30 + 360 = 330.
    if (mx == r) {
        if (g >= b)
            hue = d == 0.0f ? 0.0f : 60.0f * (g - b) / d;
        else
            hue = 60.0f * (g - b) / d + 360.0f;
    } else if (mx == g) {
        hue = 60.0f * (b - r) / d + 120.0f;
    } else {
        hue = 60.0f * (r - g) / d + 240.0f;
    }
    // Black would divide 0 by 0, so its saturation is set to 0.
    const float s = mx == 0.0f ? 0.0f : 1.0f - mn / mx;
    return {hue / 360.0f, s, mx, _color.a};
}

// Inverse of ColorToHSBA: the whole part of hue times 6 selects one of six sectors and the
// fraction blends inside it. Hue 0.75, saturation 0.667, brightness 0.75 gives sector 4, f = 0.5,
// p = 0.25 and t = 0.5, hence (0.5, 0.25, 0.75) again.
Color TextureUtility::HSBAtoColor(const Vector4& hsba) {
    const float h = hsba.x, s = hsba.y, v = hsba.z, a = hsba.w;
    // Without saturation the hue has no effect. Negative values end here as well, which ChangeHSB
    // can produce by lowering saturation below 0.
    if (s <= 0.0f) return {v, v, v, a};
    const float h6 = (h * 360.0f) / 60.0f;
    const float fi = std::floor(h6);
    const float f = h6 - fi;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // A non-finite hue falls to the last row like any hue out of 1..5.
    const int i = std::isfinite(fi) && fi >= 1.0f && fi <= 5.0f ? static_cast<int>(fi) : 0;
    switch (i) {
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        case 5: return {v, p, q, a};
        default: return {v, t, p, a};
    }
}

Pixels TextureUtility::ChangeHSB(std::span<const Color> _source, float _hue, float _saturation, float _brightness) {
    Pixels out;
    out.reserve(_source.size());
    for (const Color& c : _source) {
        Vector4 hsba = ColorToHSBA(c);
        // The shifts are added in ColorToHSBA's units, where hue runs from 0 to 1 for a full turn:
        // a shift of 0.5 takes pure red (hue 0) to cyan. Shifts of 0 leave a colour as it was,
        // apart from float rounding.
        hsba.x += _hue;
        hsba.y += _saturation;
        hsba.z += _brightness;
        out.push_back(HSBAtoColor(hsba));
    }
    return out;
}
Texture TextureUtility::ChangeHSB(const engine::Texture2D& _source, float _hue, float _saturation,
                                  float _brightness) {
    return through_pixels(_source, [&](const Pixels& p) { return ChangeHSB(p, _hue, _saturation, _brightness); });
}

// Each pixel has equal weight whatever its alpha, so fully transparent pixels also pull the
// average towards their hidden colour. No colours would mean dividing by zero, hence the
// exception.
Color TextureUtility::GetAverageColor(std::span<const Color> _pixels) {
    if (_pixels.empty()) throw std::invalid_argument("TextureUtility::GetAverageColor: no colours");
    Color sum{0, 0, 0, 0};
    for (const Color& c : _pixels) {
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
        sum.a += c.a;
    }
    const float n = static_cast<float>(_pixels.size());
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

Pixels TextureUtility::Contrast(std::span<const Color> _source, float _contrast) {
    // GetAverageColor throws on an empty array, so empty input has to leave before it is called.
    if (_source.empty()) return {};
    // The factor scales each channel's distance from the picture's own average: 1 changes nothing,
    // 0 flattens everything to the average, and 2 with an average of 0.5 moves 0.7 to 0.9.
    // Negative factors count as 0. Alpha stays as it was.
    const float k = std::max(_contrast, 0.0f);
    const Color m = GetAverageColor(_source);
    Pixels out(_source.begin(), _source.end());
    for (Color& c : out) {
        c.r = m.r + k * (c.r - m.r);
        c.g = m.g + k * (c.g - m.g);
        c.b = m.b + k * (c.b - m.b);
    }
    return out;
}
Texture TextureUtility::Contrast(const engine::Texture2D& _source, float _contrast) {
    return through_pixels(_source, [&](const Pixels& p) { return Contrast(p, _contrast); });
}

// Keeps colour where the hue lies between those of the two given colours, ends included, and turns
// other pixels grey. Only the hues of the two colours matter. The range does not wrap through red,
// so the start hue must not be above the end hue; otherwise each pixel fails one of the two tests
// and turns grey.
Pixels TextureUtility::ColorDiapason(std::span<const Color> _source, const Color& _colorStart,
                                     const Color& _colorEnd) {
    const float h0 = ColorToHSBA(_colorStart).x;
    const float h1 = ColorToHSBA(_colorEnd).x;
    Pixels out(_source.begin(), _source.end());
    for (Color& c : out) {
        const float hue = ColorToHSBA(c).x;
        if (hue < h0 || hue > h1) c.r = c.g = c.b = (c.r + c.g + c.b) / 3.0f;
    }
    return out;
}
Texture TextureUtility::ColorDiapason(const engine::Texture2D& _source, const Color& _colorStart,
                                      const Color& _colorEnd) {
    return through_pixels(_source, [&](const Pixels& p) { return ColorDiapason(p, _colorStart, _colorEnd); });
}

// Multiplies channel by channel, so white takes on the tint and black stays black. Intensity
// scales the product: 0 or less gives black, and above 1 can push array values past 1. Alpha is
// left alone.
Pixels TextureUtility::Colorize(std::span<const Color> _source, const Color& _color, float _intensity) {
    const float k = std::max(_intensity, 0.0f);
    Pixels out(_source.begin(), _source.end());
    for (Color& c : out) {
        c.r = k * (_color.r * c.r);
        c.g = k * (_color.g * c.g);
        c.b = k * (_color.b * c.b);
    }
    return out;
}
Texture TextureUtility::Colorize(const engine::Texture2D& _source, const Color& _color, float _intensity) {
    return through_pixels(_source, [&](const Pixels& p) { return Colorize(p, _color, _intensity); });
}

Pixels TextureUtility::Grayscale(std::span<const Color> _source) {
    Pixels out(_source.begin(), _source.end());
    // A plain average with equal weights, not a brightness-weighted one: pure green becomes 0.333
    // in all three channels. The sum is evaluated before the first channel is overwritten.
    for (Color& c : out) c.r = c.g = c.b = (c.r + c.g + c.b) / 3.0f;
    return out;
}
Texture TextureUtility::Grayscale(const engine::Texture2D& _source) {
    return through_pixels(_source, [](const Pixels& p) { return Grayscale(p); });
}

// Mirrors each channel about the picture's average and doubles its distance, which is Contrast's
// formula with a factor of -2; it is not 1 - c. With an average of 0.5, 0.6 becomes 0.6 - 0.3 =
// 0.3. A single-coloured picture therefore stays unchanged, up to rounding.
Pixels TextureUtility::Negative(std::span<const Color> _source) {
    if (_source.empty()) return {};
    const Color m = GetAverageColor(_source);
    Pixels out(_source.begin(), _source.end());
    for (Color& c : out) {
        c.r = c.r + (c.r - m.r) * -3.0f;
        c.g = c.g + (c.g - m.g) * -3.0f;
        c.b = c.b + (c.b - m.b) * -3.0f;
    }
    return out;
}
Texture TextureUtility::Negative(const engine::Texture2D& _source) {
    return through_pixels(_source, [](const Pixels& p) { return Negative(p); });
}

Texture TextureUtility::FlipHorizontally(const engine::Texture2D& _source) {
    const int w = _source.width(), h = _source.height();
    auto result = std::make_shared<engine::Texture2D>(w, h);
    // Each source pixel lands on its own target pixel, so the whole new texture gets written and
    // needs no fill beforehand.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) result->set_pixel32(w - 1 - x, y, _source.get_pixel32(x, y));
    result->apply();
    return result;
}

Texture TextureUtility::FlipVertically(const engine::Texture2D& _source) {
    const int w = _source.width(), h = _source.height();
    auto result = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) result->set_pixel32(x, h - 1 - y, _source.get_pixel32(x, y));
    result->apply();
    return result;
}

Texture TextureUtility::Expand(const engine::Texture2D& _source, int _newWidth, int _newHeight,
                               Alignment _sourceAlignment) {
    const int w = _source.width(), h = _source.height();
    // An equal size is accepted. Refusing smaller ones keeps the offsets below from going
    // negative, which write_block depends on.
    if (_newWidth < w || _newHeight < h) {
        engine::Log::warning("Expand is impossible! New size should be bigger than _source rect");
        return nullptr;
    }
    if (!size_allowed(_newWidth, _newHeight)) {
        engine::Log::warning("Expand is impossible! New size is over the texture limit");
        return nullptr;
    }
    // Pixels the source does not cover keep alpha 0.
    Pixels canvas(static_cast<std::size_t>(_newWidth) * static_cast<std::size_t>(_newHeight), Color{1, 0, 0, 0});
    int x0 = 0, y0 = 0;
    bool place = true;
    // Row 0 is the bottom, so the top alignments need the offset: height 4 in 10 starts at row 6.
    // Centring divides as integers, so 5 spare columns become 2 on the left and 3 on the right. A
    // value outside the enumeration leaves the canvas transparent.
    switch (_sourceAlignment) {
        case Alignment::TopLeft: x0 = 0; y0 = _newHeight - h; break;
        case Alignment::TopRight: x0 = _newWidth - w; y0 = _newHeight - h; break;
        case Alignment::TopCenter: x0 = (_newWidth - w) / 2; y0 = _newHeight - h; break;
        case Alignment::BottomLeft: x0 = 0; y0 = 0; break;
        case Alignment::BottomRight: x0 = _newWidth - w; y0 = 0; break;
        case Alignment::BottomCenter: x0 = (_newWidth - w) / 2; y0 = 0; break;
        default: place = false; break;
    }
    if (place) write_block(canvas, _newWidth, x0, y0, _source.get_pixels(), w, h);
    return make_texture(_newWidth, _newHeight, canvas);
}

Texture TextureUtility::Crop(const engine::Texture2D& _source, const engine::Rect& _rect) {
    const float W = static_cast<float>(_source.width()), H = static_cast<float>(_source.height());
    const engine::Rect& r = _rect;
    // Written as conditions that must hold, so a NaN in the rectangle fails the test and is
    // refused. The conversions to int happen only when it passes.
    const bool inside = r.x >= 0 && r.y >= 0 && r.width >= 0 && r.x + r.width <= W && r.height >= 0 &&
                        r.y + r.height <= H;
    // Ceilings can push a fractional rectangle past the edge; such a block is refused too.
    const int x = inside ? ceil_to_int(r.x) : 0, y = inside ? ceil_to_int(r.y) : 0;
    const int w = inside ? ceil_to_int(r.width) : 0, h = inside ? ceil_to_int(r.height) : 0;
    // In a source 10 wide, x = 0.5 with width 9.5 ends exactly at 10 and passes the first test,
    // but rounds to 1 and 10, which would end at 11.
    if (!inside || x + w > _source.width() || y + h > _source.height()) {
        engine::Log::warning("Crop is impossible! Crop _rect should be within _source rect");
        return nullptr;
    }
    return make_texture(w, h, _source.get_pixels(x, y, w, h));
}

namespace {

// Crops to the smallest rectangle holding every pixel that `is_content` accepts. The starting
// bounds lie outside the picture on purpose, so the first hit replaces all four.
template <typename IsContent>
Texture auto_crop(const engine::Texture2D& source, IsContent&& is_content) {
    const int w = source.width(), h = source.height();
    const Pixels p = source.get_pixels();
    int x_min = w, y_min = h, x_max = -1, y_max = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (is_content(p[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)])) {
                x_min = std::min(x_min, x);
                x_max = std::max(x_max, x);
                y_min = std::min(y_min, y);
                y_max = std::max(y_max, y);
            }
    // x_max is still -1 when nothing matched; the result is then a full-size copy, not null.
    // Otherwise both bounds are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
    if (x_max < 0) return make_texture(w, h, p);
    return TextureUtility::Crop(source, engine::Rect{static_cast<float>(x_min), static_cast<float>(y_min),
                                                     static_cast<float>(x_max - x_min + 1),
                                                     static_cast<float>(y_max - y_min + 1)});
}

// Takes the nearest mask pixel by integer division: a mask 2 wide over a target 4 wide reads
// columns 0, 0, 1, 1. As x stays below tw, the result stays below the mask's width. The product is
// formed in 64 bits because large sizes could overflow an int. Existing alpha is replaced, not
// multiplied.
void mask_into(Pixels& target, int tw, int th, const engine::Texture2D& mask) {
    const std::int64_t mw = mask.width(), mh = mask.height();
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const int mx = static_cast<int>(static_cast<std::int64_t>(x) * mw / tw);
            const int my = static_cast<int>(static_cast<std::int64_t>(y) * mh / th);
            target[static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)].a =
                mask.get_pixel(mx, my).a;
        }
}

}  // namespace

Texture TextureUtility::AutoCropTransparency(const engine::Texture2D& _source) {
    // Any alpha other than exactly 0 counts as content, so a single faint pixel widens the crop.
    return auto_crop(_source, [](const Color& c) { return c.a != 0.0f; });
}

Texture TextureUtility::AutoCropColor(const engine::Texture2D& _source, const Color& _color) {
    // The exact opposite of MakeColorTransparent's test, so the trimmed border consists of pixels
    // that function would clear.
    return auto_crop(_source, [&](const Color& c) { return squared_distance(c, _color) >= kColorTolerance; });
}

Texture TextureUtility::ApplyMask(const engine::Texture2D& _source, const engine::Texture2D& _mask) {
    Pixels p = _source.get_pixels();
    mask_into(p, _source.width(), _source.height(), _mask);
    return make_texture(_source.width(), _source.height(), p);
}

void TextureUtility::ApplyMask(Pixels& _sourcePixels, const engine::Texture2D& _mask, engine::Texture2D& _result) {
    const int tw = _result.width(), th = _result.height();
    // mask_into indexes by the result's size, so a shorter array would be overrun. The test
    // precedes any write: when it throws, both the array and the result are unchanged.
    if (_sourcePixels.size() != static_cast<std::size_t>(tw) * static_cast<std::size_t>(th))
        throw std::invalid_argument("TextureUtility::ApplyMask: " + std::to_string(_sourcePixels.size()) +
                                    " colours for a " + std::to_string(tw) + " x " + std::to_string(th) + " result");
    mask_into(_sourcePixels, tw, th, _mask);
    _result.set_pixels(_sourcePixels);
    _result.apply();
}

Texture TextureUtility::ApplyBooleanOperation(BooleanOperation _operationType, const engine::Texture2D& _base,
                                              const engine::Texture2D& _addition, engine::Vector2 _additionOffset) {
    const int bw = _base.width(), bh = _base.height(), aw = _addition.width(), ah = _addition.height();
    // Offsets are rounded up to whole pixels. The result grows by whatever part of the addition
    // does not fit beside the base; for a base and an addition both 4 wide and an offset of 2, ew
    // = 4 + 2 - 4 = 2 and the result is 6 wide.
    const int ox = ceil_to_int(_additionOffset.x), oy = ceil_to_int(_additionOffset.y);
    const int ew = std::max(0, std::abs(ox) + aw - bw);
    const int eh = std::max(0, std::abs(oy) + ah - bh);
    const int rw = bw + ew, rh = bh + eh;
    if (!size_allowed(rw, rh)) {
        engine::Log::warning("ApplyBooleanOperation is impossible! Result is over the texture limit");
        return nullptr;
    }
    // The start columns and rows follow the offset's sign. With both pictures 4 wide, an offset of
    // 2 puts the base at column 0 and the addition at 2; an offset of -2 puts the base at 2 and
    // the addition at 0. Either way both blocks end inside the result, as write_block requires.
    const int bx = ox > 0 ? 0 : ew, ax = ox > 0 ? ox : 0;
    const int by = oy > 0 ? 0 : eh, ay = oy > 0 ? oy : 0;
    const std::size_t n = static_cast<std::size_t>(rw) * static_cast<std::size_t>(rh);
    Pixels p(n, Color{0, 0, 0, 0});
    write_block(p, rw, bx, by, _base.get_pixels(), bw, bh);
    const Pixels add = _addition.get_pixels();
    auto at = [rw](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(rw) + static_cast<std::size_t>(x); };
    if (_operationType == BooleanOperation::Intersection) {
        Pixels canvas(n, Color{0, 0, 0, 0});
        write_block(canvas, rw, ax, ay, add, aw, ah);
        // Where both pictures have alpha, the addition's pixel is taken whole; the base only
        // decides whether it shows.
        for (std::size_t i = 0; i < n; ++i) p[i] = (p[i].a != 0.0f && canvas[i].a != 0.0f) ? canvas[i] : Color{0, 0, 0, 0};
    } else {
        // Union draws the addition's non-transparent pixels over the base. The other mode clears
        // the alpha where such a pixel meets a filled base pixel, yet still draws the addition
        // where the base is empty, so the outcome resembles an exclusive-or of the two shapes.
        const bool subtract = _operationType != BooleanOperation::Union;
        const Pixels before = p;
        for (int y = 0; y < ah; ++y)
            for (int x = 0; x < aw; ++x) {
                Color c = add[static_cast<std::size_t>(y) * static_cast<std::size_t>(aw) + static_cast<std::size_t>(x)];
                if (c.a == 0.0f) continue;
                const std::size_t t = at(ax + x, ay + y);
                if (subtract && before[t].a != 0.0f) c.a = 0.0f;
                p[t] = c;
            }
    }
    return make_texture(rw, rh, p);
}

// Walks over the target and turns each position backwards to find its source pixel, so the result
// has no gaps as a forward mapping could leave. At 90 degrees, the pixel one above the centre
// reads the one to its right. Corners turned out of the frame are lost, and positions with no
// source stay transparent.
Texture TextureUtility::Rotate(const engine::Texture2D& _source, float _angle) {
    const int w = _source.width(), h = _source.height();
    const float theta = _angle * 0.017453292f;
    const float c = std::cos(theta), s = std::sin(theta);
    const int hw = w / 2, hh = h / 2;
    const Pixels src = _source.get_pixels();
    Pixels out(src.size(), Color{0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x - hw), dy = static_cast<float>(y - hh);
            const float fx = std::ceil(c * dx + s * dy + static_cast<float>(hw));
            const float fy = std::ceil(c * dy - s * dx + static_cast<float>(hh));
            // The range is tested while the values are still floats, because converting a negative
            // one to size_t would be undefined.
            if (fx >= 0 && fx < static_cast<float>(w) && fy >= 0 && fy < static_cast<float>(h)) {
                const auto sx = static_cast<std::size_t>(fx), sy = static_cast<std::size_t>(fy);
                out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                    src[sy * static_cast<std::size_t>(w) + sx];
            }
        }
    return make_texture(w, h, out);
}

// Works on all four channels, alpha included, and does not clamp: adding 0.8 and 0.5 gives 1.3.
// Normal drops the first colour entirely, so a half-transparent second colour replaces it rather
// than mixing. MaskAlpha keeps the first colour and takes only the second's alpha; an unknown mode
// returns the first unchanged.
Color TextureUtility::BlendColors(const Color& _color1, const Color& _color2, BlendMode _blendMode) {
    const Color& a = _color1;
    const Color& b = _color2;
    switch (_blendMode) {
        case BlendMode::Normal: return b;
        case BlendMode::Additive: return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
        case BlendMode::Subtraction: return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
        case BlendMode::Multiply: return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
        case BlendMode::Subdivide: return {a.r / b.r, a.g / b.g, a.b / b.b, a.a / b.a};
        case BlendMode::MaskAlpha: return {a.r, a.g, a.b, b.a};
        default: return a;
    }
}

Texture TextureUtility::Stroke(const engine::Texture2D& _source, int _thickness, const Color& _color,
                               BlendMode _blendMode) {
    const int w = _source.width(), h = _source.height();
    Pixels p = _source.get_pixels();
    auto at = [&](int x, int y) -> Color& {
        return p[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    };
    // Positions outside the picture report false; the picture's own border is matched by the
    // separate comparisons in `edge`.
    auto clear_at = [&](int x, int y) {
        return x >= 0 && x < w && y >= 0 && y < h && at(x, y).a < kStrokeAlphaThreshold;
    };
    // Each k looks exactly k pixels away in the four straight directions, so a thickness of 2 on
    // an opaque row of 8 marks columns 0 and 7 at k = 0, then 1 and 6 at k = 1. At k = 0 clear_at
    // sees the pixel itself, which has just passed the alpha test, so only the border can match. A
    // thickness of 0 or less yields a plain copy.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            for (int k = 0; k < _thickness; ++k) {
                // Blending is done in place, so this is tested again for each k: once a blend has
                // lowered the alpha to the threshold, the pixel takes no further stroke. A pixel
                // that matches at several k is blended once for each, which shows in modes such as
                // Additive but not in Normal.
                if (at(x, y).a <= kStrokeAlphaThreshold) continue;
                const bool edge = clear_at(x + k, y) || clear_at(x - k, y) || clear_at(x, y - k) || x == k ||
                                  clear_at(x, y + k) || y == k || x + k == w - 1 || y + k == h - 1;
                if (edge) at(x, y) = BlendColors(at(x, y), _color, _blendMode);
            }
    return make_texture(w, h, p);
}
