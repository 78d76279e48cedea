#pragma once
// Writing a frame to a PNG file (libpng's simple writer; the engine's own encoder can
// replace it once there is one).
#include <string>

#include "engine/image/texture.hpp"

namespace engine {

// Writes the picture (row 0 at the bottom, as every Texture2D) as an 8-bit RGBA PNG.
// Returns false with a message in `error` when the file cannot be written; a partly
// written file is removed.
bool write_png_file(const Texture2D& picture, const std::string& path, std::string& error);

}  // namespace engine
