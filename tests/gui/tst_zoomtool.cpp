// The zoom tool (stack of ranges, buttons, drag rules, animation) and the point selector, driven through
// a plot view as the user drives them.
#include "Curve.h"
#include "PlotView.h"
#include "PlotViewPointSelectorTool.h"
#include "PlotViewZoomTool.h"
#include "RecordKeys.h"

#include <QPushButton>
#include <QtTest>

#include "GeometryTestOutput.h"

using namespace orvane;

// The data-driven test keeps its Point columns in QVariants, which need the type declared to the
// meta-object system.
Q_DECLARE_METATYPE(orvane::Rect)
Q_DECLARE_METATYPE(orvane::Point)

namespace {

// A plot whose data rectangle is (0, 0, 100, 50).
DictionaryPtr hundredByFifty() {
    auto plot = makeDictionary();
    plot->set(keys::longTitle, "Population v Time");
    plot->set(keys::xAxisLabel, "Time");
    plot->set(keys::yAxisLabel, "N");
    plot->set(keys::xTicks, 10);
    plot->set(keys::yTicks, 10);
    auto curves = makeList();
    // One straight curve from (0, 0) to (100, 50) fixes the data rectangle. No axis limits are set
    // here, so a test can widen the range by adding one, as xMax = 400 does further down.
    curves->push_back(Value(Curve::curveWithX(Value(makeColumn({0, 100})), Value(makeColumn({0, 50})))));
    plot->set(keys::curves, curves);
    return plot;
}

// Rect takes an origin and a size, so Rect(25, 12.5, 50, 25) ends at (75, 37.5).
const Rect data(0, 0, 100, 50);

// A 400 × 300 view: its plotting area spans x 50 to 350 and y 30 to 270 in view coordinates, so a view
// point (50 + 3x, 30 + 4.8y) shows the data point (x, y).
struct Zooming {
    // Members are destroyed in reverse order, so the tool goes while the view it was given still
    // exists.
    PlotView view;
    PlotViewZoomTool tool;
    QPushButton unzoomButton;
    QPushButton zoomOutButton;

    // The tool and its buttons are connected before the plot is displayed, so showing the plot is
    // what fills the tool's stack. With animation off, a zoom has reached its target when the call
    // returns and tests can compare at once.
    explicit Zooming(bool animate = false) {
        view.resize(400, 300);
        tool.setPlotView(&view);
        tool.setUnzoomButton(&unzoomButton);
        tool.setZoomOutButton(&zoomOutButton);
        tool.setAnimateZooming(animate);
        view.displayPlot(hundredByFifty());
    }
    // The two buttons must agree. The assertion checks this in debug builds only; without it the
    // unzoom button alone gives the answer.
    bool buttonsEnabled() const {
        Q_ASSERT(unzoomButton.isEnabled() == zoomOutButton.isEnabled());
        return unzoomButton.isEnabled();
    }
    // Sends press, a drag to the midpoint, a drag to the end, then release, all in view
    // coordinates. From (125, 90) to (275, 210) the midpoint is (200, 150).
    void drag(Point from, Point to) {
        tool.mouseDownAtPoint(from);
        tool.mouseDraggedAtPoint({(from.x + to.x) / 2, (from.y + to.y) / 2});
        tool.mouseDraggedAtPoint(to);
        tool.mouseUpAtPoint(to);
    }
};

// Holds only while the view shows the whole data rectangle: (50, 25) gives (200, 150). After a
// zoom the same view point shows other data.
Point viewPointOf(double x, double y) {
    return {50 + 3 * x, 30 + 4.8 * y};
}

} // namespace

class TestZoomTool : public QObject {
    Q_OBJECT

private slots:
    void newPlotShowsTheWholeDataRectangle();
    void threeZoomsThenZoomingOut();
    void doubleHalfAndZoomOut();
    void zoomOutAtTheBottomDoesNothing();
    // Qt Test pairs this with gesturesThatDoNotZoom by the _data suffix and runs that test once
    // per row, so the two must be renamed together.
    void gesturesThatDoNotZoom_data();
    void gesturesThatDoNotZoom();
    void dragEndingOutsideZoomsToThePartInside();
    void animatedDragZoom();
    void gesturesAreIgnoredDuringAnAnimation();
    void buttonDuringAnAnimationEndsAtItsTarget();
    void newPlotDuringAZoomResetsAtOnce();
    void zoomButtonsRunTheirActions();

