#pragma once
// PNG files to and from textures. Textures keep row 0 at the bottom; PNG stores the top row
// first, so every read and write flips. Failures come back as a message, never a crash: files
// come from downloads and the data folder, so a truncated or hostile one is an ordinary case.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/image/texture.hpp"

namespace engine {

struct PngLimits {
    // Width x height above this is refused after the header is read, before pixels are allocated.
    std::uint64_t max_pixels = kMaxTexturePixels;
    // A file larger than this is not read at all.
    std::uint64_t max_file_bytes = 256ull * 1024ull * 1024ull;
};

struct PngDecodeResult {
    std::shared_ptr<Texture2D> texture;  // null on failure
    std::string error;                   // empty on success
    bool ok() const { return texture != nullptr; }
    explicit operator bool() const { return ok(); }
};

struct PngEncodeResult {
    std::vector<std::uint8_t> bytes;  // empty on failure
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

struct PngWriteResult {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Any colour type, bit depth or interlace that libpng reads becomes 8-bit RGBA.
PngDecodeResult decode_png(std::span<const std::uint8_t> bytes, const PngLimits& limits = {});
// The texture's name becomes the file's stem ("forest" for ".../forest.png").
PngDecodeResult load_png(const std::filesystem::path& path, const PngLimits& limits = {});

PngEncodeResult encode_png(const Texture2D& texture);
// Written to a temporary file beside `path` and renamed over it, so a failed write never
// leaves a half file under the real name.
PngWriteResult save_png(const Texture2D& texture, const std::filesystem::path& path);

}  // namespace engine
