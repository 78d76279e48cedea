#pragma once
// One grid cell of a cut puzzle: the kinds of its four edges and the alpha mask they make from
// one tab shape, plus the cutting of the cell's piece image out of the picture.
//
// Masks and pixel arrays run row by row from the BOTTOM row. The tab shape is SW x SH pixels,
// its bottom row on the piece's edge (as stored it is the tab of a top edge, pointing up); the
// left pixels are the same shape turned 90 degrees counter-clockwise (SH x SW, pointing left).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/physics2d/shape2d.hpp"

class PuzzleElement {
public:
    // Edge codes: +1 tab, -1 blank, 0 flat (picture border); `_baseSize` is B, the side of the
    // square in mask pixels. `_subElement` supplies SW and SH only. Throws std::invalid_argument
    // for codes other than -1, 0, +1, for B < 1, and, when some side is not flat, for a tab shape
    // that is empty or larger than B, or pixel arrays that do not hold SW x SH colours: those
    // would write or read outside the mask.
    PuzzleElement(std::int32_t _top, std::int32_t _left, std::int32_t _bottom, std::int32_t _right,
                  std::int32_t _baseSize, const engine::Texture2D& _subElement,
                  std::span<const engine::Color> _topPixels, std::span<const engine::Color> _leftPixels,
                  bool _flatElements = false);

    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    // The finished piece image and the top-left corner of the square within it (0..1, y up).
    std::shared_ptr<engine::Texture2D> texture;
    engine::Vector2 pivot;
    // The collider outline the generator traces from `texture` about `pivot`, in world units.
    engine::shape2d::Path outline;
    // Only a holder of the four margins in mask pixels: x LEFT, y TOP, width RIGHT, height BOTTOM.
    engine::Rect pixelOffset;

private:
    std::vector<float> mask;
    // The same cells as bytes for cutting. Exact says every cell is a byte fraction or one
    // minus one, whose products with a byte alpha the byte table rounds as the floats would.
    std::vector<std::uint8_t> byteMask;
    bool byteMaskExact = true;
    // Remakes the bytes of the cells [_x, _width) x [_y, _height) (END coordinates).
    void CopyToByteMask(int _x, int _y, int _width, int _height);

public:
    std::int32_t maskWidth = 0;
    std::int32_t maskHeight = 0;

    // maskWidth x maskHeight alpha factors 0..1.
    const std::vector<float>& GetMask() const { return mask; }

    // Multiplies the alpha of `_sourcePixels` (one per pixel of `_result`) by the nearest mask
    // cell at or below, the mask stretched over `_result`, and writes and applies the pixels.
    // Throws std::invalid_argument when the pixel count is not that of `_result`.
    void ApplyMask(std::span<const engine::Color> _sourcePixels, engine::Texture2D& _result) const;

    // The piece image of grid cell (`_x` from the left, `_y` from the TOP): the cell's square and
    // its tab margins, masked. `_elementSizeRatio` is image pixels per mask pixel. Every image
    // pixel is given to mask cell floor((pixel + 0.5) / ratio) of one global grid, so a tab and
    // the blank facing it take exactly the same pixels at any ratio. Records the square's corner
    // for GetPivot. Throws std::out_of_range when the block reaches outside the picture and
    // std::invalid_argument when the piece image would be empty or the ratio is not positive.
    static std::shared_ptr<engine::Texture2D> ExtractFromImage(const engine::Texture2D& _image,
                                                               PuzzleElement& _puzzlElement, std::int32_t _x,
                                                               std::int32_t _y, std::int32_t _elementBaseSize,
                                                               engine::Vector2 _elementSizeRatio);

    // Top-left corner of the square in `_texture`'s normalised coordinates. For the texture this
    // element's last ExtractFromImage made, the corner it cut (exact at any ratio); otherwise
    // (rx * L / width, 1 - ry * T / height). The two agree whenever the ratio is a whole number.
    engine::Vector2 GetPivot(const engine::Texture2D& _texture, engine::Vector2 _elementSizeRatio) const;

private:
    // Writes one side's tab shape into `_mask`: the region is columns [_x, _width) and rows
    // [_y, _height) (END coordinates, not sizes), visited row by row from the lowest, each row
    // left to right, stepping `invertion` through `_fill` (from its end when -1). `_negative`
    // >= 0 copies the source alpha, < 0 multiplies the cell by (1 - alpha).
    void FillMask(int _x, int _y, int _width, int _height, int _rowWidth, std::vector<float>& _mask,
                  std::span<const engine::Color> _fill = {}, int invertion = 1, int _negative = 0);

    struct CutCorner {
        engine::Vector2 corner;  // in pixels from the block's lower-left corner
        int width = 0, height = 0;
    };
    std::optional<CutCorner> _lastCut;
};
