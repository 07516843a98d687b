#include "CurveClipper.h"

#include <cmath>

namespace orvane {
namespace {

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

CurveClipper::CurveClipper(const Rect& bounds)
    : _left(bounds.minX()), _bottom(bounds.minY()), _right(bounds.maxX()), _top(bounds.maxY()) {
}

void CurveClipper::moveTo(Point p) {
    closePiece();
    _haveLast = finite(p);
    _last = p;
}

void CurveClipper::lineTo(Point b) {
    if (!finite(b)) {
        closePiece();
        _haveLast = false;
        return;
    }
    if (!_haveLast) {
        moveTo(b);
        return;
    }
    const Point a = _last;
    _last = b;
    Point from = a, to = b;
    int codeFrom = outcode(from), codeTo = outcode(to);
    if ((codeFrom | codeTo) == 0) {
        if (_piece.empty())
            _piece.push_back(a);
        _piece.push_back(b);
        return;
    }
    // Cohen–Sutherland: move each end that lies outside onto the edge it crosses. The crossing is computed
    // from the edge, which is then exact, so far points (up to 1e38) keep their direction.
    const bool startsOutside = codeFrom != 0;
    const bool endsOutside = codeTo != 0;
    for (int round = 0; codeFrom | codeTo; ++round) {
        // Rounding could make an end hop between two edges near a corner: such a segment only touches it.
        if ((codeFrom & codeTo) || round == 8) {
            closePiece();
            return;
        }
        const bool moveFrom = codeFrom != 0;
        Point& p = moveFrom ? from : to;
        const int code = moveFrom ? codeFrom : codeTo;
        const double dx = to.x - from.x, dy = to.y - from.y;
        if (code & Above)
            p = Point{from.x + dx * ((_top - from.y) / dy), _top};
        else if (code & Below)
            p = Point{from.x + dx * ((_bottom - from.y) / dy), _bottom};
        else if (code & Right)
            p = Point{_right, from.y + dy * ((_right - from.x) / dx)};
        else
            p = Point{_left, from.y + dy * ((_left - from.x) / dx)};
        (moveFrom ? codeFrom : codeTo) = outcode(p);
    }
    if (startsOutside)
        closePiece();
    if (_piece.empty())
        _piece.push_back(from);
    _piece.push_back(to);
    if (endsOutside)
        closePiece();
}

int CurveClipper::outcode(Point p) const {
    return (p.x < _left ? Left : 0) | (p.x > _right ? Right : 0) | (p.y < _bottom ? Below : 0) |
           (p.y > _top ? Above : 0);
}

std::vector<CurveClipper::Polyline> CurveClipper::finish() {
    closePiece();
    return std::move(_pieces);
}

void CurveClipper::closePiece() {
    if (_piece.size() >= 2)
        _pieces.push_back(std::move(_piece));
    _piece.clear();
}

} // namespace orvane
