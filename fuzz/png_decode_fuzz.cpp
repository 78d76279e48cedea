// PNG bytes from anywhere (downloads, the data folder): decoding gives a picture within the
// pixel cap or a message, and a decoded picture survives an encode and a second decode.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/image/png.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small caps let the fuzzer reach the refusals; the big one the ordinary path.
    static constexpr std::uint64_t kCaps[] = {1, 64, 4096, 1u << 20};
    engine::PngLimits limits;
    limits.max_pixels = kCaps[size % 4];
    const std::span<const std::uint8_t> bytes(data, size);
    const engine::PngDecodeResult decoded = engine::decode_png(bytes, limits);
    if (!decoded) {
        FUZZ_CHECK(!decoded.error.empty(), "a refusal says why");
        return 0;
    }
    const engine::Texture2D& t = *decoded.texture;
    FUZZ_CHECK(t.width() > 0 && t.height() > 0, "a picture has pixels");
    FUZZ_CHECK(static_cast<std::uint64_t>(t.width()) * static_cast<std::uint64_t>(t.height()) <= limits.max_pixels,
               "the pixel cap holds");

    const engine::PngEncodeResult encoded = engine::encode_png(t);
    FUZZ_CHECK(encoded.ok(), "a decoded picture encodes");
    const engine::PngDecodeResult again = engine::decode_png(encoded.bytes, limits);
    FUZZ_CHECK(again.ok(), "what was encoded decodes");
    FUZZ_CHECK(again.texture->width() == t.width() && again.texture->height() == t.height(), "same size");
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const engine::Color32 a = t.get_pixel32(x, y), b = again.texture->get_pixel32(x, y);
            FUZZ_CHECK(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a, "same pixels");
        }
    return 0;
}
