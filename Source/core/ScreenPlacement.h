// Where a window goes on the screen: wholly on the available area, its frame (title bar and borders)
// included. Screen coordinates, y downward; only the rectangles' arithmetic, the Qt layer measures.
#pragma once

#include "Geometry.h"

namespace orvane {

// The frame rectangle moved as little as it must, and shrunk where it is larger than the area, so that
// it lies wholly within `available`. A frame larger than the area keeps its top-left corner at the area's.
Rect placedWithin(const Rect& frame, const Rect& available);

} // namespace orvane
