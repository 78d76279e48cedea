#pragma once
// The outline a piece is picked by: the opaque edge of its picture, traced and thinned, about
// the sprite's pivot in world units, for generated and stage puzzles alike.
#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/physics2d/shape2d.hpp"

// `pivot` as the sprite's (0..1 of the picture, y up); `tolerancePixels` is the largest
// distance, in picture pixels, of the outline from the traced edge.
engine::shape2d::Path PieceOutline(const engine::Texture2D& texture, engine::Vector2 pivot, float pixelsPerUnit,
                                   float tolerancePixels);
