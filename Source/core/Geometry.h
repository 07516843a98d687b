// Points and rectangles in view coordinates (origin lower-left, y up) or data coordinates.
#pragma once

namespace orvane {

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0.0;
    double height = 0.0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width * 0.5; }
    double midY() const { return origin.y + size.height * 0.5; }
    double width() const { return size.width; }
    double height() const { return size.height; }

    // Empty when the width or the height is 0 or less (or not a number).
    bool isEmpty() const { return !(size.width > 0.0) || !(size.height > 0.0); }

    // Exact equality of all four numbers.
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The smallest rectangle holding both; the union with an empty rectangle is the other rectangle, and the
// union of two empty ones is the zero rectangle.
Rect unionRect(const Rect& a, const Rect& b);
// The common part; the zero rectangle when the interiors do not overlap.
Rect intersectionRect(const Rect& a, const Rect& b);
// True when the interiors overlap.
bool intersects(const Rect& a, const Rect& b);
// Shrinks by dx on the left and right and by dy at the bottom and top (negative values grow it).
Rect insetRect(const Rect& r, double dx, double dy);
Rect offsetRect(const Rect& r, double dx, double dy);
bool containsPoint(const Rect& r, const Point& p);

// Holds one rectangle so that rectangles can be kept in a list (the zoom tool's stack).
class RectWrapper {
public:
    static RectWrapper wrapperForRect(const Rect& r) { return RectWrapper(r); }
    explicit RectWrapper(const Rect& r = Rect()) : _rect(r) {}
    void setRect(const Rect& r) { _rect = r; }
    const Rect& rect() const { return _rect; }

private:
    Rect _rect;
};

} // namespace orvane
