#pragma once
// Static pixel operations on textures and colour arrays used when pictures are cut into
// pieces. Arrays hold one colour per pixel, row by row, row 0 being the bottom row.
//
// Texture forms never change their source: they read its pixels, make a new texture, write
// and apply the result. Array forms return a new array unless stated (Clear, array ApplyMask).
// Array results are not clamped; textures store 8 bits per channel, so theirs are.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/net/image_download.hpp"

class TextureUtility {
public:
    TextureUtility() = delete;

    enum class BooleanOperation : std::int32_t { Union = 0, Intersection = 1, Subtraction = 2 };
    enum class Alignment : std::int32_t {
        TopLeft = 0,
        TopRight = 1,
        TopCenter = 2,
        BottomLeft = 3,
        BottomRight = 4,
        BottomCenter = 5
    };
    enum class BlendMode : std::int32_t {
        Normal = 0,
        Additive = 1,
        Subtraction = 2,
        Multiply = 3,
        Subdivide = 4,
        MaskAlpha = 5
    };

    // Hue, saturation, brightness, alpha.
    struct Vector4 {
        float x = 0, y = 0, z = 0, w = 0;
        bool operator==(const Vector4&) const = default;
    };

    using Texture = std::shared_ptr<engine::Texture2D>;
    using Pixels = std::vector<engine::Color>;

    // Squared colour distance (all four channels) under which two colours match.
    static constexpr float kColorTolerance = 1e-10f;
    // Pixels with alpha at or below this take no stroke.
    static constexpr float kStrokeAlphaThreshold = 0.01f;

    // A new `_targetWidth` x `_targetHeight` texture, each pixel the bilinear sample of `_source`
    // at its lower-left corner; the name is left empty. Below 1 x 1, or above the engine's
    // texture cap, it warns and returns null.
    static Texture Scale(const engine::Texture2D& _source, int _targetWidth, int _targetHeight);

    // The `_width` x `_height` image turned by 90 degrees: `_height` wide, `_width` tall.
    // Throws std::invalid_argument when `_source` does not hold `_width` x `_height` colours.
    static Pixels Rotate90(std::span<const engine::Color> _source, int _width, int _height, bool _clockwise = true);
    // Counter-clockwise (x, y) goes to (H-1-y, x); clockwise to (y, W-1-x).
    static Texture Rotate90(const engine::Texture2D& _source, bool _clockwise = true);

    // Writes `_filename`.png into the data folder. `_filename` must be a plain name: path
    // separators and ".." are refused so nothing is written outside the folder. False (with a
    // warning) on refusal, no data folder or a failed write.
    static bool SaveAsPNG(const engine::Texture2D& _texture, const std::string& _filename);
    // Null on failure, with three log lines.
    // Waits for the picture: web and file addresses through the capped downloader (size,
    // pixels and the time limit of `limits`), plain paths read as PNG files.
    static Texture LoadTexture(const std::string& _path, const engine::DownloadOptions& limits = LoadLimits());
    static engine::DownloadOptions LoadLimits();
    // The three log lines of a picture that could not be loaded from `_address`.
    static void ReportLoadFailure(const std::string& _address, const std::string& _error);

    // Null (with a warning) for a negative size or one above the engine's texture cap.
    static Texture CreateTexture(int _width, int _height, const engine::Color& _color);
    static Pixels CreatePixelArray(int _width, int _height, const engine::Color& _color);
    static Texture Clear(const engine::Texture2D& _source, const engine::Color& _color);
    // Fills `_source` itself and returns it.
    static Pixels& Clear(Pixels& _source, const engine::Color& _color);

    static Texture InvertTransparency(const engine::Texture2D& _source);
    static Pixels InvertTransparency(std::span<const engine::Color> _source);
    static Texture MakeColorTransparent(const engine::Texture2D& _source, const engine::Color& _color);
    static Pixels MakeColorTransparent(std::span<const engine::Color> _source, const engine::Color& _color);
    static Texture ChangeHSB(const engine::Texture2D& _source, float _hue, float _saturation, float _brightness);
    static Pixels ChangeHSB(std::span<const engine::Color> _source, float _hue, float _saturation,
                            float _brightness);
    static Vector4 ColorToHSBA(const engine::Color& _color);
    static engine::Color HSBAtoColor(const Vector4& hsba);
    // Needs at least one colour.
    static engine::Color GetAverageColor(std::span<const engine::Color> _pixels);
    static Texture Contrast(const engine::Texture2D& _source, float _contrast);
    static Pixels Contrast(std::span<const engine::Color> _source, float _contrast);
    static Texture ColorDiapason(const engine::Texture2D& _source, const engine::Color& _colorStart,
                                 const engine::Color& _colorEnd);
    static Pixels ColorDiapason(std::span<const engine::Color> _source, const engine::Color& _colorStart,
                                const engine::Color& _colorEnd);
    static Texture Colorize(const engine::Texture2D& _source, const engine::Color& _color, float _intensity);
    static Pixels Colorize(std::span<const engine::Color> _source, const engine::Color& _color, float _intensity);
    static Texture Grayscale(const engine::Texture2D& _source);
    static Pixels Grayscale(std::span<const engine::Color> _source);
    static Texture Negative(const engine::Texture2D& _source);
    static Pixels Negative(std::span<const engine::Color> _source);

    static Texture FlipHorizontally(const engine::Texture2D& _source);
    static Texture FlipVertically(const engine::Texture2D& _source);
    // Null (with a warning) when the new size is smaller than the source in either direction.
    static Texture Expand(const engine::Texture2D& _source, int _newWidth, int _newHeight,
                          Alignment _sourceAlignment);
    // Rectangle values are taken to their ceilings; null (with a warning) unless the rectangle,
    // before and after that, lies within the source.
    static Texture Crop(const engine::Texture2D& _source, const engine::Rect& _rect);
    static Texture AutoCropTransparency(const engine::Texture2D& _source);
    static Texture AutoCropColor(const engine::Texture2D& _source, const engine::Color& _color);

    // The mask's alpha (nearest, scaled to the target's size) replaces each pixel's alpha.
    static Texture ApplyMask(const engine::Texture2D& _source, const engine::Texture2D& _mask);
    // Writes into `_sourcePixels` (which must hold `_result`'s size in colours) and `_result`.
    // Throws std::invalid_argument when the sizes differ.
    static void ApplyMask(Pixels& _sourcePixels, const engine::Texture2D& _mask, engine::Texture2D& _result);

    static Texture ApplyBooleanOperation(BooleanOperation _operationType, const engine::Texture2D& _base,
                                         const engine::Texture2D& _addition, engine::Vector2 _additionOffset);
    // Turns about the centre by `_angle` degrees (positive: counter-clockwise), keeping the size.
    static Texture Rotate(const engine::Texture2D& _source, float _angle);
    static Texture Stroke(const engine::Texture2D& _source, int _thickness, const engine::Color& _color,
                          BlendMode _blendMode);
    static engine::Color BlendColors(const engine::Color& _color1, const engine::Color& _color2,
                                     BlendMode _blendMode);
};
