// Tracing data curves for a view: the per-column reduction, the clipping, the index that lets a frame of
// millions of points skip what a column does not show, and the rule that the indexed trace is exactly the
// trace of every point.
#include "ColumnReducer.h"
#include "Curve.h"
#include "CurveClipper.h"
#include "CurveIndex.h"
#include "CurveTracer.h"
#include "PlotGeometry.h"
#include "RecordKeys.h"

#include <QtTest>

#include <cmath>
#include <random>

using namespace orvane;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A random walk with flat stretches (ties), jumps, and a few points without a number.
std::pair<ColumnPtr, ColumnPtr> walk(std::size_t n, bool withGaps) {
    auto xs = makeColumn(), ys = makeColumn();
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    double y = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 5000 < 3000)
            y += step(random);
        if (i % 77777 == 0)
            y += 500 * step(random);
        xs->push_back(static_cast<double>(i) / 1000.0);
        ys->push_back(withGaps && (i % 100003 == 17 || i % 250007 < 3) ? kNaN : std::round(y));
    }
    return {xs, ys};
}

DictionaryPtr plotOf(const DictionaryPtr& curve) {
    auto plot = makeDictionary();
    auto curves = makeList();
    curves->push_back(Value(curve));
    plot->set(keys::curves, curves);
    plot->set(keys::xTicks, 0);
    plot->set(keys::yTicks, 0);
    return plot;
}

ListPtr listOf(const Column& c) {
    auto list = makeList();
    for (double v : c)
        list->push_back(Value(v));
    return list;
}

} // namespace

class TestCurveTracer : public QObject {
    Q_OBJECT
private slots:
    void reducerKeepsExtremesAndCrossings();
    void clipperCutsAwayWhatCannotBeSeen();
    void indexFindsTheFirstExtremesOfAnyRun();
    void indexedTraceIsTheTraceOfEveryPoint_data();
    void indexedTraceIsTheTraceOfEveryPoint();
};

void TestCurveTracer::reducerKeepsExtremesAndCrossings() {
    // One point in column 0, a dense zigzag in column 3, one point in column 9.
    std::vector<Point> in{{0.5, 0}};
    for (int i = 0; i < 200; ++i)
        in.push_back({3.0 + i / 200.0, (i % 2 ? 1.0 : -1.0) * (i == 57 ? 50 : i == 140 ? 60 : 10)});
    in.push_back({9.5, 0});
    std::vector<Point> out;
    ColumnReducer reducer;
    auto keep = [&](double x, double y) { out.push_back({x, y}); };
    for (const Point& p : in)
        reducer.add(p.x, p.x, p.y, keep);
    reducer.flush(keep);
    // Entry, lowest, highest in their order along the curve, exit: the segments between columns stay.
    const std::vector<Point> expected{in[0], in[1], in[58], in[141], in[200], in[201]};
    QVERIFY(out == expected);
}

void TestCurveTracer::clipperCutsAwayWhatCannotBeSeen() {
    CurveClipper clipper(Rect(0, 0, 10, 10));
    clipper.moveTo({-1e38, 5});
    clipper.lineTo({1e38, 5}); // crosses: cut at both edges
    clipper.lineTo({20, 20});  // outside
    clipper.lineTo({5, 5});    // enters
    clipper.lineTo({6, 6});
    clipper.lineTo({kNaN, 0}); // breaks the line
    clipper.lineTo({7, 7});
    clipper.lineTo({8, 7});
    const auto pieces = clipper.finish();
    QCOMPARE(pieces.size(), std::size_t(3));
    QVERIFY(pieces[0] == (std::vector<Point>{{0, 5}, {10, 5}}));
    QVERIFY(pieces[1] == (std::vector<Point>{{10, 10}, {5, 5}, {6, 6}}));
    QVERIFY(pieces[2] == (std::vector<Point>{{7, 7}, {8, 7}}));
}

