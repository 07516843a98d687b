/*
 * Combines and tests rectangles held as an origin and a size, working on their edges and turning
 * the result back into a size. Union, overlap and containment settle emptiness first, so their
 * edge arithmetic sees positive sizes.
 */
#include "Geometry.h"

#include <algorithm>

namespace orvane {

Rect unionRect(const Rect& a, const Rect& b) {
    if (a.isEmpty())
        return b.isEmpty() ? Rect() : b;
    if (b.isEmpty())
        return a;
    const double x0 = std::min(a.minX(), b.minX());
    const double y0 = std::min(a.minY(), b.minY());
    const double x1 = std::max(a.maxX(), b.maxX());
    const double y1 = std::max(a.maxY(), b.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool intersects(const Rect& a, const Rect& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Strict comparisons: spans 0 to 5 and 5 to 10 share an edge but do not intersect.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

Rect intersectionRect(const Rect& a, const Rect& b) {
    if (!intersects(a, b))
        return Rect();
    const double x0 = std::max(a.minX(), b.minX());
    const double y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX());
    const double y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// No clamping: a width of 10 inset by 6 becomes -2, which isEmpty reports as empty.
Rect insetRect(const Rect& r, double dx, double dy) {
    return Rect(r.origin.x + dx, r.origin.y + dy, r.size.width - 2.0 * dx, r.size.height - 2.0 * dy);
}

Rect offsetRect(const Rect& r, double dx, double dy) {
    return Rect(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height);
}

bool containsPoint(const Rect& r, const Point& p) {
    // Lower edges count and upper ones do not, so a point on a shared edge belongs to one
    // neighbour.
    return !r.isEmpty() && p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}

} // namespace orvane
