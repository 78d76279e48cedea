#pragma once
// Piece outlines for the colliders: the edge of a picture's opaque part, traced and thinned.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"

namespace engine {

// The outer edge of the part of `texture` whose alpha is at least one half, in texture pixels
// (x from the left edge, y from the bottom edge; a pixel's centre is at +0.5), anticlockwise.
// Traced along the alpha's half level between pixel centres, so two pieces whose alphas add up
// to one meet on the same line. Only the edge is walked, not the whole picture. Empty when no
// pixel is opaque. A shape of several islands yields the one met first, row by row from the
// middle.
std::vector<Vector2> trace_outline(const Texture2D& texture);

// The closed outline with as few points as keep every dropped point within `tolerance` of the
// kept outline (Douglas-Peucker, split at the two points farthest apart). Order is kept.
std::vector<Vector2> simplify_outline(const std::vector<Vector2>& outline, float tolerance);

}  // namespace engine
