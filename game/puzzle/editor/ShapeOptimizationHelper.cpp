/*
 * Thins a line of points by repeatedly looking for the point farthest from a straight chord and
 * splitting the line there. The recursion only collects indices; the public entry sorts them and
 * copies the points, so the input is never changed.
 */
#include "game/puzzle/editor/ShapeOptimizationHelper.hpp"

#include <algorithm>
#include <cmath>

namespace Collider2DOptimization {

std::vector<engine::Vector2> ShapeOptimizationHelper::DouglasPeuckerReduction(
    const std::vector<engine::Vector2>& Points, double Tolerance) {
    if (Points.size() < 3) return Points;
    const auto n = static_cast<std::int32_t>(Points.size());
    std::vector<std::int32_t> keep{0, n - 1};
    std::int32_t last = n - 1;
    while (last > 0 && Points[0] == Points[static_cast<std::size_t>(last)]) --last;
    // Every point equal to the first: nothing between the ends can matter.
    if (last > 0) DouglasPeuckerReductionRecursive(Points, 0, last, Tolerance, keep);
    // The recursion adds a split point before the points of its left half, so the indices arrive
    // out of path order.
    std::sort(keep.begin(), keep.end());
    std::vector<engine::Vector2> result;
    result.reserve(keep.size());
    for (const std::int32_t i : keep) result.push_back(Points[static_cast<std::size_t>(i)]);
    return result;
}

// Take (0,0), (1,0.5), (2,1), (3,0) with tolerance 0.1: index 2 lies 1 away from the chord and is
// added. Index 1 then lies on the chord from 0 to 2 and is left out, so the result is points 0, 2
// and 3.
void ShapeOptimizationHelper::DouglasPeuckerReductionRecursive(const std::vector<engine::Vector2>& points,
                                                               std::int32_t firstPoint, std::int32_t lastPoint,
                                                               double tolerance,
                                                               std::vector<std::int32_t>& pointIndexsToKeep) {
    if (lastPoint <= firstPoint) return;
    double maxDistance = 0;
    std::int32_t indexFarthest = 0;
    const engine::Vector2 a = points[static_cast<std::size_t>(firstPoint)];
    const engine::Vector2 b = points[static_cast<std::size_t>(lastPoint)];
    for (std::int32_t index = firstPoint; index < lastPoint; ++index) {
        const double d = PerpendicularDistance(a, b, points[static_cast<std::size_t>(index)]);
        // The strict comparison lets the first of several equally far points win.
        if (d > maxDistance) {
            maxDistance = d;
            indexFarthest = index;
        }
    }
    // A point exactly at the tolerance does not split the range.
    if (maxDistance > tolerance && indexFarthest != 0) {
        pointIndexsToKeep.push_back(indexFarthest);
        DouglasPeuckerReductionRecursive(points, firstPoint, indexFarthest, tolerance, pointIndexsToKeep);
        DouglasPeuckerReductionRecursive(points, indexFarthest, lastPoint, tolerance, pointIndexsToKeep);
    }
}

double ShapeOptimizationHelper::PerpendicularDistance(engine::Vector2 Point1, engine::Vector2 Point2,
                                                      engine::Vector2 Point) {
    // Area of the triangle formed by the three points; its height over the side from Point1 to
    // Point2 is the distance wanted.
    const float area = std::fabs(0.5f * (Point1.x * Point2.y + Point2.x * Point.y + Point.x * Point1.y -
                                         Point2.x * Point1.y - Point.x * Point2.y - Point1.x * Point.y));
    const double dx = static_cast<double>(Point1.x) - static_cast<double>(Point2.x);
    const double dy = static_cast<double>(Point1.y) - static_cast<double>(Point2.y);
    const double bottom = std::sqrt(dx * dx + dy * dy);
    if (bottom == 0.0) {
        // No line to measure from (a loop back to the same point): use the plain distance.
        const double px = static_cast<double>(Point.x) - static_cast<double>(Point1.x);
        const double py = static_cast<double>(Point.y) - static_cast<double>(Point1.y);
        return std::sqrt(px * px + py * py);
    }
    // Height is twice the area over the base: (0,0), (4,0) and (1,3) give an area of 6, and 6 / 4
    // * 2 = 3. The line has no ends here, so (10,0) is at distance 0 from the same base.
    return static_cast<double>(area) / bottom * 2.0;
}

}  // namespace Collider2DOptimization
