/*
 * Builds the alpha mask of one jigsaw piece and cuts the piece out of a picture with it. The
 * constructor fills a square, adds a margin for each tab and lets FillMask draw tabs and blanks;
 * CopyToByteMask then mirrors the touched cells into bytes. ApplyMask stretches the float mask
 * over a given block of colours, while ExtractFromImage finds the block itself on a grid shared by
 * all pieces and works from the bytes. It also leaves the square's corner in _lastCut, from which
 * GetPivot answers, so the cut comes before the pivot. Mask and texture rows run from the bottom,
 * piece rows from the top.
 */
#include "game/puzzle/generation/PuzzleElement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Along an edge, +1 is a tab that sticks out, -1 a blank cut into the square and 0 a straight
// side.
bool valid_code(std::int32_t code) { return code >= -1 && code <= 1; }

// Output pixel (x, y) takes mask cell (cols[x], rows[y]).
void apply_mapped(const std::vector<float>& mask, int mask_width, std::span<const engine::Color> source,
                  engine::Texture2D& result, std::span<const int> cols, std::span<const int> rows) {
    const int w = result.width();
    const int h = result.height();
    std::vector<engine::Color32>& out = result.pixels();
    for (int y = 0; y < h; ++y) {
        // The mask row is looked up once per output row. The caller guarantees one entry in cols
        // and rows per output column and row, each within the mask, and a source of w * h colours;
        // nothing is checked here.
        const float* mask_row = mask.data() + static_cast<std::size_t>(rows[static_cast<std::size_t>(y)]) *
                                                  static_cast<std::size_t>(mask_width);
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            engine::Color c = source[base + static_cast<std::size_t>(x)];
            c.a *= mask_row[cols[static_cast<std::size_t>(x)]];
            out[base + static_cast<std::size_t>(x)] = engine::to_color32(c);
        }
    }
    result.apply();
}

// alpha x mask for byte alpha and byte-fraction mask, rounded as the float path rounds it.
const std::array<std::uint8_t, 256 * 256>& alpha_table() {
    // Made on the first call, which comes with the first translucent pixel cut from an exact byte
    // mask, and then kept. The mask byte picks the block of 256 and the alpha the entry in it:
    // mask 2 with alpha 3 is entry 515.
    static const auto table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (int m = 0; m < 256; ++m)
            for (int a = 0; a < 256; ++a)
                t[static_cast<std::size_t>(m * 256 + a)] = engine::unit_to_byte(
                    engine::byte_to_unit(static_cast<std::uint8_t>(a)) * engine::byte_to_unit(static_cast<std::uint8_t>(m)));
        return t;
    }();
    return table;
}

// One row of a cut: the picture's colours with the mask's alpha. An opaque source pixel takes
// the mask byte as it is (1 x m rounds to m), so the first loop is a straight copy; the
// few rows holding translucent pixels are mended after.
void cut_row(const engine::Color32* src, const std::uint8_t* mask_row, int w, engine::Color32* dst,
             const float* exact_fallback, const int* cols) {
    // The AND over the row keeps its top byte at FF only if every pixel has alpha 255; a single
    // translucent one clears a bit and sends the row to the second loop. Taking alpha from the top
    // byte relies on it being the last byte of Color32 on a little-endian machine.
    std::uint32_t all_alpha = 0xFF000000u;
    auto* out = reinterpret_cast<std::uint32_t*>(dst);
    for (int x = 0; x < w; ++x) {
        std::uint32_t p;
        std::memcpy(&p, src + x, sizeof p);
        all_alpha &= p;
        out[x] = (p & 0x00FFFFFFu) | (std::uint32_t{mask_row[x]} << 24);
    }
    if ((all_alpha & 0xFF000000u) == 0xFF000000u) return;
    const auto& table = alpha_table();
    for (int x = 0; x < w; ++x) {
        // Alpha is read from src again because dst already holds the mask byte, so the two rows
        // must not overlap. mask_row is already stretched to the block's width, but exact_fallback
        // is a plain mask row and has to go through cols.
        const std::uint8_t a = src[x].a;
        if (a == 255) continue;
        dst[x].a = exact_fallback == nullptr
                       ? table[static_cast<std::size_t>(mask_row[x]) * 256 + a]
                       : engine::unit_to_byte(engine::byte_to_unit(a) * exact_fallback[cols[x]]);
    }
}

