#pragma once
// The 20 paintings of the stages, drawn by code. Stage index i shows painting i % 20 + 1.
#include <array>
#include <memory>
#include <string_view>

#include "engine/image/texture.hpp"

namespace content::art {

inline constexpr int kPaintingCount = 20;

// Short English titles, entry p - 1 for painting p.
extern const std::array<std::string_view, kPaintingCount> kPaintingTitles;

// The title of painting `paint_id` (1..20); empty for any other id.
std::string_view painting_title(int paint_id);

// Draws painting `paint_id` (1..20) at width x height pixels, fully opaque. The composition is
// laid out on a square and scaled to cover the requested size (a non-square size crops the
// longer side evenly). The same id and size always give the same pixels.
// Throws std::out_of_range for an unknown id and std::invalid_argument for a size that is not
// positive or above 32767.
std::shared_ptr<engine::Texture2D> make_painting(int paint_id, int width, int height);

}  // namespace content::art
