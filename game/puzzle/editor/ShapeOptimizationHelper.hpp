#pragma once
// Douglas-Peucker thinning of collider outlines, used only while scenes are authored.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace Collider2DOptimization {

class ShapeOptimizationHelper {
public:
    ShapeOptimizationHelper() = delete;

    // Fewer than 3 points come back as they are. A closed line (last point equal to the
    // first) keeps its repeated end point.
    static std::vector<engine::Vector2> DouglasPeuckerReduction(const std::vector<engine::Vector2>& Points,
                                                                double Tolerance);
    // Distance of `Point` from the line through `Point1` and `Point2`; its distance from
    // `Point1` when the two coincide.
    static double PerpendicularDistance(engine::Vector2 Point1, engine::Vector2 Point2, engine::Vector2 Point);

private:
    static void DouglasPeuckerReductionRecursive(const std::vector<engine::Vector2>& points, std::int32_t firstPoint,
                                                 std::int32_t lastPoint, double tolerance,
                                                 std::vector<std::int32_t>& pointIndexsToKeep);
};

}  // namespace Collider2DOptimization
