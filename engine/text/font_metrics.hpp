#pragma once
// What text layout needs to know about a font. Sizes are in pixels (the em size); every
// answer is in pixels too. Metrics are asked per code point so an implementation may fall
// back to another face for characters its main face lacks.
namespace engine {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool operator==(const FontStyle&) const = default;
};

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Horizontal pen advance of one code point.
    virtual float advance(char32_t cp, float size, FontStyle style) const = 0;
    // Distance from one line's top to the next one's for a line of this code point.
    virtual float line_height(char32_t cp, float size, FontStyle style) const = 0;
    // Distance from a line's top down to its baseline.
    virtual float ascent(char32_t cp, float size, FontStyle style) const {
        return 0.8f * line_height(cp, size, style);
    }
    // Pen adjustment between two neighbours; most fonts need none.
    virtual float kerning(char32_t /*left*/, char32_t /*right*/, float /*size*/, FontStyle /*style*/) const {
        return 0.0f;
    }
};

// Every code point has the same advance and line height (both proportional to the size),
// so layouts, hit tests and preferred sizes can be worked out by hand in tests and in
// headless runs that have no font.
class FixedAdvanceMetrics final : public FontMetrics {
public:
    explicit FixedAdvanceMetrics(float advance_per_em = 0.5f, float line_height_per_em = 1.0f,
                                 float ascent_per_em = 0.8f)
        : advance_(advance_per_em), line_height_(line_height_per_em), ascent_(ascent_per_em) {}

    float advance(char32_t, float size, FontStyle) const override { return advance_ * size; }
    float line_height(char32_t, float size, FontStyle) const override { return line_height_ * size; }
    float ascent(char32_t, float size, FontStyle) const override { return ascent_ * size; }

private:
    float advance_, line_height_, ascent_;
};

}  // namespace engine
