/*
 * Computes plot rectangles and points from edges, taking the corners in either order.
 */
#include "ZoomGeometry.h"

#include <algorithm>
#include <cmath>

namespace orvane {

Rect rectBetweenPoints(const Point& p, const Point& q) {
    return Rect(std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(p.x - q.x), std::fabs(p.y - q.y));
}

Rect rectPartWay(const Rect& from, const Rect& to, double p) {
    if (p >= 1.0)
        return to;
    // Edges are interpolated, and the size follows from them: a quarter of the way from 0..10 to
    // 4..6 gives 1..9, width 8.
    const double x = (1.0 - p) * from.minX() + p * to.minX();
    const double y = (1.0 - p) * from.minY() + p * to.minY();
    const double right = (1.0 - p) * from.maxX() + p * to.maxX();
    const double top = (1.0 - p) * from.maxY() + p * to.maxY();
    return Rect(x, y, right - x, top - y);
}

Point clampedIntoRect(const Point& p, const Rect& r) {
    // std::clamp needs its low bound first, hence the min and max of the edges.
    return Point{std::clamp(p.x, std::min(r.minX(), r.maxX()), std::max(r.minX(), r.maxX())),
                 std::clamp(p.y, std::min(r.minY(), r.maxY()), std::max(r.minY(), r.maxY()))};
}

} // namespace orvane
