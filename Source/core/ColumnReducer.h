// Keeps, of every run of consecutive points that fall into one device pixel column, the first point, the
// lowest, the highest and the last, in their order along the curve. The column then shows the same
// vertical extent, and the segments between columns are the curve's own, so lines that cross a column
// still cross it. It works on data values: the mapping to the view is monotonic on each axis, so the
// lowest value maps to the lowest point.
#pragma once

#include <cmath>
#include <cstddef>

namespace orvane {

class ColumnReducer {
public:
    // u is the point's position in columns (its view x divided by the column width); out(x, y) receives
    // every point kept.
    template <class Out> void add(double u, double x, double y, Out&& out) {
        if (_open && u >= _lo && u < _lo + 1.0) {
            if (y < _lowY) {
                _lowX = x;
                _lowY = y;
                _lowAt = _count;
            }
            if (y > _highY) {
                _highX = x;
                _highY = y;
                _highAt = _count;
            }
            _lastX = x;
            _lastY = y;
            ++_count;
            return;
        }
        flush(out);
        _open = true;
        _lo = std::floor(u);
        _firstX = _lowX = _highX = _lastX = x;
        _firstY = _lowY = _highY = _lastY = y;
        _count = 1;
        _lowAt = _highAt = 0;
    }

    // Emits what is left of the current column; the next point starts a new one.
    template <class Out> void flush(Out&& out) {
        if (!_open)
            return;
        _open = false;
        out(_firstX, _firstY);
        const std::size_t last = _count - 1;
        const bool lowFirst = _lowAt <= _highAt;
        const std::size_t at0 = lowFirst ? _lowAt : _highAt;
        const std::size_t at1 = lowFirst ? _highAt : _lowAt;
        if (at0 != 0 && at0 != last)
            lowFirst ? out(_lowX, _lowY) : out(_highX, _highY);
        if (at1 != 0 && at1 != last && at1 != at0)
            lowFirst ? out(_highX, _highY) : out(_lowX, _lowY);
        if (last > 0)
            out(_lastX, _lastY);
    }

private:
    bool _open = false;
    double _lo = 0;
    double _firstX = 0, _firstY = 0, _lowX = 0, _lowY = 0, _highX = 0, _highY = 0, _lastX = 0, _lastY = 0;
    std::size_t _count = 0, _lowAt = 0, _highAt = 0;
};

} // namespace orvane