    void selectorClampsIntoTheVisibleRange();
};

void TestZoomTool::newPlotShowsTheWholeDataRectangle() {
    Zooming z;
    QCOMPARE(z.view.viewRect(), data);
    QCOMPARE(z.tool.viewRectStack(), std::vector<Rect>{data});
    QVERIFY(!z.buttonsEnabled());
    QVERIFY(!z.tool.isAnimating());
    QCOMPARE(z.tool.cursorForPlotView()->shape(), Qt::CrossCursor);

    // A tool connected to a view that already shows a plot starts from its data rectangle.
    PlotView shown;
    shown.resize(400, 300);
    shown.displayPlot(hundredByFifty());
    // A deliberately wrong range, so that the check below passes only if connecting the tool
    // resets the view.
    shown.setViewRect(Rect(1, 1, 1, 1));
    PlotViewZoomTool later;
    later.setPlotView(&shown);
    QCOMPARE(later.viewRectStack(), std::vector<Rect>{data});
    QCOMPARE(shown.viewRect(), data);
}

void TestZoomTool::threeZoomsThenZoomingOut() {
    Zooming z;
    const Rect a(10, 10, 50, 30), b(20, 15, 20, 10), c(25, 17, 5, 2);
    z.tool.zoomToRect(a);
    z.tool.zoomToRect(b);
    z.tool.zoomToRect(c);
    QCOMPARE(z.view.viewRect(), c);
    QVERIFY(z.buttonsEnabled());
    // Two steps take c and b off the stack, leaving the whole range and a.
    z.tool.zoomOut();
    z.tool.zoomOut();
    QCOMPARE(z.view.viewRect(), a);
    QCOMPARE(z.tool.viewRectStack(), (std::vector<Rect>{data, a}));
    QVERIFY(z.buttonsEnabled());
    z.tool.zoomOut();
    QCOMPARE(z.view.viewRect(), data);
    QCOMPARE(z.tool.viewRectStack(), std::vector<Rect>{data});
    QVERIFY(!z.buttonsEnabled());
}

// Each axis change pushes a range, keeping the origin, so zooming out undoes just the last one.
// The stack ends as widths and heights 100 × 50, 200 × 50, 100 × 50 and 100 × 100: four entries,
// the halved 200 × 25 having been removed.
void TestZoomTool::doubleHalfAndZoomOut() {
    Zooming z;
    z.tool.doubleXAxis();
    QCOMPARE(z.view.viewRect(), Rect(0, 0, 200, 50));
    z.tool.halfYAxis();
    QCOMPARE(z.view.viewRect(), Rect(0, 0, 200, 25));
    z.tool.zoomOut();
    QCOMPARE(z.view.viewRect(), Rect(0, 0, 200, 50));
    z.tool.halfXAxis();
    z.tool.doubleYAxis();
    QCOMPARE(z.view.viewRect(), Rect(0, 0, 100, 100));
    QCOMPARE(z.tool.viewRectStack().size(), std::size_t(4));
}

void TestZoomTool::zoomOutAtTheBottomDoesNothing() {
    // Animation is on so that a needless animation from the whole range to itself would be
    // noticed.
    Zooming z(true);
    z.tool.zoomOut();
    QVERIFY(!z.tool.isAnimating());
    QCOMPARE(z.tool.viewRectStack(), std::vector<Rect>{data});
    QCOMPARE(z.view.viewRect(), data);
}

void TestZoomTool::gesturesThatDoNotZoom_data() {
    QTest::addColumn<Point>("from");
    QTest::addColumn<Point>("to");
    QTest::addRow("click without moving") << viewPointOf(40, 20) << viewPointOf(40, 20);
    // A zoom needs both width and height; this drag has no width and the next no height.
    QTest::addRow("purely vertical") << viewPointOf(40, 10) << viewPointOf(40, 40);
    QTest::addRow("purely horizontal") << viewPointOf(10, 20) << viewPointOf(60, 20);
    // Both points lie left of x = 50 and below y = 30, so the rectangle between them misses the
    // plotting area.
    QTest::addRow("wholly outside the plotting area") << Point{5, 5} << Point{45, 25};
}