// Global mask cell of an image pixel, by the pixel's centre: the same for every piece.
std::int64_t cell_of(std::int64_t pixel, double ratio) {
    // ratio is picture pixels per mask cell. At ratio 2, pixels 0 and 1 have their centres at 0.25
    // and 0.75 and fall in cell 0, and pixel 2 at 1.25 falls in cell 1. floor, unlike a cast, also
    // keeps negative pixels in the right cell.
    return static_cast<std::int64_t>(std::floor((static_cast<double>(pixel) + 0.5) / ratio));
}

// The first pixel whose cell is `cell` or later.
std::int64_t first_pixel_of(std::int64_t cell, double ratio) {
    // The formula inverts cell_of: at ratio 2, cell 3 gives ceil(5.5) = 6. Rounding in the product
    // can put it one pixel off, so the loops step until cell_of itself agrees. A block's end and
    // the next block's start then come from the same call, with no gap or overlap between them.
    auto p = static_cast<std::int64_t>(std::ceil(static_cast<double>(cell) * ratio - 0.5));
    while (cell_of(p - 1, ratio) >= cell) --p;
    while (cell_of(p, ratio) < cell) ++p;
    return p;
}

}  // namespace

PuzzleElement::PuzzleElement(std::int32_t _top, std::int32_t _left, std::int32_t _bottom, std::int32_t _right,
                             std::int32_t _baseSize, const engine::Texture2D& _subElement,
                             std::span<const engine::Color> _topPixels, std::span<const engine::Color> _leftPixels,
                             bool _flatElements)
    : top(_top), left(_left), bottom(_bottom), right(_right) {
    if (!valid_code(_top) || !valid_code(_left) || !valid_code(_bottom) || !valid_code(_right)) {
        throw std::invalid_argument("PuzzleElement: edge codes must be -1, 0 or +1 (got top " + std::to_string(_top) +
                                    ", left " + std::to_string(_left) + ", bottom " + std::to_string(_bottom) +
                                    ", right " + std::to_string(_right) + ")");
    }
    if (_baseSize < 1) {
        throw std::invalid_argument("PuzzleElement: base size " + std::to_string(_baseSize) + " is below 1");
    }
    const int B = _baseSize;
    const int SW = _subElement.width();
    const int SH = _subElement.height();
    // A piece with four straight sides never reads the tab shape, so its texture and pixel spans
    // go unchecked. Flat elements need the shape's size for the margins but not its pixels.
    const bool shaped = _top != 0 || _left != 0 || _bottom != 0 || _right != 0;
    if (shaped) {
        // A tab longer or wider than the square would put its blank outside the mask.
        if (SW < 1 || SH < 1 || SW > B || SH > B) {
            throw std::invalid_argument("PuzzleElement: a " + std::to_string(SW) + " x " + std::to_string(SH) +
                                        " tab shape does not fit a square of " + std::to_string(B));
        }
        const auto n = static_cast<std::size_t>(SW) * static_cast<std::size_t>(SH);
        if (!_flatElements && (_topPixels.size() != n || _leftPixels.size() != n)) {
            throw std::invalid_argument("PuzzleElement: tab pixels must hold " + std::to_string(n) +
                                        " colours (top " + std::to_string(_topPixels.size()) + ", left " +
                                        std::to_string(_leftPixels.size()) + ")");
        }
    }

    // Every margin is SH, the tab's length, on all four sides.
    maskWidth = B;
    // A tab adds a margin on its side, a blank does not, since it is cut from the square. With B
    // 100, a 40 x 20 shape, a top tab and a right blank, the mask is 100 wide and 120 high.
    maskHeight = B;
    int L = 0, T = 0, R = 0, D = 0;
    if (_top == 1) { maskHeight += SH; T = SH; }
    if (_bottom == 1) { maskHeight += SH; D = SH; }
    if (_left == 1) { maskWidth += SH; L = SH; }
    if (_right == 1) { maskWidth += SH; R = SH; }
    // The Rect serves as four margins, not as a position and size: left, top, right, bottom.
    // ExtractFromImage and GetPivot read x as the left margin and y as the top one.
    pixelOffset = engine::Rect{static_cast<float>(L), static_cast<float>(T), static_cast<float>(R),
                               static_cast<float>(D)};

    const auto cells = static_cast<std::size_t>(maskWidth) * static_cast<std::size_t>(maskHeight);
    mask.assign(cells, 0.0f);
    byteMask.assign(cells, 0);
    // Row 0 is the bottom row, so the square starts above the bottom margin D. The margins stay 0
    // until a tab is drawn into them.
    for (int row = D; row < D + B; ++row) {
        std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(row) * maskWidth + L, B, 1.0f);
        std::fill_n(byteMask.begin() + static_cast<std::ptrdiff_t>(row) * maskWidth + L, B, std::uint8_t{255});
    }
    // Flat elements keep the margins of their tabs, fully transparent, and their blanks are not
    // cut.
    if (_flatElements) return;

    // Both starts use SW because the left and right shapes lie on their side: SW runs along the
    // edge and SH is the depth. In the example of 100 with a 40 x 20 shape both are 30, plus the
    // margin. An odd remainder leaves the extra cell on the right or at the top.
    const int c0 = L + (B - SW) / 2;
    const int r0 = D + (B - SW) / 2;
    // Walking the source backwards turns the shape by 180 degrees; a blank is cut with the
    // orientation of the neighbour's tab that fills it. Only the cells a side touched need
    // their bytes made again: every other cell is 0 or 1.
    if (_top != 0) {
        // Tabs are drawn in the margins and blanks inside the square, so a tab never overwrites a
        // blank. Top and left walk the pixels forwards for a tab and backwards for a blank; bottom
        // and right do the reverse. A bottom tab is therefore turned just like the top blank below
        // it.
        FillMask(c0, maskHeight - SH, c0 + SW, maskHeight, maskWidth, mask, _topPixels, _top, _top);
        CopyToByteMask(c0, maskHeight - SH, c0 + SW, maskHeight);
    }
    if (_bottom != 0) {
        FillMask(c0, 0, c0 + SW, SH, maskWidth, mask, _topPixels, -_bottom, _bottom);
        CopyToByteMask(c0, 0, c0 + SW, SH);
    }
    if (_left != 0) {
        FillMask(0, r0, SH, r0 + SW, maskWidth, mask, _leftPixels, _left, _left);
        CopyToByteMask(0, r0, SH, r0 + SW);
    }
    if (_right != 0) {
        FillMask(maskWidth - SH, r0, maskWidth, r0 + SW, maskWidth, mask, _leftPixels, -_right, _right);
        CopyToByteMask(maskWidth - SH, r0, maskWidth, r0 + SW);
    }
}

