/*
 * Converts between PNG data and RGBA textures, in memory or on disk, through libpng's simplified
 * interface. The file functions wrap the memory ones and put the path in front of their errors.
 * Decoding checks signature, byte size and header dimensions before it allocates any pixels. Both
 * directions pass a negative row stride, because PNG stores the top row first and the texture the
 * bottom row. Failures come back as text in the result's error field.
 */
#include "engine/image/png.hpp"

#include <png.h>

#include <climits>
#include <cstring>
#include <system_error>

#include "engine/core/files.hpp"

namespace engine {

static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes: libpng reads into it directly");

namespace {

// The simplified libpng interface keeps its setjmp inside the library, so no longjmp ever
// crosses our frames; every failure comes back in image.message.
std::string png_message(const png_image& image) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string("unknown libpng error");
}

}  // namespace

PngDecodeResult decode_png(std::span<const std::uint8_t> bytes, const PngLimits& limits) {
    PngDecodeResult result;
    // The length test comes first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        result.error = "not a PNG file (bad signature)";
        return result;
    }
    if (bytes.size() > limits.max_file_bytes) {
        result.error = "PNG data of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
                       std::to_string(limits.max_file_bytes);
        return result;
    }

    png_image image;
    // libpng expects a zeroed struct with its version set before the first call; the zeroed fields
    // also make png_image_free harmless when nothing was allocated.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        result.error = "PNG header unreadable: " + png_message(image);
        png_image_free(&image);
        return result;
    }

    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    const std::uint64_t pixels = std::uint64_t{image.width} * std::uint64_t{image.height};
    // The second width test keeps a row's byte count within the signed 32-bit stride, so the
    // widest row is 536870911 pixels.
    if (image.width == 0 || image.height == 0 || pixels > limits.max_pixels ||
        std::uint64_t{image.width} * 4u > static_cast<std::uint64_t>(INT32_MAX)) {
        result.error = "PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                       " pixels is over the limit of " + std::to_string(limits.max_pixels) + " pixels";
        png_image_free(&image);
        return result;
    }

    // Has libpng convert whatever the file holds, such as palette, grey or 16-bit samples, to four
    // 8-bit channels, which match Color32 byte for byte.
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height));
    auto* buffer = reinterpret_cast<unsigned char*>(texture->pixels().data());
    // A negative stride stores the bottom row first: exactly the texture's order.
    const auto stride = -static_cast<png_int_32>(image.width * 4u);
    // For a 3 x 2 picture the stride is -12: the file's top row lands at byte 12 and its bottom
    // row at byte 0. The buffer pointer stays at the start of the memory, as libpng works out the
    // first row's place itself.
    if (!png_image_finish_read(&image, nullptr, buffer, stride, nullptr)) {
        result.error = "PNG data unreadable: " + png_message(image);
        png_image_free(&image);
        return result;
    }
    texture->apply();
    result.texture = std::move(texture);
    return result;
}

PngDecodeResult load_png(const std::filesystem::path& path, const PngLimits& limits) {
    PngDecodeResult result;
    // The byte limit is given to the read as well, ahead of the same test in decode_png.
    FileReadResult read = read_regular_file(path, limits.max_file_bytes);
    if (!read.ok()) {
        result.error = "cannot read " + path.string() + ": " + read.error;
        return result;
    }
    const std::vector<std::uint8_t> bytes = std::move(read.bytes);
    result = decode_png(bytes, limits);
    if (result.ok()) {
        result.texture->set_name(path.stem().string());
    } else {
        result.error = path.string() + ": " + result.error;
    }
    return result;
}

PngEncodeResult encode_png(const Texture2D& texture) {
    PngEncodeResult result;
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0) {
        result.error = "cannot encode an empty texture";
        return result;
    }
    // Checked before the int product w * 4 below, which could otherwise overflow.
    if (static_cast<std::uint64_t>(w) * 4u > static_cast<std::uint64_t>(INT32_MAX) ||
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > kMaxTexturePixels) {
        result.error = "cannot encode a texture of " + std::to_string(w) + " x " + std::to_string(h) +
                       " pixels: over the limit of " + std::to_string(kMaxTexturePixels);
        return result;
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    const auto stride = -static_cast<png_int_32>(w * 4);
    const void* pixels = texture.pixels().data();

    // An upper bound for the encoded size, computed from the dimensions and format, so one write
    // suffices without a sizing pass. The write then replaces size with the bytes actually used.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    result.bytes.resize(static_cast<std::size_t>(size));
    if (!png_image_write_to_memory(&image, result.bytes.data(), &size, 0, pixels, stride, nullptr)) {
        result.error = "PNG encoding failed: " + png_message(image);
        result.bytes.clear();
        png_image_free(&image);
        return result;
    }
    // Cuts off the unused tail; leaving it would add stray bytes after the PNG's end.
    result.bytes.resize(static_cast<std::size_t>(size));
    return result;
}

PngWriteResult save_png(const Texture2D& texture, const std::filesystem::path& path) {
    PngWriteResult result;
    PngEncodeResult encoded = encode_png(texture);
    // An encoding failure returns here, before the target path is touched.
    if (!encoded) {
        result.error = path.string() + ": " + encoded.error;
        return result;
    }
    const FileWriteResult written = write_file_atomically(
        path, std::string_view(reinterpret_cast<const char*>(encoded.bytes.data()), encoded.bytes.size()));
    if (!written) result.error = written.error;
    return result;
}

}  // namespace engine
