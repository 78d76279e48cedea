/*
 * Hands the picture's pixels straight to libpng's simplified writer, without copying or flipping
 * them first, and turns a failure into a message.
 */
#include "engine/backend/sdl/screenshot.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine {

bool write_png_file(const Texture2D& picture, const std::string& path, std::string& error) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");
    png_image image;
    // The simplified API needs a struct whose opaque pointer is null and whose version is set
    // before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGBA;
    // A negative stride tells libpng the bottom row comes first, as in a texture.
    const auto stride = -static_cast<png_int_32>(picture.width() * 4);
    // The stride counts bytes here, four per pixel, so a picture 100 wide passes -400.
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.pixels().data(), stride, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