void TestZoomTool::gesturesThatDoNotZoom() {
    QFETCH(Point, from);
    QFETCH(Point, to);
    Zooming z;
    z.tool.mouseDownAtPoint(from);
    // The click row sends press and release with no drag between, so no rubber band is expected
    // for it.
    if (from != to) {
        z.tool.mouseDraggedAtPoint(to);
        QVERIFY(z.view.zoomRectEnabled()); // the rubber band shows while dragging
    }
    z.tool.mouseUpAtPoint(to);
    QVERIFY(!z.view.zoomRectEnabled());
    QCOMPARE(z.view.viewRect(), data);
    QCOMPARE(z.tool.viewRectStack().size(), std::size_t(1));
}

void TestZoomTool::dragEndingOutsideZoomsToThePartInside() {
    Zooming z;
    z.tool.mouseDownAtPoint(viewPointOf(50, 25));
    z.tool.mouseDraggedAtPoint({390, 295});
    // The red rectangle never leaves the visible range.
    QCOMPARE(z.view.zoomRect(), Rect(50, 25, 50, 25));
    // The release point differs from the last drag point, but both lie past (350, 270) and so
    // clamp to the data corner (100, 50).
    z.tool.mouseUpAtPoint({399, 299});
    QCOMPARE(z.view.viewRect(), Rect(50, 25, 50, 25));
}

void TestZoomTool::animatedDragZoom() {
    Zooming z(true);
    const Rect quarter(25, 12.5, 50, 25);
    z.drag(viewPointOf(25, 12.5), viewPointOf(75, 37.5));
    // The target goes on the stack at once, while the view is still on its way there.
    QCOMPARE(z.tool.viewRectStack().back(), quarter);
    QVERIFY(z.tool.isAnimating());
    QVERIFY(!z.view.ticksEnabled());
    QVERIFY(z.view.zoomRectEnabled()); // the red rectangle grows with the zoom
    QCOMPARE(z.view.zoomRect(), quarter);
    QVERIFY(z.view.viewRect() != quarter);

    // Half way through, the corners have moved part of the way in straight lines.
    QTRY_VERIFY_WITH_TIMEOUT(z.view.viewRect().minX() > 5 && z.view.viewRect().minX() < 20, 2000);
    const Rect mid = z.view.viewRect();
    // The left edge travels from 0 to 25, so it gives the progress whatever the timer's timing or
    // easing. At minX = 10, p is 0.4, and the other edges must be at maxX = 90 and minY = 5.
    const double p = mid.minX() / 25.0;
    QCOMPARE(mid.maxX(), 100 - 25 * p);
    QCOMPARE(mid.minY(), 12.5 * p);

    QTRY_VERIFY_WITH_TIMEOUT(!z.tool.isAnimating(), 2000);
    QCOMPARE(z.view.viewRect(), quarter);
    QVERIFY(z.view.ticksEnabled());
    QVERIFY(!z.view.zoomRectEnabled());
    QVERIFY(!z.tool.mouseControlsDisabled());

    z.tool.zoomOut();
    QTRY_VERIFY_WITH_TIMEOUT(!z.tool.isAnimating(), 2000);
    QCOMPARE(z.view.viewRect(), data);
    QCOMPARE(z.tool.viewRectStack().size(), std::size_t(1));
}

void TestZoomTool::gesturesAreIgnoredDuringAnAnimation() {
    Zooming z(true);
    z.tool.zoomToRect(Rect(10, 10, 20, 20));
    QVERIFY(z.tool.mouseControlsDisabled());
    z.drag(viewPointOf(40, 20), viewPointOf(60, 40));
    // Two entries are the whole range and the running zoom's target; the drag added nothing.
    QCOMPARE(z.tool.viewRectStack().size(), std::size_t(2));
    QVERIFY(!z.view.zoomRectEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!z.tool.isAnimating(), 2000);
    QCOMPARE(z.view.viewRect(), Rect(10, 10, 20, 20));
    // Afterwards the same gesture zooms.
    z.drag(viewPointOf(12, 12), viewPointOf(20, 20));
    // viewPointOf still assumes the whole plot, so this drag really covers about (12.4, 14.8) to
    // (14, 18) in the zoomed range. Only the added stack entry is checked.
    QCOMPARE(z.tool.viewRectStack().size(), std::size_t(3));
}