// Against a plain scan, over runs of every size from one point to the whole curve, ending inside blocks
// and on their edges (one run in ten of any length); ties keep the first, a value without a number spoils the
// run.
void TestCurveTracer::indexFindsTheFirstExtremesOfAnyRun() {
    const auto [xs, ys] = walk(300'000, true);
    const CurveIndex index(*xs, *ys);
    QVERIFY(index.ascending());
    QVERIFY(index.hasSummaries());
    std::mt19937_64 random(11);
    std::vector<std::pair<std::size_t, std::size_t>> runs{
        {0, ys->size()}, {0, 1}, {64, 128}, {4095, 4097}, {262143, 262145}};
    for (int k = 0; k < 3000; ++k) {
        const std::size_t from = random() % ys->size();
        const std::size_t length = 1 + random() % (k % 10 == 9 ? ys->size() : k % 2 == 0 ? 200 : 20000);
        runs.push_back({from, std::min(ys->size(), from + length)});
    }
    for (const auto& [from, to] : runs) {
        std::size_t low = from, high = from;
        bool numbers = true;
        for (std::size_t i = from; i < to; ++i) {
            numbers = numbers && !std::isnan((*ys)[i]);
            if ((*ys)[i] < (*ys)[low])
                low = i;
            if ((*ys)[i] > (*ys)[high])
                high = i;
        }
        const CurveIndex::Extremes e = index.extremes(from, to);
        const QString where = QString("run %1-%2").arg(from).arg(to);
        QVERIFY2(e.numbers == numbers, qPrintable(where));
        if (numbers) {
            QVERIFY2(e.low == low, qPrintable(where));
            QVERIFY2(e.high == high, qPrintable(where));
        }
    }
    // x that goes back, or has a value without a number, is not ascending.
    QVERIFY(!CurveIndex(Column{0, 1, 0.5}, Column{0, 0, 0}).ascending());
    QVERIFY(!CurveIndex(Column{0, kNaN, 2}, Column{0, 0, 0}).ascending());
}

// The same points given as a list are never indexed and are walked point by point: the trace must be
// the same, point for point, at any zoom, column width and axis.
void TestCurveTracer::indexedTraceIsTheTraceOfEveryPoint_data() {
    QTest::addColumn<double>("from"); // of the x range, as a fraction
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("columnWidth");
    QTest::addColumn<bool>("logarithmic");
    QTest::addRow("whole, pixel columns") << 0.0 << 1.0 << 1.0 << false;
    QTest::addRow("whole, fine vector columns") << 0.0 << 1.0 << 1.0 / 16 << false;
    QTest::addRow("whole, device scale 2") << 0.0 << 1.0 << 0.5 << false;
    QTest::addRow("a hundredth") << 0.45 << 0.01 << 1.0 << false;
    QTest::addRow("a ten-thousandth") << 0.3 << 0.0001 << 1.0 << false;
    QTest::addRow("over the first point") << -0.001 << 0.01 << 1.0 << false;
    QTest::addRow("past the last point") << 0.995 << 0.02 << 1.0 << false;
    QTest::addRow("logarithmic y") << 0.2 << 0.3 << 1.0 << true;
    QTest::addRow("every point") << 0.1 << 0.5 << 0.0 << false;
}

void TestCurveTracer::indexedTraceIsTheTraceOfEveryPoint() {
    QFETCH(double, from);
    QFETCH(double, width);
    QFETCH(double, columnWidth);
    QFETCH(bool, logarithmic);
    // Made once for every row: the lists are slow to build.
    static const auto [xs, ys] = walk(300'000, true);
    static const DictionaryPtr curves[2] = {Curve::curveWithX(Value(xs), Value(ys)),
                                            Curve::curveWithX(Value(listOf(*xs)), Value(listOf(*ys)))};
    const double span = xs->back();
    CurveTracer::Pieces traced[2];
    for (int list = 0; list < 2; ++list) {
        const DictionaryPtr& curve = curves[list];
        PlotGeometry g;
        g.setFrame(Rect(0, 0, 800, 600));
        g.displayPlot(plotOf(curve));
        const Rect whole = g.viewRect();
        g.setViewRect(Rect(from * span, whole.minY(), width * span, whole.height()));
        g.setYAxisIsLogarithmic(logarithmic);
        CurveTracer tracer;
        traced[list] = tracer.dataCurvePieces(g, *curve, {columnWidth, 0.5, 4.0});
    }
    QVERIFY(!traced[0].empty());
    QCOMPARE(traced[0].size(), traced[1].size());
    for (std::size_t k = 0; k < traced[0].size(); ++k) {
        QVERIFY2(traced[0][k] == traced[1][k],
                 qPrintable(QString("piece %1 of %2").arg(k).arg(traced[0].size())));
    }
}

QTEST_APPLESS_MAIN(TestCurveTracer)
#include "tst_curvetracer.moc"
