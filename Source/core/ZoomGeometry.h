// The rectangles of zooming and pointing in a plot view: the rectangle a drag spans, the visible range
// part of the way through a zoom animation, and a point kept within the visible range.
#pragma once

#include "Geometry.h"

namespace orvane {

// The rectangle with p and q at opposite corners, whichever corners they are.
Rect rectBetweenPoints(const Point& p, const Point& q);

// The rectangle the fraction p of the way from `from` to `to`: each corner moves in a straight line at
// constant speed. From p = 1 on it is `to` exactly, free of rounding.
Rect rectPartWay(const Rect& from, const Rect& to, double p);

// p moved into r on each axis, whichever way round r's edges lie (an inverted range included).
Point clampedIntoRect(const Point& p, const Rect& r);

} // namespace orvane
