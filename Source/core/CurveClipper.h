// Turns a curve's points, in view coordinates, into polylines: pieces outside the area that can show
// anything are cut away (so huge coordinates never reach a rasteriser), and a point without a number
// breaks the line.
#pragma once

#include "Geometry.h"

#include <vector>

namespace orvane {

class CurveClipper {
public:
    using Polyline = std::vector<Point>;

    // Outside bounds nothing is visible.
    explicit CurveClipper(const Rect& bounds);

    // Starts a new line at p.
    void moveTo(Point p);
    // Continues the line to p; a point with a coordinate that is not a number breaks the line.
    void lineTo(Point p);
    // The finished polylines, each of at least two points; the clipper is empty afterwards.
    std::vector<Polyline> finish();

private:
    enum { Left = 1, Right = 2, Below = 4, Above = 8 };
    int outcode(Point p) const;
    void closePiece();

    double _left, _bottom, _right, _top;
    Point _last;
    bool _haveLast = false;
    std::vector<Polyline> _pieces;
    Polyline _piece;
};

} // namespace orvane
