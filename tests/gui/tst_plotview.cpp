// The plot view's drawing pass, mouse forwarding, cursor, drawing-parameters panel, and the drawing of
// huge curves, checked on rendered pixels.
#include "Curve.h"
#include "PlotView.h"
#include "QtPicture.h"
#include "RecordKeys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <random>

#include "GeometryTestOutput.h"

using namespace orvane;

namespace {

DictionaryPtr plotRecord(int xTicks, int yTicks) {
    auto p = makeDictionary();
    p->set(keys::longTitle, "Population v Time");
    p->set(keys::shortTitle, "Population");
    p->set(keys::xAxisLabel, "Time");
    p->set(keys::yAxisLabel, "Population");
    p->set(keys::xTicks, xTicks);
    p->set(keys::yTicks, yTicks);
    p->set(keys::curves, makeList());
    return p;
}

// A plot of only special curves over (0, 0, 10, 10).
DictionaryPtr limitedPlot(int ticks = 0) {
    auto p = plotRecord(ticks, ticks);
    p->set(keys::xMin, 0.0);
    p->set(keys::xMax, 10.0);
    p->set(keys::yMin, 0.0);
    p->set(keys::yMax, 10.0);
    return p;
}

void add(const DictionaryPtr& plot, const DictionaryPtr& curve) {
    plot->get(keys::curves).list()->push_back(Value(curve));
}

bool isWhite(QRgb c) {
    return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250;
}
bool isBlack(QRgb c) {
    return qRed(c) < 5 && qGreen(c) < 5 && qBlue(c) < 5;
}
bool isReddish(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Pixel positions are given in Qt's coordinates (y down) of a 400 × 300 view.
struct View400x300 {
    PlotView view;
    View400x300() { view.resize(400, 300); }
    QImage render() { return view.renderImage(1.0); }
};

void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

struct RecordingDelegate : PlotViewMouseDelegate {
    QStringList events;
    std::optional<QCursor> cursorForPlotView() override { return QCursor(Qt::CrossCursor); }
    void mouseDownAtPoint(const Point& p) override { events << QString("down %1 %2").arg(p.x).arg(p.y); }
    void mouseDraggedAtPoint(const Point& p) override { events << QString("drag %1 %2").arg(p.x).arg(p.y); }
    void mouseUpAtPoint(const Point& p) override { events << QString("up %1 %2").arg(p.x).arg(p.y); }
};

// A random walk dense enough that every pixel column holds hundreds of points.
DictionaryPtr hugeCurve(int n) {
    auto t = makeColumn(), x = makeColumn();
    std::uint64_t s = 99;
    double walk = 0;
    for (int i = 0; i < n; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        walk += static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5;
        t->push_back(i);
        x->push_back(walk);
    }
    return Curve::curveWithX(Value(t), Value(x), Color{0, 0, 0, 1});
}

// The topmost and bottommost rows in column x darker than half grey, or (-1, -1).
std::pair<int, int> inkExtent(const QImage& img, int x, int top, int bottom) {
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y) {
        if (qGray(img.pixel(x, y)) < 128) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

} // namespace

class TestPlotView : public QObject {
    Q_OBJECT

private slots:
    void rectanglesAndCrispAxes();
    void plotWithoutCurves();
    void passWithoutTicksInRange();
    void specialCurvesSpanTheVisibleRange();
    void imagePlacementAndOpacity();
    void curvesAreClipped();
    void colourDelegateOverridesCurves();
    void logarithmicAxisDrawsValuesAtOrBelowZeroOffTheBottom();

    void hugeCurveLooksTheSameReduced();
    void curvesMapAsTheTicksDo();
    void zoomedCurveDrawsItsWholeVisibleStretch_data();
    void zoomedCurveDrawsItsWholeVisibleStretch();

    void mouseEventsReachTheDelegateInViewCoordinates();
    void cursorOverThePlottingArea();
    void panelShowsAndSetsTheParameters();
    void panelCancelChangesNothing();
    void panelOkWithoutEditsChangesNothing();
    void panelWithoutIncrementRemovesAllTicks();
    void toggledTwiceDrawsTheSamePicture();
};

void TestPlotView::rectanglesAndCrispAxes() {
    View400x300 f;
    auto plot = limitedPlot();
    f.view.displayPlot(plot);
    const QImage img = f.render();
    const PlotGeometry& g = f.view.geometry();
    QCOMPARE(g.labelRect(), Rect(0, 0, 400, 300));
    QCOMPARE(g.plotRect(), Rect(50, 30, 300, 240));
    QCOMPARE(g.xLabelRect(), Rect(50, 0, 300, 30));
    QCOMPARE(g.yLabelRect(), Rect(0, 30, 50, 240));
    // The axes are the left and bottom edges, each exactly one pixel wide.
    QVERIFY(isBlack(img.pixel(50, 150)));
    QVERIFY(isWhite(img.pixel(49, 150)) && isWhite(img.pixel(51, 150)));
    QVERIFY(isBlack(img.pixel(200, 270)));
    QVERIFY(isWhite(img.pixel(200, 269)) && isWhite(img.pixel(200, 271)));
    QVERIFY(isWhite(img.pixel(350, 150))); // no frame on the right
}

void TestPlotView::plotWithoutCurves() {
    View400x300 f;
    f.view.displayPlot(limitedPlot(5));
    const QImage img = f.render();
    QCOMPARE(f.view.geometry().xLabels().size(), std::size_t(6));
    // Inside the plotting area only the tick marks (5 units long) are drawn.
    for (int y = 35; y < 265; y += 7)
        for (int x = 60; x < 345; x += 11)
            QVERIFY2(isWhite(img.pixel(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
    // The title is drawn at the top, centred.
    bool titleInk = false;
    for (int y = 0; y < 15; ++y)
        for (int x = 150; x < 250; ++x)
            titleInk = titleInk || qGray(img.pixel(x, y)) < 100;
    QVERIFY(titleInk);
}

void TestPlotView::passWithoutTicksInRange() {
    View400x300 f;
    auto plot = plotRecord(1, 1);
    plot->set(keys::xMin, 0.1);
    plot->set(keys::xMax, 1.4);
    plot->set(keys::yMin, 0.1);
    plot->set(keys::yMax, 1.4);
    f.view.displayPlot(plot);
    f.view.toggleDisplayGrid();
    const QImage img = f.render();
    QVERIFY(f.view.geometry().xTicks().empty() && f.view.geometry().yTicks().empty());
    for (int y = 31; y < 270; y += 3)
        for (int x = 51; x < 350; x += 3)
            QVERIFY(isWhite(img.pixel(x, y)));
    // Nothing under the axis: no labels either.
    for (int x = 40; x < 360; ++x)
        QVERIFY(isWhite(img.pixel(x, 275)));
}

void TestPlotView::specialCurvesSpanTheVisibleRange() {
    View400x300 f;
    auto plot = limitedPlot();
    add(plot, Curve::lineWithSlope(0, 5, Color{1, 0, 0, 1}));       // y = 5
    add(plot, Curve::vLineWithX(3, Color{1, 0, 0, 1}, "vertical")); // x = 3
    f.view.displayPlot(plot);
    f.view.setViewRect(Rect(2, 0, 3, 10)); // zoomed: x from 2 to 5
    const QImage img = f.render();
    // y = 5 is row 150; it reaches both edges of the visible range.
    QVERIFY(isReddish(img.pixel(52, 150)));
    QVERIFY(isReddish(img.pixel(348, 150)));
    // x = 3 is column 150; it runs from the bottom to the top.
    QVERIFY(isReddish(img.pixel(150, 32)));
    QVERIFY(isReddish(img.pixel(150, 268)));
}

void TestPlotView::imagePlacementAndOpacity() {
    View400x300 f;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    auto plot = limitedPlot();
    add(plot, Curve::imageWithImage(QtPicture::fromImage(red), 5, 5, 8, 8, 0.5));
    f.view.displayPlot(plot);
    const QImage img = f.render();
    // The data point (5, 5) is at (200, 150); the picture's centre lies on it, at half opacity.
    const QRgb centre = img.pixel(200, 150);
    QVERIFY(qRed(centre) > 250 && std::abs(qGreen(centre) - 128) < 6 && std::abs(qBlue(centre) - 128) < 6);
    QVERIFY(!isWhite(img.pixel(192, 142)) && !isWhite(img.pixel(207, 157)));
    QVERIFY(isWhite(img.pixel(191, 150)) && isWhite(img.pixel(208, 150)));
    QVERIFY(isWhite(img.pixel(200, 141)) && isWhite(img.pixel(200, 158)));
}

void TestPlotView::curvesAreClipped() {
    View400x300 f;
    auto plot = limitedPlot();
    add(plot, Curve::lineWithSlope(0, 5, Color{1, 0, 0, 1}));
    f.view.displayPlot(plot);
    // A data curve far beyond the view on every side, added after the range is set.
    add(plot, Curve::curveWithX(Value(makeColumn({-1e6, 1e6, 5})), Value(makeColumn({7.5, 7.5, 1e300})),
                                Color{1, 0, 0, 1}));
    const QImage img = f.render();
    QVERIFY(isReddish(img.pixel(349, 150)));
    QVERIFY(isReddish(img.pixel(349, 90)));
    // The clip is the plotting area grown by one unit: the margins stay white (the y caption lies left
    // of x = 14, the title above y = 16).
    for (int x : {20, 40, 47, 48})
        QVERIFY(isWhite(img.pixel(x, 150)) && isWhite(img.pixel(x, 90)));
    for (int x : {352, 380, 399})
        QVERIFY(isWhite(img.pixel(x, 150)) && isWhite(img.pixel(x, 90)));
    for (int y : {17, 22, 27})
        QVERIFY(isWhite(img.pixel(200, y)));
}

void TestPlotView::colourDelegateOverridesCurves() {
    struct Blue : PlotViewColorDelegate {
        std::optional<QColor> overrideColorForCurveAtIndex(int i) override {
            return i == 1 ? std::optional<QColor>(Qt::blue) : std::nullopt;
        }
    } blue;
    View400x300 f;
    auto plot = limitedPlot();
    add(plot, Curve::lineWithSlope(0, 2.5, Color{1, 0, 0, 1}));
    add(plot, Curve::lineWithSlope(0, 7.5, Color{1, 0, 0, 1}));
    f.view.setColorDelegate(&blue);
    f.view.displayPlot(plot);
    const QImage img = f.render();
    QVERIFY(isReddish(img.pixel(200, 210)));
    QCOMPARE(QColor(img.pixel(200, 90)), QColor(Qt::blue));
}

void TestPlotView::logarithmicAxisDrawsValuesAtOrBelowZeroOffTheBottom() {
    View400x300 f;
    auto plot = plotRecord(0, 0);
    add(plot, Curve::curveWithX(Value(makeColumn({0, 5, 10})), Value(makeColumn({100, 0, 100})),
                                Color{1, 0, 0, 1}));
    f.view.displayPlot(plot);
    f.view.toggleLogLinearYAxis();
    const QImage img = f.render();
    // The point at 0 lies infinitely far below: the segments to it drop straight down from their
    // other ends, out through the bottom of the plotting area, and nothing is drawn below it.
    QVERIFY(isReddish(img.pixel(50, 250)));
    QVERIFY(isReddish(img.pixel(350, 250)));
    QVERIFY(isWhite(img.pixel(200, 250)));
    QVERIFY(isWhite(img.pixel(50, 285)));
}

void TestPlotView::hugeCurveLooksTheSameReduced() {
    View400x300 f;
    auto plot = plotRecord(10, 10);
    auto curve = hugeCurve(200000);
    add(plot, curve);
    f.view.displayPlot(plot);
    QImage reduced(400, 300, QImage::Format_RGB32), full(400, 300, QImage::Format_RGB32);
    {
        QPainter p(&reduced);
        f.view.drawPlot(p, PlotView::Output::Bitmap, 1.0);
    }
    {
        QPainter p(&full);
        f.view.drawPlot(p, PlotView::Output::BitmapEveryPoint, 1.0);
    }
    // The rows each pixel column's own points span (lines sit on pixel centres: half a unit further).
    std::vector<double> low(400, 1e9), high(400, -1e9);
    const Column& ts = *curve->get(keys::xData).column();
    const Column& xs = *curve->get(keys::yData).column();
    for (std::size_t i = 0; i < ts.size(); ++i) {
        const Point p = f.view.pixelPointFromDataPoint({ts[i], xs[i]});
        const int column = static_cast<int>(std::floor(p.x + 0.5));
        low[column] = std::min(low[column], 300 - p.y + 0.5);
        high[column] = std::max(high[column], 300 - p.y + 0.5);
    }
    for (int x = 52; x < 348; ++x) {
        const auto r = inkExtent(reduced, x, 31, 268);
        const auto e = inkExtent(full, x, 31, 268);
        const QString where = QString("column %1: reduced %2-%3, every point %4-%5, points %6-%7")
                                  .arg(x)
                                  .arg(r.first)
                                  .arg(r.second)
                                  .arg(e.first)
                                  .arg(e.second)
                                  .arg(low[x])
                                  .arg(high[x]);
        // Every column shows the whole range of its own points...
        QVERIFY2(r.first <= std::max(31.0, std::floor(low[x]) + 1) &&
                     r.second >= std::min(268.0, std::floor(high[x]) - 1),
                 qPrintable(where));
        // ...and nothing that drawing every point would not show. (Drawn point by point, the strokes of a
        // neighbouring column reach a little further into this one.)
        QVERIFY2(r.first >= e.first - 1 && r.second <= e.second + 1, qPrintable(where));
    }
}

// A view 1e-5 wide at 1e9: the curve lies where the geometry (and so the ticks) puts its x, not units
// away from it.
void TestPlotView::curvesMapAsTheTicksDo() {
    View400x300 f;
    auto plot = limitedPlot();
    const double x = 1e9 + 3e-6;
    add(plot, Curve::curveWithX(Value(makeColumn({x, x})), Value(makeColumn({0, 10})), Color{1, 0, 0, 1}));
    f.view.displayPlot(plot);
    f.view.setViewRect(Rect(1e9, 0, 1e-5, 10));
    for (const auto output : {PlotView::Output::Bitmap, PlotView::Output::Vector}) {
        QImage img(400, 300, QImage::Format_RGB32);
        {
            QPainter p(&img);
            f.view.drawPlot(p, output, 1.0);
        }
        const double px = f.view.pixelPointFromDataPoint({x, 5}).x;
        const int column =
            static_cast<int>(std::floor(px + (output == PlotView::Output::Bitmap ? 0.5 : 0.0)));
        QVERIFY2(!isWhite(img.pixel(column, 150)), qPrintable(QString("column %1").arg(column)));
        for (int off : {-4, -3, 3, 4})
            QVERIFY(isWhite(img.pixel(column + off, 150)));
    }
}

// Zoomed in, a curve whose x only grows is walked over its visible stretch alone: the picture is the one
// of the same points walked in full (given as a list, which is never indexed), lines leaving the view
// included.
void TestPlotView::zoomedCurveDrawsItsWholeVisibleStretch_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("width");
    QTest::addRow("a hundredth, inside") << 4.2 << 0.1;
    QTest::addRow("between two points") << 4.2001 << 0.0005;
    QTest::addRow("over the first point") << -0.05 << 0.1;
    QTest::addRow("past the last point") << 9.95 << 0.5;
    QTest::addRow("whole") << 0.0 << 10.0;
}

void TestPlotView::zoomedCurveDrawsItsWholeVisibleStretch() {
    QFETCH(double, from);
    QFETCH(double, width);
    auto ts = makeColumn(), ys = makeColumn();
    auto tList = makeList(), yList = makeList();
    for (int i = 0; i <= 10000; ++i) {
        ts->push_back(i / 1000.0);
        ys->push_back(5 + 4 * std::sin(i * 0.37));
        tList->push_back(ts->back());
        yList->push_back(ys->back());
    }
    QImage pictures[2];
    for (int list = 0; list < 2; ++list) {
        View400x300 f;
        auto plot = limitedPlot();
        add(plot, list ? Curve::curveWithX(Value(tList), Value(yList), Color{1, 0, 0, 1})
                       : Curve::curveWithX(Value(ts), Value(ys), Color{1, 0, 0, 1}));
        f.view.displayPlot(plot);
        f.view.setViewRect(Rect(from, 0, width, 10));
        pictures[list] = f.render();
    }
    QCOMPARE(pictures[0], pictures[1]);
}

void TestPlotView::mouseEventsReachTheDelegateInViewCoordinates() {
    View400x300 f;
    RecordingDelegate delegate;
    f.view.setMouseDelegate(&delegate);
    f.view.displayPlot(limitedPlot());
    // In the margin too; y counts upward from the bottom.
    sendMouse(&f.view, QEvent::MouseButtonPress, {10, 290}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&f.view, QEvent::MouseMove, {20, 280}, Qt::NoButton, Qt::LeftButton);
    sendMouse(&f.view, QEvent::MouseMove, {25, 275}, Qt::NoButton, Qt::NoButton); // no button: not a drag
    sendMouse(&f.view, QEvent::MouseButtonRelease, {30, 270}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(delegate.events, QStringList({"down 10 10", "drag 20 20", "up 30 30"}));
}

void TestPlotView::cursorOverThePlottingArea() {
    View400x300 f;
    RecordingDelegate delegate;
    f.view.setMouseDelegate(&delegate);
    f.view.displayPlot(limitedPlot());
    f.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    f.view.repaint();
    sendMouse(&f.view, QEvent::MouseMove, {200, 150}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.view.cursor().shape(), Qt::CrossCursor);
    sendMouse(&f.view, QEvent::MouseMove, {20, 150}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.view.cursor().shape(), Qt::ArrowCursor);
}

namespace {

QLineEdit* field(PlotView& view, const char* name) {
    return view.parametersPanel()->findChild<QLineEdit*>(name);
}

void click(PlotView& view, const char* button) {
    view.parametersPanel()->findChild<QPushButton*>(button)->click();
}

DictionaryPtr hundredByFifty() {
    auto plot = plotRecord(10, 10);
    add(plot, Curve::curveWithX(Value(makeColumn({0, 100})), Value(makeColumn({0, 50}))));
    return plot;
}

} // namespace

void TestPlotView::panelShowsAndSetsTheParameters() {
    View400x300 f;
    f.view.displayPlot(hundredByFifty());
    f.view.setViewRect(Rect(10, 10, 5, 5)); // zoomed: the panel shows the data rectangle all the same
    f.view.editDrawingParameters();
    QDialog* panel = f.view.parametersPanel();
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->windowModality(), Qt::WindowModal);
    QCOMPARE(field(f.view, "plotTitleTextField")->text(), QString("Population v Time"));
    QStringList shown;
    for (const char* name : {"minimumXTextField", "maximumXTextField", "xTicIncrementTextField",
                             "minimumYTextField", "maximumYTextField", "yTicIncrementTextField"})
        shown << field(f.view, name)->text();
    QCOMPARE(shown, QStringList({"0", "100", "10", "0", "50", "5"}));

    field(f.view, "plotTitleTextField")->setText("Edited");
    field(f.view, "yAxisLabelTextField")->setText("N");
    field(f.view, "minimumXTextField")->setText("-20");
    field(f.view, "xTicIncrementTextField")->setText("7");
    click(f.view, "okButton");
    QVERIFY(!panel->isVisible());
    QCOMPARE(f.view.plotTitle(), QString("Edited"));
    QCOMPARE(f.view.yAxisLabel(), QString("N"));
    QCOMPARE(f.view.dataRect(), Rect(-20, 0, 120, 50));
    QCOMPARE(f.view.geometry().maxXLabels(), 17); // 120 / 7 truncated
    QCOMPARE(f.view.geometry().maxYLabels(), 10);
    QCOMPARE(f.view.viewRect(), Rect(-20, 0, 120, 50)); // shown in full at once
    QCOMPARE(*readString(*f.view.plot(), keys::longTitle), std::string("Population v Time"));

    // The fields are filled afresh at every opening. 17 intervals leave no room for their labels: the
    // ticks drawn are 15 apart, and so is the increment shown.
    f.view.editDrawingParameters();
    QCOMPARE(field(f.view, "plotTitleTextField")->text(), QString("Edited"));
    QCOMPARE(field(f.view, "xTicIncrementTextField")->text(), QString("15"));
    f.render();
    QCOMPARE(QString::fromStdString(f.view.geometry().xLabels().at(0)), QString("-15"));
    QCOMPARE(QString::fromStdString(f.view.geometry().xLabels().at(1)), QString("0"));

    // A range edited without its increment takes the increment shown; the other axis keeps its count.
    field(f.view, "maximumXTextField")->setText("280");
    click(f.view, "okButton");
    QCOMPARE(f.view.geometry().maxXLabels(), 20); // 300 / 15
    QCOMPARE(f.view.geometry().maxYLabels(), 10);
}

void TestPlotView::panelCancelChangesNothing() {
    View400x300 f;
    f.view.displayPlot(hundredByFifty());
    f.view.editDrawingParameters();
    field(f.view, "plotTitleTextField")->setText("Edited");
    field(f.view, "maximumXTextField")->setText("1000");
    click(f.view, "cancelButton");
    QVERIFY(!f.view.parametersPanel()->isVisible());
    QCOMPARE(f.view.plotTitle(), QString("Population v Time"));
    QCOMPARE(f.view.dataRect(), Rect(0, 0, 100, 50));
}

void TestPlotView::panelOkWithoutEditsChangesNothing() {
    // The fields must read back as the very numbers shown: rounded to 15 digits, a 0.7 x 541.412473 plot
    // lost a tick on both axes and every label changed.
    View400x300 f;
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> exponent(-6.0, 9.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 1500; ++i) {
        const double scale = std::pow(10.0, exponent(random));
        const double x = i == 0 ? 0.0 : unit(random) * scale;
        const double y = i == 0 ? 0.0 : unit(random) * scale;
        const double width = i == 0 ? 0.7 : (unit(random) + 1.001) * scale;
        const double height = i == 0 ? 541.412473 : (unit(random) + 1.001) * scale;
        auto plot = plotRecord(10, 10);
        add(plot, Curve::curveWithX(Value(makeColumn({x, x + width})), Value(makeColumn({y, y + height}))));
        f.view.displayPlot(plot);
        const Rect before = f.view.dataRect();
        const int xLabels = f.view.geometry().maxXLabels();
        const int yLabels = f.view.geometry().maxYLabels();
        f.render();
        const PlotGeometry drawn = f.view.geometry();
        f.view.editDrawingParameters();
        // The increments shown are the steps between the ticks drawn.
        const Rect& area = drawn.plotRect();
        const Rect& range = drawn.viewRect();
        const double xShown = field(f.view, "xTicIncrementTextField")->text().toDouble();
        const double yShown = field(f.view, "yTicIncrementTextField")->text().toDouble();
        if (drawn.xTicks().size() > 1) {
            const double step = (drawn.xTicks()[1] - drawn.xTicks()[0]) / area.width() * range.width();
            QVERIFY2(std::abs(step - xShown) <= 1e-6 * xShown, qPrintable(QString::number(step, 'g', 17)));
        }
        if (drawn.yTicks().size() > 1) {
            const double step = (drawn.yTicks()[1] - drawn.yTicks()[0]) / area.height() * range.height();
            QVERIFY2(std::abs(step - yShown) <= 1e-6 * yShown, qPrintable(QString::number(step, 'g', 17)));
        }
        click(f.view, "okButton");
        f.render();
        const QString which = QString("%1 %2 %3 %4")
                                  .arg(x, 0, 'g', 17)
                                  .arg(y, 0, 'g', 17)
                                  .arg(width, 0, 'g', 17)
                                  .arg(height, 0, 'g', 17);
        QVERIFY2(f.view.dataRect() == before, qPrintable(which));
        QVERIFY2(f.view.geometry().maxXLabels() == xLabels && f.view.geometry().maxYLabels() == yLabels,
                 qPrintable(which));
        QVERIFY2(f.view.geometry().xLabels() == drawn.xLabels() &&
                     f.view.geometry().yLabels() == drawn.yLabels(),
                 qPrintable(which));
    }
}

void TestPlotView::panelWithoutIncrementRemovesAllTicks() {
    View400x300 f;
    f.view.displayPlot(hundredByFifty());
    f.view.editDrawingParameters();
    field(f.view, "xTicIncrementTextField")->setText("0");
    click(f.view, "okButton");
    f.render();
    QVERIFY(f.view.geometry().xTicks().empty());
    QVERIFY(f.view.geometry().yTicks().empty());
}

void TestPlotView::toggledTwiceDrawsTheSamePicture() {
    View400x300 f;
    f.view.displayPlot(hundredByFifty());
    const QImage before = f.render();
    f.view.toggleDisplayGrid();
    const QImage grid = f.render();
    f.view.toggleDisplayGrid();
    f.view.toggleLogLinearYAxis();
    const QImage logarithmic = f.render();
    f.view.toggleLogLinearYAxis();
    QVERIFY(grid != before && logarithmic != before);
    QCOMPARE(f.render(), before);
}

QTEST_MAIN(TestPlotView)
#include "tst_plotview.moc"