void PuzzleElement::CopyToByteMask(int _x, int _y, int _width, int _height) {
    // _width and _height are the end column and end row, exclusive, as in FillMask, not a size.
    // The region must have been filled first.
    for (int row = _y; row < _height; ++row) {
        const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(maskWidth);
        for (std::size_t i = base + static_cast<std::size_t>(_x); i < base + static_cast<std::size_t>(_width); ++i) {
            const float v = mask[i];
            const std::uint8_t b = engine::unit_to_byte(v);
            byteMask[i] = b;
            // A byte stands for a cell exactly if it converts back to the same float, either
            // directly, as for a tab, or as 1 - alpha, as for a blank, where the subtraction may
            // differ in the last bit. One cell that fits neither form turns the flag off for good,
            // and ExtractFromImage then falls back to the float mask for translucent pixels.
            byteMaskExact = byteMaskExact && (v == engine::byte_to_unit(b) ||
                                              v == 1.0f - engine::byte_to_unit(static_cast<std::uint8_t>(255 - b)));
        }
    }
}

void PuzzleElement::FillMask(int _x, int _y, int _width, int _height, int _rowWidth, std::vector<float>& _mask,
                             std::span<const engine::Color> _fill, int invertion, int _negative) {
    // _width and _height are exclusive ends, so a region from 30 to 70 is 40 wide. The fill must
    // hold exactly one colour per cell, because the walk below reads it without further checks.
    const std::int64_t cells = std::int64_t{_width - _x} * (_height - _y);
    if (_x < 0 || _y < 0 || _width > _rowWidth || cells < 0 ||
        std::int64_t{_height} * _rowWidth > static_cast<std::int64_t>(_mask.size()) ||
        static_cast<std::int64_t>(_fill.size()) != cells || (invertion != 1 && invertion != -1)) {
        throw std::logic_error("PuzzleElement::FillMask: region does not match the mask or the tab pixels");
    }
    // Counting down from the last pixel reverses rows and columns together, which is a half turn:
    // in a 3 x 2 fill the first cell takes pixel 5.
    std::int64_t index = invertion > 0 ? 0 : static_cast<std::int64_t>(_fill.size()) - 1;
    for (int row = _y; row < _height; ++row) {
        for (int col = _x; col < _width; ++col) {
            float& cell = _mask[static_cast<std::size_t>(row) * static_cast<std::size_t>(_rowWidth) +
                                static_cast<std::size_t>(col)];
            const float alpha = _fill[static_cast<std::size_t>(index)].a;
            // A tab sets the cell, a blank takes its alpha away: where a tab has 0.25, the blank
            // leaves 0.75 of a full cell. Multiplying lets two blanks that meet in a corner both
            // count, in either order.
            if (_negative >= 0) {
                cell = alpha;
            } else {
                cell *= 1.0f - alpha;
            }
            index += invertion;
        }
    }
}

