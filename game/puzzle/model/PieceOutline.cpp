/*
 * Finds the opaque edge in pixels, then moves it to the pivot and scales it.
 */
#include "game/puzzle/model/PieceOutline.hpp"

#include "engine/image/outline.hpp"

engine::shape2d::Path PieceOutline(const engine::Texture2D& texture, engine::Vector2 pivot, float pixelsPerUnit,
                                   float tolerancePixels) {
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    engine::shape2d::Path path;
    // With width 100, pivot 0.5 and 100 pixels per unit, x = 75 becomes 0.25.
    for (const engine::Vector2 p : engine::simplify_outline(engine::trace_outline(texture), tolerancePixels))
        path.push_back({(p.x - pivot.x * w) / pixelsPerUnit, (p.y - pivot.y * h) / pixelsPerUnit});
    return path;
}