void TestZoomTool::buttonDuringAnAnimationEndsAtItsTarget() {
    Zooming z(true);
    z.tool.zoomToRect(Rect(10, 10, 20, 20));
    z.tool.doubleXAxis(); // accepted while the first animation runs, and replaces it
    QVERIFY(z.tool.isAnimating());
    QVERIFY(!z.view.ticksEnabled());
    QVERIFY(z.tool.mouseControlsDisabled());
    QTRY_VERIFY_WITH_TIMEOUT(!z.tool.isAnimating(), 2000);
    // The doubling starts from the first zoom's target, width 20, not from the range on screen
    // when it was called.
    QCOMPARE(z.view.viewRect(), Rect(10, 10, 40, 20));
    QVERIFY(z.view.ticksEnabled());
    QVERIFY(!z.tool.mouseControlsDisabled());
    // Nothing left running moves the view afterwards.
    QTest::qWait(700);
    QCOMPARE(z.view.viewRect(), Rect(10, 10, 40, 20));
}

void TestZoomTool::newPlotDuringAZoomResetsAtOnce() {
    Zooming z(true);
    z.tool.zoomToRect(Rect(10, 10, 20, 20));
    auto other = hundredByFifty();
    // Overrides the curve's own end at 100, so the new plot's range cannot be mistaken for the old
    // one.
    other->set(keys::xMax, 400.0);
    z.view.displayPlot(other);
    QCOMPARE(z.view.viewRect(), Rect(0, 0, 400, 50));
    QCOMPARE(z.tool.viewRectStack(), std::vector<Rect>{Rect(0, 0, 400, 50)});
    QVERIFY(!z.buttonsEnabled());
    QVERIFY(!z.tool.isAnimating());
    QVERIFY(z.view.ticksEnabled());
    // The reset happens without animation, yet the setting itself must survive it.
    QVERIFY(z.tool.animateZooming());
    // Gives a leftover animation time to move the view before the last check.
    QTest::qWait(700);
    QCOMPARE(z.view.viewRect(), Rect(0, 0, 400, 50));
}

void TestZoomTool::zoomButtonsRunTheirActions() {
    Zooming z;
    z.tool.zoomToRect(Rect(10, 10, 50, 30));
    z.tool.zoomToRect(Rect(20, 15, 20, 10));
    // One step back leads to the first zoom; going straight to the whole range would fail here.
    z.zoomOutButton.click();
    QCOMPARE(z.view.viewRect(), Rect(10, 10, 50, 30));
    z.unzoomButton.click();
    QCOMPARE(z.view.viewRect(), data);
    QVERIFY(!z.buttonsEnabled());
}

void TestZoomTool::selectorClampsIntoTheVisibleRange() {
    // Declared ahead of the view and the selector, so it outlives the tool that reports to it.
    struct Recorder : PlotViewPointSelectorParent {
        std::vector<Point> points;
        void mouseDownAtDataPoint(const Point& p) override { points.push_back(p); }
    } parent;
    PlotView view;
    view.resize(400, 300);
    // The braces matter: with parentheses this would declare a function. The null pixmap goes with
    // the plain cross cursor checked below.
    PlotViewPointSelectorTool selector{QPixmap()};
    selector.setPlotView(&view);
    selector.setParent(&parent);
    view.displayPlot(hundredByFifty());
    QCOMPARE(view.viewRect(), data);
    QCOMPARE(selector.cursorForPlotView()->shape(), Qt::CrossCursor);

    selector.mouseDownAtPoint(viewPointOf(50, 25));
    selector.mouseDraggedAtPoint({10, 290}); // in the margin, beyond the top left
    selector.mouseDraggedAtPoint({399, 0});  // beyond the bottom right
    selector.mouseUpAtPoint(viewPointOf(1, 1));
    // The press and both drags report a point each, the release none. (10, 290) clamps to x = 0
    // and y = 50, and (399, 0) to x = 100 and y = 0.
    QCOMPARE(parent.points, (std::vector<Point>{{50, 25}, {0, 50}, {100, 0}}));

    // The selector never zooms: a changed data rectangle is shown whole.
    view.setViewRect(Rect(1, 1, 1, 1));
    view.dataRectHasChanged();
    QCOMPARE(view.viewRect(), data);
}

QTEST_MAIN(TestZoomTool)
#include "tst_zoomtool.moc"