void PuzzleElement::ApplyMask(std::span<const engine::Color> _sourcePixels, engine::Texture2D& _result) const {
    const int w = _result.width();
    const int h = _result.height();
    if (_sourcePixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        throw std::invalid_argument("PuzzleElement::ApplyMask: " + std::to_string(_sourcePixels.size()) +
                                    " source pixels for a " + std::to_string(w) + " x " + std::to_string(h) +
                                    " result");
    }
    // Each output pixel takes the cell at its lower edge, not at its centre as in
    // ExtractFromImage. A mask 120 wide on 60 pixels gives column 59 the cell 118; as x stays
    // below w, the result stays below maskWidth. The 64-bit product cannot overflow.
    std::vector<int> cols(static_cast<std::size_t>(w));
    std::vector<int> rows(static_cast<std::size_t>(h));
    for (int x = 0; x < w; ++x) cols[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t{maskWidth} * x / w);
    for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = static_cast<int>(std::int64_t{maskHeight} * y / h);
    apply_mapped(mask, maskWidth, _sourcePixels, _result, cols, rows);
}

std::shared_ptr<engine::Texture2D> PuzzleElement::ExtractFromImage(const engine::Texture2D& _image,
                                                                   PuzzleElement& _puzzlElement, std::int32_t _x,
                                                                   std::int32_t _y, std::int32_t _elementBaseSize,
                                                                   engine::Vector2 _elementSizeRatio) {
    const double rx = _elementSizeRatio.x;
    const double ry = _elementSizeRatio.y;
    // Written as !(r > 0) so that NaN is refused too.
    if (!(rx > 0.0) || !(ry > 0.0) || !std::isfinite(rx) || !std::isfinite(ry) || _elementBaseSize < 1) {
        throw std::invalid_argument("ExtractFromImage: ratio (" + std::to_string(rx) + ", " + std::to_string(ry) +
                                    ") and base size " + std::to_string(_elementBaseSize) + " must be positive");
    }
    const PuzzleElement& e = _puzzlElement;
    const std::int64_t B = _elementBaseSize;
    const auto L = static_cast<std::int64_t>(e.pixelOffset.x);
    const auto T = static_cast<std::int64_t>(e.pixelOffset.y);
    const std::int64_t H = _image.height();

    // The block in global mask cells: columns from the left, rows from the TOP of the picture.
    const std::int64_t gx0 = B * _x - L;
    const std::int64_t gx1 = gx0 + e.maskWidth;
    const std::int64_t gy0 = B * _y - T;
    const std::int64_t gy1 = gy0 + e.maskHeight;

    // Start and end are both rounded through first_pixel_of and the width is their difference, so
    // equal pieces may differ by a pixel at a fractional ratio. With B 100, _x 2, a left tab of 20
    // and ratio 2, cells 180 to 300 become pixels 360 to 600.
    const std::int64_t px = first_pixel_of(gx0, rx);
    const std::int64_t w = first_pixel_of(gx1, rx) - px;
    const std::int64_t top_row = first_pixel_of(gy0, ry);     // counted from the top
    const std::int64_t below_row = first_pixel_of(gy1, ry);   // first row below the block, from the top
    const std::int64_t h = below_row - top_row;
    if (w < 1 || h < 1) {
        throw std::invalid_argument("ExtractFromImage: piece (" + std::to_string(_x) + ", " + std::to_string(_y) +
                                    ") would be an empty image at ratio (" + std::to_string(rx) + ", " +
                                    std::to_string(ry) + ")");
    }
    // Piece rows count from the top but pixel rows from the bottom: in a picture 600 high, a block
    // ending before row 400 from the top starts at row 200 from the bottom.
    const std::int64_t py = H - below_row;  // lower-left row, counted from the bottom
    if (px < 0 || py < 0 || px + w > _image.width() || py + h > H) {
        throw std::out_of_range("ExtractFromImage: piece block lies outside the picture");
    }

    const int mw = e.maskWidth;
    const int mh = e.maskHeight;
    const int wi = static_cast<int>(w);
    const int hi = static_cast<int>(h);
    std::vector<int> cols(static_cast<std::size_t>(w));
    for (std::int64_t x = 0; x < w; ++x) {
        cols[static_cast<std::size_t>(x)] = static_cast<int>(std::clamp<std::int64_t>(cell_of(px + x, rx) - gx0, 0, mw - 1));
    }

    // One pass: each result row is written once, from the picture row and the mask row
    // stretched to the block's width (made once per mask row, not per pixel).
    auto result = std::make_shared<engine::Texture2D>(wi, hi);
    result->set_wrap_mode(engine::WrapMode::Clamp);
    std::vector<std::uint8_t> stretched(static_cast<std::size_t>(w));
    int stretched_row = -1;
    const engine::Color32* picture = _image.pixels().data();
    engine::Color32* out = result->pixels().data();
    const auto image_w = static_cast<std::size_t>(_image.width());
    for (int r = 0; r < hi; ++r) {
        // Result row 0 is the block's lowest, so its distance from the top is taken first and then
        // flipped into a mask row: in a mask 120 high, 119 from the top is row 0.
        const std::int64_t from_top = cell_of(below_row - 1 - r, ry) - gy0;
        const int row = static_cast<int>(std::clamp<std::int64_t>(mh - 1 - from_top, 0, mh - 1));
        const std::size_t mask_base = static_cast<std::size_t>(row) * static_cast<std::size_t>(mw);
        // At ratio 4, about four result rows in a run share a mask row and reuse the stretched
        // copy.
        if (row != stretched_row) {
            const std::uint8_t* m = e.byteMask.data() + mask_base;
            for (int x = 0; x < wi; ++x) stretched[static_cast<std::size_t>(x)] = m[cols[static_cast<std::size_t>(x)]];
            stretched_row = row;
        }
        cut_row(picture + static_cast<std::size_t>(py + r) * image_w + static_cast<std::size_t>(px), stretched.data(), wi,
                out + static_cast<std::size_t>(r) * static_cast<std::size_t>(wi),
                e.byteMaskExact ? nullptr : e.mask.data() + mask_base, cols.data());
    }
    result->apply();

    // The square's top-left corner, where the piece's sprite is placed: column rx * B * x and,
    // from the bottom, row H - ry * B * y of the picture.
    const auto corner_x = static_cast<float>(rx * static_cast<double>(B * _x) - static_cast<double>(px));
    const auto corner_y = static_cast<float>(static_cast<double>(H) - ry * static_cast<double>(B * _y) -
                                             static_cast<double>(py));
    // Stored in the element itself, which is why it is passed as non-const; the next cut replaces
    // it.
    _puzzlElement._lastCut = CutCorner{{corner_x, corner_y}, static_cast<int>(w), static_cast<int>(h)};
    return result;
}

engine::Vector2 PuzzleElement::GetPivot(const engine::Texture2D& _texture, engine::Vector2 _elementSizeRatio) const {
    const float w = static_cast<float>(_texture.width());
    const float h = static_cast<float>(_texture.height());
    // An empty texture would mean a division by zero below.
    if (w <= 0 || h <= 0) return {};
    // The stored corner is used if the texture has the size of the last cut; the match goes by
    // size alone.
    if (_lastCut && _lastCut->width == _texture.width() && _lastCut->height == _texture.height()) {
        return {_lastCut->corner.x / w, _lastCut->corner.y / h};
    }
    // Otherwise the pivot comes from the margins, without the cut's pixel rounding: a top tab of
    // 20 cells at ratio 2 in a texture 240 high gives 1 - 40 / 240, about 0.83.
    return {_elementSizeRatio.x * (pixelOffset.x / w), 1.0f - _elementSizeRatio.y * (pixelOffset.y / h)};
}
