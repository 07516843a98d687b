// The rectangles of zooming and pointing: a drag's rectangle from any two corners, the visible range part
// of the way through a zoom, and a chosen point kept in the visible range.
#include "ZoomGeometry.h"

#include <QtTest>

#include "../gui/GeometryTestOutput.h"

using namespace orvane;

Q_DECLARE_METATYPE(orvane::Rect)
Q_DECLARE_METATYPE(orvane::Point)

class TestZoomGeometry : public QObject {
    Q_OBJECT

private slots:
    void rectBetweenAnyTwoCorners_data() {
        QTest::addColumn<Point>("p");
        QTest::addColumn<Point>("q");
        QTest::addColumn<Rect>("expected");
        QTest::addRow("lower left to upper right") << Point{1, 2} << Point{4, 8} << Rect(1, 2, 3, 6);
        QTest::addRow("upper right to lower left") << Point{4, 8} << Point{1, 2} << Rect(1, 2, 3, 6);
        QTest::addRow("upper left to lower right") << Point{1, 8} << Point{4, 2} << Rect(1, 2, 3, 6);
        QTest::addRow("a line has no height") << Point{1, 5} << Point{-3, 5} << Rect(-3, 5, 4, 0);
        QTest::addRow("a click is a point") << Point{7, 7} << Point{7, 7} << Rect(7, 7, 0, 0);
    }
    void rectBetweenAnyTwoCorners() {
        QFETCH(Point, p);
        QFETCH(Point, q);
        QFETCH(Rect, expected);
        QCOMPARE(rectBetweenPoints(p, q), expected);
    }

    void partWayMovesEachCornerInAStraightLine_data() {
        QTest::addColumn<double>("p");
        QTest::addColumn<Rect>("expected");
        // From (0, 0)–(100, 50) to (20, 10)–(40, 30).
        QTest::addRow("start") << 0.0 << Rect(0, 0, 100, 50);
        QTest::addRow("a quarter") << 0.25 << Rect(5, 2.5, 80, 42.5);
        QTest::addRow("half") << 0.5 << Rect(10, 5, 60, 35);
        QTest::addRow("end") << 1.0 << Rect(20, 10, 20, 20);
        QTest::addRow("past the end stays at the end") << 1.5 << Rect(20, 10, 20, 20);
    }
    void partWayMovesEachCornerInAStraightLine() {
        QFETCH(double, p);
        QFETCH(Rect, expected);
        QCOMPARE(rectPartWay(Rect(0, 0, 100, 50), Rect(20, 10, 20, 20), p), expected);
    }

    void theEndIsTheTargetExactly() {
        // Sizes that do not survive a trip through the corners in binary ((0.1 + 0.2) - 0.1 is not 0.2):
        // computed from the corners, the last frame would miss the target by a rounding.
        const Rect from(5, 5, 10, 10);
        const Rect to(0.1, 0.7, 0.2, 0.1);
        QCOMPARE(rectPartWay(from, to, 1.0), to);
    }

    void pointsAreKeptInTheRange_data() {
        QTest::addColumn<Point>("p");
        QTest::addColumn<Rect>("range");
        QTest::addColumn<Point>("expected");
        const Rect r(0, 0, 100, 50);
        QTest::addRow("inside stays") << Point{30, 20} << r << Point{30, 20};
        QTest::addRow("beyond the top left") << Point{-5, 70} << r << Point{0, 50};
        QTest::addRow("beyond the bottom right") << Point{120, -1} << r << Point{100, 0};
        QTest::addRow("on an edge stays") << Point{100, 25} << r << Point{100, 25};
        QTest::addRow("inverted range") << Point{-5, 70} << Rect(100, 50, -100, -50) << Point{0, 50};
        QTest::addRow("inverted range, inside") << Point{30, 20} << Rect(100, 50, -100, -50) << Point{30, 20};
    }
    void pointsAreKeptInTheRange() {
        QFETCH(Point, p);
        QFETCH(Rect, range);
        QFETCH(Point, expected);
        QCOMPARE(clampedIntoRect(p, range), expected);
    }
};

QTEST_APPLESS_MAIN(TestZoomGeometry)
#include "tst_zoomgeometry.moc"
