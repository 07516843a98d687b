/*
 * Fits a rectangle into another by treating the horizontal and vertical axes as two independent
 * spans.
 */
#include "ScreenPlacement.h"

#include <algorithm>

namespace orvane {
namespace {

struct Span {
    double start;
    double length;
};

Span placedWithin(Span window, Span room) {
    window.length = std::min(window.length, room.length);
    // Relies on the length being cut first, which keeps the upper bound from falling below
    // room.start, as std::clamp requires. A span 100 long at 950 in a room from 0 to 1000 moves to
    // 900.
    window.start = std::clamp(window.start, room.start, room.start + room.length - window.length);
    return window;
}

} // namespace

Rect placedWithin(const Rect& frame, const Rect& available) {
    const Span x = placedWithin({frame.minX(), frame.width()}, {available.minX(), available.width()});
    const Span y = placedWithin({frame.minY(), frame.height()}, {available.minY(), available.height()});
    return Rect(x.start, y.start, x.length, y.length);
}

} // namespace orvane
