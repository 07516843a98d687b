// The plot view's numeric core: ranges from records, spacing, ticks and labels, label fitting, mapping,
// colours, the shapes of the drawing pass, and how the plot and its curves are set.
#include "Curve.h"
#include "NumberText.h"
#include "PlotGeometry.h"
#include "RecordKeys.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace orvane;

// Registered so that rectangles and records can be columns of test data; this has to stand outside
// the namespaces.
Q_DECLARE_METATYPE(orvane::Rect)
Q_DECLARE_METATYPE(orvane::DictionaryPtr)

namespace {

ColumnPtr column(std::initializer_list<double> values) {
    return makeColumn(Column(values));
}

// The two lists may differ in length; boundingRectOfPlot_data relies on that to show that unpaired
// values are ignored.
DictionaryPtr dataCurve(std::initializer_list<double> xs, std::initializer_list<double> ys) {
    return Curve::curveWithX(Value(column(xs)), Value(column(ys)));
}

// Sets no limits, tick counts or axis kind, so a test that needs one adds the key to the record it
// gets back, before showing it.
DictionaryPtr plotWith(std::vector<DictionaryPtr> curves) {
    auto plot = makeDictionary();
    plot->set(keys::longTitle, "Population v Time");
    plot->set(keys::xAxisLabel, "Time");
    plot->set(keys::yAxisLabel, "Population");
    auto list = makeList();
    for (auto& c : curves)
        list->push_back(Value(c));
    plot->set(keys::curves, list);
    return plot;
}

// A view of 400 × 300 whose visible range is r, with n intervals wanted on both axes and labels that never
// overlap.
PlotGeometry viewShowing(const Rect& r, int xTicks, int yTicks, bool logarithmic = false) {
    PlotGeometry g;
    // This frame leaves a plotting area of 300 × 240 with its lower left corner at (50, 30). The
    // pixel values expected throughout the tests follow from these four numbers.
    g.setFrame(Rect(0, 0, 400, 300));
    g.setViewRect(r);
    g.setMaxXLabels(xTicks);
    g.setMaxYLabels(yTicks);
    g.setYAxisIsLogarithmic(logarithmic);
    g.setTextMeasurer([](const std::string&) { return Rect(0, 0, 1, 1); });
    return g;
}

QStringList toQt(const std::vector<std::string>& v) {
    QStringList out;
    for (const auto& s : v)
        out << QString::fromStdString(s);
    return out;
}

// The first two placed labels that overlap, x and y labels alike, or nothing. The first x label, when
// moved off its tick, must also stay 4 units clear of the second: closer, the two read as one number.
QString firstOverlap(const PlotGeometry& g) {
    // Ticks are offsets from the plotting area's edge, so minX plus the first tick is where an
    // unmoved label is centred. A different midX means that the label was pushed away from the
    // corner.
    const auto& x = g.xLabelBoxes();
    if (x.size() > 1 && x[0].midX() != g.plotRect().minX() + g.xTicks()[0] && x[1].minX() - x[0].maxX() < 4)
        return "moved x " + QString::fromStdString(g.xLabels()[0]) + " beside x " +
               QString::fromStdString(g.xLabels()[1]);
    struct Placed {
        QString name;
        Rect box;
    };
    // Both axes go into one list, so that the x label and the y label meeting at the lower left
    // corner are compared with each other too. The names tell a failing test which two collide.
    std::vector<Placed> placed;
    // The labels are read with at(), so a box without a text throws here instead of reading past
    // the end.
    for (std::size_t i = 0; i < g.xLabelBoxes().size(); ++i)
        placed.push_back({"x " + QString::fromStdString(g.xLabels().at(i)), g.xLabelBoxes()[i]});
    for (std::size_t i = 0; i < g.yLabelBoxes().size(); ++i)
        placed.push_back({"y " + QString::fromStdString(g.yLabels().at(i)), g.yLabelBoxes()[i]});
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            if (intersects(placed[i].box, placed[j].box))
                return placed[i].name + " and " + placed[j].name;
    return {};
}

// arg() writes six significant digits, so comparing these texts ignores rounding errors in the
// last places and shows the numbers when a test fails.
QString rectText(const Rect& r) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.minX()).arg(r.minY()).arg(r.width()).arg(r.height());
}

} // namespace

// Slots whose names end in _data supply the rows for the slot of the same name, which runs once
// for each row. The tests of ticks, labels and mapping start from viewShowing, which sets a
// visible range directly; those of ranges and curves go through displayPlot with a record from
// plotWith. Where both are used, displayPlot comes first, because it replaces the visible range
// and the wanted counts.
class TestPlotGeometry : public QObject {
    Q_OBJECT

private slots:
    void spacing_data();
    void spacing();

    void boundingRectOfPlot_data();
    void boundingRectOfPlot();
    void curvePadding_data();
    void curvePadding();
    void logarithmicMinimum_data();
    void logarithmicMinimum();

    void linearTicks_data();
    void linearTicks();
    void ticksFollowTheMapping();
    void emptyCountClearsBothAxes();
    void degenerateRangeKeepsItsAxis();
    void logarithmicTicks_data();
    void logarithmicTicks();
    void labelTexts_data();
    void labelTexts();

    void labelFitting_data();
    void labelFitting();
    void placedLabelsNeverOverlap_data();
    void placedLabelsNeverOverlap();
    void incrementsShown_data();
    void incrementsShown();

    void mappingRoundTrips_data();
    void mappingRoundTrips();
    void logarithmicMapping();

    void colours();
    void settingThePlot();
    void aPlotChoosesItsYAxis();
    void addingAndRemovingCurves();
    void viewWithoutMouseDelegateShowsTheData();

    void rectanglesOfAView();
    void firstTickOnTheAxisHasNoMark();
    void specialCurvesSpanTheVisibleRange_data();
    void specialCurvesSpanTheVisibleRange();
    void imagePlacement();
    void textPlacement();
};

void TestPlotGeometry::spacing_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("floor");
    QTest::addColumn<double>("ceiling");
    QTest::addColumn<double>("round");
    // The remainder over the lower multiple decides: 0.2 is below 0.5 / 1.95 = 0.2564, so 7.2 goes
    // down to 7.0, while the 0.3 of the next row takes 2.3 up to 2.5.
    QTest::addRow("7.2 by 0.5 rounds down") << 7.2 << 0.5 << 7.0 << 7.5 << 7.0;
    QTest::addRow("2.3 by 0.5 rounds up") << 2.3 << 0.5 << 2.0 << 2.5 << 2.5;
    // Exactly halfway goes down, because 0.25 is still under 0.2564. The next row, with a
    // remainder of 0.2565, is the first side of the threshold that goes up.
    QTest::addRow("2.25 by 0.5 rounds down") << 2.25 << 0.5 << 2.0 << 2.5 << 2.0;
    QTest::addRow("just past s/1.95 rounds up") << 2.2565 << 0.5 << 2.0 << 2.5 << 2.5;
    QTest::addRow("exact multiple") << 30.0 << 10.0 << 30.0 << 30.0 << 30.0;
    // Floor means towards minus infinity, not towards 0: -7.2 lies 0.3 above -7.5, so it rounds up
    // to -7.0.
    QTest::addRow("negative value") << -7.2 << 0.5 << -7.5 << -7.0 << -7.0;
    // A spacing that is not above 0 has no multiples, and all three functions answer 0 instead of
    // dividing by it.
    QTest::addRow("spacing 0") << 5.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::addRow("negative spacing") << 5.0 << -1.0 << 0.0 << 0.0 << 0.0;
}

void TestPlotGeometry::spacing() {
    QFETCH(double, v);
    QFETCH(double, s);
    QFETCH(double, floor);
    QCOMPARE(PlotGeometry::floorWithSpacing(v, s), floor);
    QFETCH(double, ceiling);
    QCOMPARE(PlotGeometry::ceilingWithSpacing(v, s), ceiling);
    QFETCH(double, round);
    QCOMPARE(PlotGeometry::roundWithSpacing(v, s), round);
}

void TestPlotGeometry::boundingRectOfPlot_data() {
    QTest::addColumn<DictionaryPtr>("plot");
    QTest::addColumn<Rect>("expected");

    // A line has no extent of its own, so the range can come only from the record's limits. It
    // takes all four of them: without yMax the other three are dropped and the unit square is
    // used.
    auto special = [](bool withYMax) {
        auto p = plotWith({Curve::lineWithSlope(1, 0)});
        p->set(keys::xMin, 0.0);
        p->set(keys::xMax, 100.0);
        p->set(keys::yMin, 0.0);
        if (withYMax)
            p->set(keys::yMax, 50.0);
        return p;
    };
    QTest::addRow("only special curves, all limits") << special(true) << Rect(0, 0, 100, 50);
    QTest::addRow("only special curves, a limit missing") << special(false) << Rect(0, 0, 1, 1);

    // xMin = 5 lies inside the data's 0 to 10 and changes nothing; yMax = 20 lies above 8 and
    // raises the top, so the height is 20 - 2 = 18.
    auto widened = plotWith({dataCurve({0, 10}, {2, 8})});
    widened->set(keys::xMin, 5.0);
    widened->set(keys::yMax, 20.0);
    QTest::addRow("limits only widen") << widened << Rect(0, 2, 10, 18);

    // The number at the front of the text counts and the rest is ignored: -5, which gives a width
    // of 10 - (-5) = 15.
    auto textLimit = plotWith({dataCurve({0, 10}, {2, 8})});
    textLimit->set(keys::xMin, " -5 apples");
    QTest::addRow("limit given as text") << textLimit << Rect(-5, 2, 15, 6);

    // x runs from -1 to 10 and y from 2 to 30, each end taken from whichever curve reaches
    // further.
    QTest::addRow("union of two curves")
        << plotWith({dataCurve({0, 10}, {2, 8}), dataCurve({-1, 3}, {5, 30})}) << Rect(-1, 2, 11, 28);
    // 99 has no y value beside it, so the width stays 10.
    QTest::addRow("only the shorter list's points count")
        << plotWith({dataCurve({0, 10, 99}, {2, 8})}) << Rect(0, 2, 10, 6);
    // The first curve has no height. Its range, x up to 100 included, gives way to that of the
    // next curve instead of being joined with it.
    QTest::addRow("a constant series first is replaced")
        << plotWith({dataCurve({0, 100}, {7, 7}), dataCurve({1, 2}, {3, 4})}) << Rect(1, 3, 1, 1);
    // With nothing to replace it, the flat range is kept as it is, with height 0.
    QTest::addRow("a constant series alone keeps its line")
        << plotWith({dataCurve({0, 100}, {7, 7})}) << Rect(0, 7, 100, 0);
    // The second flat curve replaces the first and still has no height, so the result is the unit
    // square and not a range from 7 to 9.
    QTest::addRow("two constant series give no range")
        << plotWith({dataCurve({0, 100}, {7, 7}), dataCurve({0, 100}, {9, 9})}) << Rect(0, 0, 1, 1);

    // One text in place of a list is enough to leave the curve out, even though the y data are a
    // proper column.
    auto notLists = makeDictionary();
    notLists->set(keys::xData, "1 2 3");
    notLists->set(keys::yData, column({1, 2, 3}));
    QTest::addRow("data that are not lists count as no curve") << plotWith({notLists}) << Rect(0, 0, 1, 1);
    QTest::addRow("an empty data list counts as no curve")
        << plotWith({Curve::curveWithX(Value(makeList()), Value(makeList()))}) << Rect(0, 0, 1, 1);

    // The corner keeps its -1e308, and only the width and height are cut to 1e38. They would
    // otherwise be about 1e308 each.
    auto huge = plotWith({dataCurve({0, 1}, {0, 1})});
    huge->set(keys::xMin, -1e308);
    huge->set(keys::yMax, 1e308);
    QTest::addRow("extent capped at 1e38") << huge << Rect(-1e308, 0, 1e38, 1e38);
}

void TestPlotGeometry::boundingRectOfPlot() {
    QFETCH(DictionaryPtr, plot);
    QFETCH(Rect, expected);
    PlotGeometry g;
    // No change handler is set, so the visible range follows the data range, and both are checked
    // against the same rectangle.
    g.displayPlot(plot);
    QCOMPARE(rectText(g.dataRect()), rectText(expected));
    QCOMPARE(rectText(g.viewRect()), rectText(expected));
}

void TestPlotGeometry::curvePadding_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("top");
    // The padding is a share of the curve's own height and is added at the top: 50 + 0.1 × 50 = 55
    // here, and 50 + 0.1 × 40 = 54 in the next row.
    QTest::addRow("from 0") << 0.0 << 50.0 << 55.0;
    QTest::addRow("from 10") << 10.0 << 50.0 << 54.0;
}

void TestPlotGeometry::curvePadding() {
    QFETCH(double, low);
    QFETCH(double, high);
    auto curve = dataCurve({1, 3}, {low, high});
    curve->set(keys::yPadding, 0.1);
    // On x the padding goes to the right only: 3 + 0.5 × 2 = 4, while the left edge stays at 1.
    curve->set(keys::xPadding, 0.5);
    const Rect r = PlotGeometry::boundingRectOfCurve(*curve);
    QCOMPARE(r.minY(), low);
    QFETCH(double, top);
    QCOMPARE(r.maxY(), top);
    QCOMPARE(r.minX(), 1.0);
    QCOMPARE(r.maxX(), 4.0);
}

void TestPlotGeometry::logarithmicMinimum_data() {
    QTest::addColumn<double>("smallestY");
    QTest::addColumn<double>("minimum");
    // The minimum is the next power of ten under the smallest y value: 1 for 5, and 0.01 for 0.03.
    QTest::addRow("5") << 5.0 << 1.0;
    // A value that is itself a power of ten gets the one below it, so that its point does not lie
    // on the axis.
    QTest::addRow("100") << 100.0 << 10.0;
    QTest::addRow("0.03") << 0.03 << 0.01;
    // 0 and negative values have no logarithm; 1e-6 takes their place as the lowest value of the
    // axis.
    QTest::addRow("0") << 0.0 << 1e-6;
    QTest::addRow("negative") << -4.0 << 1e-6;
}

void TestPlotGeometry::logarithmicMinimum() {
    QFETCH(double, smallestY);
    PlotGeometry g;
    g.displayPlot(plotWith({dataCurve({0, 1}, {smallestY, 1000})}));
    QFETCH(double, minimum);
    QCOMPARE(g.logarithmicMinY(), minimum);
}

void TestPlotGeometry::linearTicks_data() {
    QTest::addColumn<Rect>("view");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<QStringList>("xLabels");
    QTest::addColumn<QStringList>("yLabels");

    QTest::addRow("0 to 100") << Rect(0, 0, 100, 100) << 10
                              << QString("0 10 20 30 40 50 60 70 80 90 100").split(' ')
                              << QString("0 10 20 30 40 50 60 70 80 90 100").split(' ');
    // The step of 0.1 gives every label one decimal, so the ends read 0.0 and 1.0 and not 0 and 1.
    QTest::addRow("0 to 1") << Rect(0, 0, 1, 1) << 10
                            << QString("0.0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0").split(' ')
                            << QString("0.0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0").split(' ');
    // 23 / 10 = 2.3 is rounded to a step of 2.5, so the last tick is 22.5 and there are ten labels
    // instead of eleven.
    QTest::addRow("0 to 23") << Rect(0, 0, 23, 23) << 10
                             << QString("0.0 2.5 5.0 7.5 10.0 12.5 15.0 17.5 20.0 22.5").split(' ')
                             << QString("0.0 2.5 5.0 7.5 10.0 12.5 15.0 17.5 20.0 22.5").split(' ');
    // From 1e4 on the labels carry one more digit, since 1.2e4 and 1.4e4 would otherwise both read
    // 1e4.
    QTest::addRow("0 to 20000")
        << Rect(0, 0, 20000, 20000) << 10
        << QString("0 2e3 4e3 6e3 8e3 1.0e4 1.2e4 1.4e4 1.6e4 1.8e4 2.0e4").split(' ')
        << QString("0 2e3 4e3 6e3 8e3 1.0e4 1.2e4 1.4e4 1.6e4 1.8e4 2.0e4").split(' ');
    // The raw step is 15000 on both axes. x keeps it, as a multiple of 5000; y rounds to a
    // multiple of 10000, and halfway goes down, so it has a step of 10000 and sixteen labels
    // although ten intervals were asked for.
    QTest::addRow("0 to 150000: half decades on x, whole decades on y")
        << Rect(0, 0, 150000, 150000) << 10
        << QString("0 1.5e4 3.0e4 4.5e4 6.0e4 7.5e4 9.0e4 1.05e5 1.20e5 1.35e5 1.50e5").split(' ')
        << QString("0 1e4 2e4 3e4 4e4 5e4 6e4 7e4 8e4 9e4 1.0e5 1.1e5 1.2e5 1.3e5 1.4e5 1.5e5").split(' ');
    // The raw step of 1.3 becomes 1.5. The first multiple above 0.1 is then 1.5 itself, already
    // past the top of 1.4.
    QTest::addRow("0.1 to 1.4 in one interval: no tick inside")
        << Rect(0.1, 0.1, 1.3, 1.3) << 1 << QStringList() << QStringList();
    QTest::addRow("negative range above 1000")
        << Rect(-6000, -6000, 12000, 12000) << 6 << QString("-6e3 -4e3 -2e3 0 2e3 4e3 6e3").split(' ')
        << QString("-6e3 -4e3 -2e3 0 2e3 4e3 6e3").split(' ');
}

void TestPlotGeometry::linearTicks() {
    QFETCH(Rect, view);
    QFETCH(int, intervals);
    PlotGeometry g = viewShowing(view, intervals, intervals);
    g.updateTicks();
    QFETCH(QStringList, xLabels);
    QCOMPARE(toQt(g.xLabels()), xLabels);
    QFETCH(QStringList, yLabels);
    QCOMPARE(toQt(g.yLabels()), yLabels);
    // Ticks and labels run in parallel: the label at an index belongs to the tick at the same
    // index.
    QCOMPARE(g.xTicks().size(), g.xLabels().size());
    QCOMPARE(g.yTicks().size(), g.yLabels().size());
}

void TestPlotGeometry::ticksFollowTheMapping() {
    // The range starts off a multiple of the step, at 5 and 10. One x unit takes 3 pixels and one
    // y unit 1.2, so the tick at 25 lies (25 - 5) × 3 = 60 from the left edge, and the one at 50
    // lies (50 - 10) × 1.2 = 48 from the bottom.
    PlotGeometry g = viewShowing(Rect(5, 10, 100, 200), 4, 4);
    g.updateTicks();
    // Spacing 25 from 25 to 100 on x, 50 from 50 to 200 on y: offsets from the plotting area's edges.
    QCOMPARE(g.xTicks(), (std::vector<double>{60, 135, 210, 285}));
    QCOMPARE(g.yTicks(), (std::vector<double>{48, 108, 168, 228}));
    QCOMPARE(toQt(g.xLabels()), QString("25 50 75 100").split(' '));
}

void TestPlotGeometry::emptyCountClearsBothAxes() {
    auto plot = plotWith({dataCurve({0, 100}, {0, 100})});
    // Only x asks for no ticks, yet y loses its own as well, in spite of its count of 10.
    plot->set(keys::xTicks, 0);
    plot->set(keys::yTicks, 10);
    PlotGeometry g = viewShowing(Rect(0, 0, 100, 100), 10, 10);
    g.updateTicks();
    // Ticks have to exist first, or the empty lists at the end would prove nothing about clearing.
    QVERIFY(!g.yTicks().empty());
    g.displayPlot(plot);
    g.updateTicks();
    QVERIFY(g.xTicks().empty() && g.yTicks().empty() && g.xLabels().empty() && g.yLabels().empty());
}

void TestPlotGeometry::degenerateRangeKeepsItsAxis() {
    PlotGeometry g = viewShowing(Rect(0, 0, 100, 100), 10, 10);
    g.updateTicks();
    const auto xTicks = g.xTicks();
    // A negative width gives x no usable range, so x keeps its earlier ticks while y is worked out
    // anew: 50 / 10 is a step of 5.
    g.setViewRect(Rect(0, 0, -100, 50));
    g.updateTicks();
    QCOMPARE(g.xTicks(), xTicks);
    QCOMPARE(toQt(g.yLabels()), QString("0 5 10 15 20 25 30 35 40 45 50").split(' '));

    // A range that no finite spacing can divide gives no ticks and does not hang.
    g.setViewRect(Rect(0, 0, std::numeric_limits<double>::infinity(), 50));
    g.updateTicks();
    QVERIFY(g.xTicks().empty());
}

void TestPlotGeometry::logarithmicTicks_data() {
    QTest::addColumn<double>("smallestY");
    QTest::addColumn<Rect>("view");
    QTest::addColumn<QStringList>("labels");
    // The view starts at 0, which a logarithmic axis cannot show, so the axis starts at the
    // minimum derived from the data, 1 for a smallest value of 5.
    QTest::addRow("data from 5") << 5.0 << Rect(0, 0, 100, 1000) << QString("1e0 1e1 1e2 1e3").split(' ');
    QTest::addRow("data reaching 0") << 0.0 << Rect(0, 0, 100, 1000)
                                     << QString("1e-6 1e-5 1e-4 1e-3 1e-2 1e-1 1e0 1e1 1e2 1e3").split(' ');
    // Here the view's own bottom of 20 is above that minimum and decides, so 1e0 and 1e1 are left
    // out.
    QTest::addRow("view bottom above the minimum")
        << 5.0 << Rect(0, 20, 100, 4980) << QString("1e2 1e3").split(' ');
    // The view runs from 20 to 50, between 1e1 and 1e2.
    QTest::addRow("no power of ten in view") << 5.0 << Rect(0, 20, 100, 30) << QStringList();
    QTest::addRow("top not above 0") << 5.0 << Rect(0, -20, 100, 10) << QStringList();
}

void TestPlotGeometry::logarithmicTicks() {
    QFETCH(double, smallestY);
    QFETCH(Rect, view);
    // The range is left empty because displayPlot replaces it, and the wanted counts with it; both
    // are set again afterwards. The logarithmic axis survives, since the record does not name an
    // axis kind.
    PlotGeometry g = viewShowing(Rect(), 10, 10, true);
    g.displayPlot(plotWith({dataCurve({0, 100}, {smallestY, 1000})}));
    g.setViewRect(view);
    g.setMaxXLabels(10);
    g.setMaxYLabels(10);
    g.updateTicks();
    QFETCH(QStringList, labels);
    QCOMPARE(toQt(g.yLabels()), labels);
    // The exponent is read back from the label, "-6" out of "1e-6". Subtracting 30, the bottom of
    // the plotting area, turns the position into an offset, which is what the ticks hold.
    for (std::size_t i = 0; i < g.yTicks().size(); ++i)
        QCOMPARE(g.yTicks()[i], g.pixelYFromDataY(std::pow(10.0, std::stod(g.yLabels()[i].substr(2)))) - 30);
}

void TestPlotGeometry::labelTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QString>("label");
    // The spacing, not the value, fixes the number of decimals: 5 is written 5.0 at a spacing of
    // 2.5, and 0.25 is written 0.250 at 0.125, so that the labels of one axis match.
    QTest::addRow("spacing 10") << 20.0 << 10.0 << "20";
    QTest::addRow("spacing 0.1") << 0.1 << 0.1 << "0.1";
    QTest::addRow("spacing 2.5") << 5.0 << 2.5 << "5.0";
    QTest::addRow("spacing 0.05") << 0.05 << 0.05 << "0.05";
    QTest::addRow("spacing 0.125") << 0.25 << 0.125 << "0.250";
    QTest::addRow("rounded to an integer") << 2.6 << 1.0 << "3";
    // Zero has no exponent to show and stays a plain 0 among labels such as 2e3.
    QTest::addRow("zero above 1000") << 0.0 << 2000.0 << "0";
    QTest::addRow("one digit") << 2000.0 << 2000.0 << "2e3";
    QTest::addRow("two digits") << 10000.0 << 2000.0 << "1.0e4";
    // Two decimals are needed at this spacing: with only one, the neighbouring ticks 1.05e5 and
    // 1.20e5 would lose the digit that the half steps need.
    QTest::addRow("three digits") << 105000.0 << 15000.0 << "1.05e5";
    QTest::addRow("four digits") << 1234000.0 << 1000.5 << "1.234e6";
    QTest::addRow("large exponent") << 1.05e10 << 1.5e9 << "1.05e10";
    QTest::addRow("negative, one digit") << -2000.0 << 2000.0 << "-2e3";
    QTest::addRow("negative, three digits") << -105000.0 << 15000.0 << "-1.05e5";
    // The spacing of 500 keeps the plain form however large the value is. The number exceeds a
    // 32-bit integer, so a conversion through one would spoil it.
    QTest::addRow("integer beyond 32 bits") << 5e12 << 500.0 << "5000000000000";
}

void TestPlotGeometry::labelTexts() {
    QFETCH(double, value);
    QFETCH(double, spacing);
    QFETCH(QString, label);
    QCOMPARE(QString::fromStdString(PlotGeometry::makeLabelForValue(value, spacing)), label);
}

void TestPlotGeometry::labelFitting_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("xIntervals");
    QTest::addColumn<int>("yIntervals");
    // The 300 × 240 plotting area of a 400 × 300 view with 10 intervals: labels 30 apart on x, 24 on y.
    QTest::addRow("all fit") << 20.0 << 12.0 << 10 << 10;
    // Boxes exactly as wide and as high as the steps share an edge only, and the count stays 10.
    QTest::addRow("touching boxes do not overlap") << 30.0 << 24.0 << 10 << 10;
    // 31 does not fit into 30, so the count is halved to 5 and the labels are 60 apart.
    QTest::addRow("x halved once") << 31.0 << 12.0 << 5 << 10;
    // 61 fits neither 30 nor 60; halving 5 as an integer gives 2. The two axes are fitted
    // separately, so y keeps its 10.
    QTest::addRow("x halved twice") << 61.0 << 12.0 << 2 << 10;
    QTest::addRow("y halved, x kept") << 20.0 << 25.0 << 10 << 5;
    // Halving goes on down to 0, which means no labels at all.
    QTest::addRow("nothing fits") << 500.0 << 500.0 << 0 << 0;
    QTest::addRow("empty boxes") << 0.0 << 0.0 << 10 << 10;
}

void TestPlotGeometry::labelFitting() {
    QFETCH(double, width);
    QFETCH(double, height);
    PlotGeometry g = viewShowing(Rect(0, 0, 100, 100), 10, 10);
    QStringList measured;
    g.setTextMeasurer([&](const std::string& text) {
        measured << QString::fromStdString(text);
        // The box does not start at the origin, so the fitting has to go by its size and not by
        // its far corner.
        return Rect(-2, -3, width, height);
    });
    g.setLabelCount();
    QFETCH(int, xIntervals);
    QCOMPARE(g.xIntervals(), xIntervals);
    QFETCH(int, yIntervals);
    QCOMPARE(g.yIntervals(), yIntervals);
    // The fitting measures texts with two decimals, not the labels finally drawn, which may be
    // shorter or longer. That difference is why updateTicks has to check the placed labels again.
    QVERIFY(measured.contains("0.00") && measured.contains("10.00"));

    // Counts that are not above 0 are handed on unchanged, without any halving.
    g.setMaxXLabels(-3);
    g.setMaxYLabels(0);
    g.setLabelCount();
    QCOMPARE(g.xIntervals(), -3);
    QCOMPARE(g.yIntervals(), 0);
}

void TestPlotGeometry::placedLabelsNeverOverlap_data() {
    QTest::addColumn<Rect>("view");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<double>("charWidth");
    QTest::addColumn<double>("lineHeight");
    // Whether the labels overlap where the count fitted to "%.2f" texts at even steps puts them.
    QTest::addColumn<bool>("crowded");
    // In the 300 × 240 plotting area of a 400 × 300 view.
    QTest::addRow("room to spare") << Rect(0, 0, 100, 50) << 10 << false << 5.0 << 10.0 << false;
    // "0.0" is 15 wide and centred on the corner at x = 50, so it runs into the first y label,
    // which ends at 46. Moved to 50 to 65, it is still 7.5 short of the second label, which starts
    // at 72.5.
    QTest::addRow("first x label moved clear of the corner, room to spare")
        << Rect(0, 0, 1, 1) << 10 << false << 5.0 << 12.0 << false;
    // Now the texts are 18 wide: the moved label ends at 68 and the second starts at 71, which
    // leaves only 3.
    QTest::addRow("first x label moved within 4 of the second")
        << Rect(0, 0, 1, 1) << 10 << false << 6.0 << 12.0 << true;
    // At 21 wide the moved label ends at 71, past the start of the second at 69.5.
    QTest::addRow("first x label moved onto the second")
        << Rect(0, 0, 1, 1) << 10 << false << 7.0 << 12.0 << true;
    // The raw step of 15100 is rounded down to 10000, which makes the ticks 240 / 15.1 = 15.9
    // apart. The fitting had assumed 24, enough for a line height of 20.
    QTest::addRow("y ticks rounded down to whole decades, closer than fitted")
        << Rect(0, 0, 100, 151000) << 10 << false << 4.0 << 20.0 << true;
    // The fitted text "0.00" is 30 wide and just fits, but a step of 0.0015 needs labels such as
    // "0.0015", 45 wide and only 30 apart.
    QTest::addRow("texts longer than the fitted ones")
        << Rect(0, 0, 0.015, 1) << 10 << false << 7.5 << 12.0 << true;
    // Sixty decades share 240 units, so the ticks are 4 apart under texts 12 high.
    QTest::addRow("more decades than room on a logarithmic axis")
        << Rect(0, 1, 100, 1e60) << 10 << true << 5.0 << 12.0 << true;
}

void TestPlotGeometry::placedLabelsNeverOverlap() {
    QFETCH(Rect, view);
    QFETCH(int, intervals);
    QFETCH(bool, logarithmic);
    QFETCH(double, charWidth);
    QFETCH(double, lineHeight);
    PlotGeometry g = viewShowing(view, intervals, intervals, logarithmic);
    g.setTextMeasurer([=](const std::string& text) {
        return Rect(0, 0, static_cast<double>(text.size()) * charWidth, lineHeight);
    });
    // This copy stops after the two inner steps, the count and the ticks, without the thinning
    // that updateTicks adds. It shows that the rows marked crowded really do collide, so that the
    // check on g below is not met by accident.
    PlotGeometry fittedOnly = g;
    fittedOnly.setLabelCount();
    fittedOnly.setTicks();
    QFETCH(bool, crowded);
    QCOMPARE(!firstOverlap(fittedOnly).isEmpty(), crowded);

    g.updateTicks();
    QCOMPARE(firstOverlap(g), QString());
    // Thinning has to drop a label together with its box, or the later ones would be drawn in the
    // wrong places.
    QCOMPARE(g.xLabelBoxes().size(), g.xLabels().size());
    QCOMPARE(g.yLabelBoxes().size(), g.yLabels().size());
    // Thinned, not emptied.
    QVERIFY(!g.xLabels().empty() && !g.yLabels().empty());
    // With room to spare the thinning must leave everything alone, positions as well as texts.
    if (!crowded) {
        QCOMPARE(toQt(g.xLabels()), toQt(fittedOnly.xLabels()));
        QCOMPARE(g.xTicks(), fittedOnly.xTicks());
        QCOMPARE(toQt(g.yLabels()), toQt(fittedOnly.yLabels()));
        QCOMPARE(g.yTicks(), fittedOnly.yTicks());
    }
}

void TestPlotGeometry::incrementsShown_data() {
    QTest::addColumn<Rect>("data");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<bool>("ticks");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    // 0.7 / 10 is already a round 0.07, while 541.41 / 10 = 54.14 is rounded to 55, the step that
    // the ticks take.
    QTest::addRow("steps of the ticks, without rounding errors")
        << Rect(0, 0, 0.7, 541.412473) << 10 << false << true << "0.07"
        << "55";
    // 0.45 / 3 = 0.15 is kept on x as a half step, and 150000 / 3 = 50000 is a whole one on y.
    QTest::addRow("half-decade steps on x, whole decades on y")
        << Rect(0, 0, 0.45, 150000) << 3 << false << true << "0.15"
        << "50000";
    // Decades have no constant step, so the plain quotient of range and count is shown, without
    // rounding.
    QTest::addRow("logarithmic y axis: the range over the count")
        << Rect(0, 0, 100, 220264.657948) << 10 << true << true << "10"
        << "22026.4657948";
    QTest::addRow("ticks off while a zoom animates: the steps drawn once it ends")
        << Rect(0, 0, 0.7, 541.412473) << 10 << false << false << "0.07"
        << "55";
    // A count of 0 gives an increment of 0 and no division.
    QTest::addRow("no count") << Rect(0, 0, 100, 50) << 0 << false << true << "0"
                              << "0";
}

void TestPlotGeometry::incrementsShown() {
    QFETCH(Rect, data);
    QFETCH(int, intervals);
    QFETCH(bool, logarithmic);
    // Zoomed in: the panel shows the data rectangle, and its increments go with it.
    PlotGeometry g = viewShowing(Rect(1, 1, 0.001, 0.001), intervals, intervals, logarithmic);
    // The data rectangle is set apart from the visible range, which is only 0.001 wide. Increments
    // taken from the visible range would come out near 0.0001 and fail.
    g.setDataRect(data);
    QFETCH(bool, ticks);
    g.setTicksEnabled(ticks);
    g.updateTicks();
    const PlotGeometry::Increments shown = g.incrementsShown();
    QFETCH(QString, x);
    QCOMPARE(QString::fromStdString(fieldText(shown.x)), x);
    QFETCH(QString, y);
    QCOMPARE(QString::fromStdString(fieldText(shown.y)), y);
    // Asking for the increments must not leave the zoomed view changed.
    QCOMPARE(g.viewRect(), Rect(1, 1, 0.001, 0.001));
}

void TestPlotGeometry::mappingRoundTrips_data() {
    QTest::addColumn<Rect>("view");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addRow("linear") << Rect(-10, 5, 40, 20) << false << 3.25 << 17.5;
    // Both mappings go on beyond the visible range without clamping, or these points would come
    // back as the edge.
    QTest::addRow("linear, outside the view") << Rect(-10, 5, 40, 20) << false << 400.0 << -33.0;
    QTest::addRow("logarithmic") << Rect(0, 0, 10, 1000) << true << 2.0 << 37.0;
    // 0.003 lies under the view's bottom of 50 and the axis minimum of 1. It is above 0, so it
    // still has a logarithm and a finite position.
    QTest::addRow("logarithmic, below the view") << Rect(0, 50, 10, 950) << true << 2.0 << 3e-3;
}

void TestPlotGeometry::mappingRoundTrips() {
    QFETCH(Rect, view);
    QFETCH(bool, logarithmic);
    QFETCH(double, x);
    QFETCH(double, y);
    const Point p{x, y};
    PlotGeometry g = viewShowing(view, 10, 10, logarithmic);
    // The smallest y value, 5, sets the logarithmic minimum to 1. Showing the plot also resets the
    // visible range, so the row's view is set again on the next line.
    g.displayPlot(plotWith({dataCurve({0, 1}, {5, 6})}));
    g.setViewRect(view);
    const Point back = g.dataPointFromPixelPoint(g.pixelPointFromDataPoint(p));
    QVERIFY(qFuzzyCompare(back.x, p.x));
    QVERIFY(qFuzzyCompare(back.y, p.y));
    // The far corner is compared and not the size, because on a logarithmic axis equal heights in
    // data are not equal heights in pixels.
    const Rect r(p.x, p.y, 2.5, p.y);
    const Rect rBack = g.dataRectFromPixelRect(g.pixelRectFromDataRect(r));
    QVERIFY(qFuzzyCompare(rBack.maxX(), r.maxX()) && qFuzzyCompare(rBack.maxY(), r.maxY()));
    // The view's corners are the plotting area's corners.
    const double bottom = logarithmic ? std::max(view.minY(), g.logarithmicMinY()) : view.minY();
    // In the logarithmic row from 0 to 1000 the bottom edge stands for 1, the minimum; in the row
    // from 50 it stands for the view's own 50.
    QCOMPARE(g.pixelYFromDataY(bottom), 30.0);
    QCOMPARE(g.pixelYFromDataY(view.maxY()), 270.0);
    QCOMPARE(g.pixelXFromDataX(view.minX()), 50.0);
    QCOMPARE(g.pixelXFromDataX(view.maxX()), 350.0);
}

void TestPlotGeometry::logarithmicMapping() {
    PlotGeometry g = viewShowing(Rect(), 10, 10, true);
    g.displayPlot(plotWith({dataCurve({0, 1}, {5, 1000})})); // minimum 1
    g.setViewRect(Rect(0, 0, 1, 1000));
    // Each decade takes a third of the 240 units.
    QCOMPARE(g.pixelYFromDataY(1), 30.0);
    QCOMPARE(g.pixelYFromDataY(10), 110.0);
    QCOMPARE(g.pixelYFromDataY(100), 190.0);
    // A rectangle keeps its corners, not its height.
    const Rect r = g.pixelRectFromDataRect(Rect(0, 10, 1, 90));
    // From 10 to 100 is one decade, 240 / 3 = 80 units, although the data height is 90.
    QCOMPARE(r.minY(), 110.0);
    QCOMPARE(r.height(), 80.0);
    // Values at or below 0 lie infinitely far below.
    QCOMPARE(g.pixelYFromDataY(0), -std::numeric_limits<double>::infinity());
    QCOMPARE(g.pixelYFromDataY(-5), -std::numeric_limits<double>::infinity());
    // A view whose top is not above the minimum falls back to the linear mapping.
    g.setViewRect(Rect(0, 0, 1, 0.5));
    // The top of 0.5 is under the minimum of 1, so no logarithmic range is left. Linearly, 0.25 is
    // half of 0.5 and lands at 30 + 120 = 150; the inverse has to make the same switch.
    QCOMPARE(g.pixelYFromDataY(0.25), 150.0);
    QCOMPARE(g.dataYFromPixelY(150.0), 0.25);
}

void TestPlotGeometry::colours() {
    auto red = dataCurve({0, 1}, {0, 1});
    red->set(keys::color, Color{1, 0, 0, 1});
    PlotGeometry g;
    g.displayPlot(plotWith({red, dataCurve({0, 1}, {0, 2})}));
    QCOMPARE(g.colorForCurveAtIndex(0), (Color{1, 0, 0, 1}));
    // A curve without a colour and an index past the last curve both get the default colour.
    QCOMPARE(g.colorForCurveAtIndex(1), Color{});
    QCOMPARE(g.colorForCurveAtIndex(7), Color{});

    // The override is asked first, and an empty answer means that the curve keeps its own colour.
    g.setColorOverride([](int i) { return i == 1 ? std::optional<Color>(Color{0, 0, 1, 1}) : std::nullopt; });
    QCOMPARE(g.colorForCurveAtIndex(0), (Color{1, 0, 0, 1}));
    QCOMPARE(g.colorForCurveAtIndex(1), (Color{0, 0, 1, 1}));
}

void TestPlotGeometry::settingThePlot() {
    PlotGeometry g;
    int resets = 0;
    // Once a handler is set, moving the view to the new data range is its job. Counting the calls
    // shows which operations announce a new range.
    g.setDataRectChangedHandler([&] {
        ++resets;
        g.setViewRect(g.dataRect());
    });
    auto plot = plotWith({dataCurve({0, 100}, {0, 50})});
    plot->set(keys::xTicks, 7);
    // A count given as text is read as a number.
    plot->set(keys::yTicks, "4");
    QVERIFY(g.displayPlot(plot));
    QCOMPARE(resets, 1);
    QCOMPARE(g.plotTitle(), std::string("Population v Time"));
    QCOMPARE(g.maxXLabels(), 7);
    QCOMPARE(g.maxYLabels(), 4);

    g.setViewRect(Rect(10, 10, 5, 5));
    // Sameness goes by the record's identity, not by its contents, and the return value tells
    // whether the plot was replaced.
    QVERIFY(!g.displayPlot(plot)); // the same record keeps the zoom
    QCOMPARE(resets, 1);
    QCOMPARE(rectText(g.viewRect()), rectText(Rect(10, 10, 5, 5)));

    auto copy = plotWith({dataCurve({0, 100}, {0, 50})});
    QVERIFY(g.displayPlot(copy)); // an equal record still resets
    QCOMPARE(resets, 2);
    QCOMPARE(rectText(g.viewRect()), rectText(Rect(0, 0, 100, 50)));

    // Showing no plot brings back the default texts, the count of 10 in place of 7, and the unit
    // square.
    QVERIFY(g.displayPlot(nullptr));
    QCOMPARE(g.plotTitle(), std::string("plot"));
    QCOMPARE(g.xAxisLabel(), std::string("x axis"));
    QCOMPARE(g.yAxisLabel(), std::string("y axis"));
    QCOMPARE(g.maxXLabels(), 10);
    QCOMPARE(rectText(g.dataRect()), rectText(Rect(0, 0, 1, 1)));
}

// A plot that names its axis kind sets it when shown; one that does not leaves the user's choice, and so
// does a change of curves.
void TestPlotGeometry::aPlotChoosesItsYAxis() {
    PlotGeometry g;
    auto logarithmic = plotWith({dataCurve({0, 1}, {1, 10})});
    logarithmic->set(keys::yAxisLogarithmic, 1);
    g.displayPlot(logarithmic);
    QVERIFY(g.yAxisIsLogarithmic());
    g.setYAxisIsLogarithmic(false);
    // addCurve takes the range and the texts from the record again, but must not take the axis
    // kind, or the choice made on the line above would be lost.
    g.addCurve(dataCurve({0, 1}, {2, 20}));
    QVERIFY(!g.yAxisIsLogarithmic());
    g.displayPlot(plotWith({dataCurve({0, 1}, {1, 10})}));
    QVERIFY(!g.yAxisIsLogarithmic());
    g.displayPlot(logarithmic);
    QVERIFY(g.yAxisIsLogarithmic());
    // An explicit 0 is a choice of the linear axis, unlike a missing key, which leaves the axis as
    // it is.
    auto linear = plotWith({});
    linear->set(keys::yAxisLogarithmic, 0);
    g.displayPlot(linear);
    QVERIFY(!g.yAxisIsLogarithmic());
}

void TestPlotGeometry::addingAndRemovingCurves() {
    PlotGeometry g;
    int resets = 0;
    g.setDataRectChangedHandler([&] {
        ++resets;
        g.setViewRect(g.dataRect());
    });
    auto first = dataCurve({0, 10}, {0, 10});
    auto plot = plotWith({first});
    g.displayPlot(plot);
    // The edit reaches only the view, not the record, so the next addCurve puts the record's title
    // back.
    g.setPlotTitle("edited in the panel");

    // A copy with the same keys and values is already there: nothing is added, but the range resets.
    auto copy = std::make_shared<Dictionary>(*first);
    // The copy gets an x column of its own with the same numbers, so it is found equal only if the
    // contents of the lists are compared, not their addresses.
    copy->set(keys::xData, column({0, 10}));
    g.addCurve(copy);
    QCOMPARE(g.curves()->size(), std::size_t(1));
    QCOMPARE(resets, 2);
    QCOMPARE(g.plotTitle(), std::string("Population v Time"));

    auto wide = dataCurve({-50, 10}, {0, 10});
    g.addCurve(wide);
    QCOMPARE(g.curves()->size(), std::size_t(2));
    QCOMPARE(rectText(g.viewRect()), rectText(Rect(-50, 0, 60, 10)));

    g.addCurve(std::make_shared<Dictionary>(*wide)); // a shallow copy shares the lists: equal
    QCOMPARE(g.curves()->size(), std::size_t(2));

    // Writing to the record's list directly goes round the check for duplicates in addCurve. The
    // list then holds the first curve and two equal wide ones.
    plot->get(keys::curves).list()->push_back(Value(std::make_shared<Dictionary>(*wide)));
    g.removeCurve(*wide); // every equal record goes
    QCOMPARE(g.curves()->size(), std::size_t(1));
    QCOMPARE(rectText(g.viewRect()), rectText(Rect(0, 0, 10, 10)));
    // One for showing the plot, three for the addCurve calls, the two that added nothing included,
    // and one for the removal, although it took out two records.
    QCOMPARE(resets, 5);

    // A plot without a curves list gets one.
    auto bare = makeDictionary();
    g.displayPlot(bare);
    g.addCurve(first);
    QCOMPARE(g.curves()->size(), std::size_t(1));
}

void TestPlotGeometry::viewWithoutMouseDelegateShowsTheData() {
    PlotGeometry g;
    // No handler is set, so displayPlot itself has to move the view to the data range.
    g.displayPlot(plotWith({dataCurve({0, 4}, {1, 3})}));
    QCOMPARE(rectText(g.viewRect()), rectText(Rect(0, 1, 4, 2)));
}

void TestPlotGeometry::rectanglesOfAView() {
    PlotGeometry g;
    g.setFrame(Rect(0, 0, 400, 300));
    QCOMPARE(rectText(g.labelRect()), rectText(Rect(0, 0, 400, 300)));
    // The margins are 50 at the left and right and 30 above and below: 400 - 100 = 300 and 300 -
    // 60 = 240.
    QCOMPARE(rectText(g.plotRect()), rectText(Rect(50, 30, 300, 240)));
    QCOMPARE(rectText(g.xLabelRect()), rectText(Rect(50, 0, 300, 30)));
    QCOMPARE(rectText(g.yLabelRect()), rectText(Rect(0, 30, 50, 240)));
}

void TestPlotGeometry::firstTickOnTheAxisHasNoMark() {
    PlotGeometry g = viewShowing(Rect(0, 0, 100, 100), 2, 2);
    g.updateTicks();
    QCOMPARE(g.xTicks(), (std::vector<double>{0, 150, 300}));
    QCOMPARE(g.xLabels().size(), std::size_t(3)); // the label stays
    // The tick at offset 0 would be drawn on the axis line itself, so only those at 150 and 300
    // get a mark, 5 units long and pointing into the plotting area.
    const auto xMarks = g.xTicksPath();
    QCOMPARE(xMarks.size(), std::size_t(2));
    QCOMPARE(xMarks[0][0], (Point{200, 30}));
    QCOMPARE(xMarks[0][1], (Point{200, 35}));
    QCOMPARE(g.yTicksPath().size(), std::size_t(2));
    QCOMPARE(g.yTicksPath()[1][1], (Point{55, 270}));
    // The grid leaves out the same first ticks. The two vertical lines come first and the
    // horizontal ones follow from index 2.
    const auto grid = g.gridPath();
    QCOMPARE(grid.size(), std::size_t(4));
    QCOMPARE(grid[0][1], (Point{200, 270}));
    QCOMPARE(grid[2][0], (Point{50, 150}));

    // A first tick off the axis keeps its mark.
    g.setViewRect(Rect(-10, 0, 100, 100));
    g.updateTicks();
    QCOMPARE(g.xTicksPath().size(), g.xTicks().size());
}

void TestPlotGeometry::specialCurvesSpanTheVisibleRange_data() {
    QTest::addColumn<DictionaryPtr>("curve");
    QTest::addColumn<double>("valueAtLeft");
    // One coefficient is left unset and counts as 0: at the left edge, x = -20, the value is 1 ×
    // 400 + 2 = 402.
    auto parabola = makeDictionary();
    parabola->set(keys::specialCurve, "parabola");
    parabola->set(keys::a, 1.0);
    parabola->set(keys::c, 2.0);
    auto holling = makeDictionary();
    holling->set(keys::specialCurve, "Holling II isocline");
    holling->set(keys::K, 100.0);
    holling->set(keys::a, 2.0);
    holling->set(keys::m, 0.5);
    holling->set(keys::w, 0.1);
    QTest::addRow("line") << Curve::lineWithSlope(-3, 7) << 7.0 + 3.0 * 20.0;
    QTest::addRow("parabola") << parabola << 402.0;
    // The expected value is about -184.6, below the view's bottom of -100, so the path has to go
    // on outside the visible range and not be cut at its edge.
    QTest::addRow("Holling II isocline") << holling << -20.0 / (25.0 / 120.0 - 0.1);
}

void TestPlotGeometry::specialCurvesSpanTheVisibleRange() {
    QFETCH(DictionaryPtr, curve);
    PlotGeometry g = viewShowing(Rect(-20, -100, 60, 600), 10, 10);
    const auto path = g.specialCurvePath(*curve);
    // The range is walked in hundredths of its width, which makes 101 points, or 100 when rounding
    // puts the last one past the edge.
    QVERIFY(path.size() == 100 || path.size() == 101);
    QCOMPARE(path.front().x, 50.0);
    // The last sample at the right edge may fall away by rounding: one step (3 units) short at most.
    QVERIFY(path.back().x >= 347.0 - 1e-9 && path.back().x <= 350.0);
    QFETCH(double, valueAtLeft);
    QCOMPARE(path.front().y, g.pixelYFromDataY(valueAtLeft));
    // Rising x values rule out a repeated sample, which a step lost to rounding would give.
    for (std::size_t i = 1; i < path.size(); ++i)
        QVERIFY(path[i].x > path[i - 1].x);

    // After a zoom the samples span the new range.
    g.setViewRect(Rect(1000, 0, 0.001, 1));
    const auto zoomed = g.specialCurvePath(*curve);
    QCOMPARE(zoomed.front().x, 50.0);
    QVERIFY(zoomed.back().x >= 347.0 - 1e-9);

    // No width: one point, no endless loop.
    g.setViewRect(Rect(1e16, 0, 1, 1));
    // Near 1e16 neighbouring doubles are 2 apart, so adding a hundredth of the width leaves x
    // where it was. A loop that waits for x to reach the right edge would never end.
    QVERIFY(g.specialCurvePath(*curve).size() <= 102);
}

void TestPlotGeometry::imagePlacement() {
    // Only the size of a picture matters for placing it, so nothing needs to be drawn.
    struct Square : Picture {
        double width() const override { return 16; }
        double height() const override { return 16; }
    };
    // The range has the size of the plotting area, so one data unit is one pixel, and a point
    // moves only by the margins of 50 and 30.
    PlotGeometry g = viewShowing(Rect(0, 0, 300, 240), 10, 10);
    auto marker = Curve::imageWithImage(std::make_shared<Square>(), 100.3, 50.5, 8, 8, 0.5);
    QCOMPARE(*g.imageOrigin(*marker), (Point{142, 73})); // (150.3, 80.5) less 8, halves rounded away from 0
    // A curve is drawn either as a picture or as a path, so a marker has no path.
    QVERIFY(!g.specialCurvePath(*marker).size());

    auto noPicture = std::make_shared<Dictionary>(*marker);
    noPicture->remove(keys::image);
    QVERIFY(!g.imageOrigin(*noPicture));
    auto vLine = Curve::vLineWithX(30, Color{}, "t");
    // The line crosses the plotting area from bottom to top at 50 + 30 = 80, whatever the range on
    // y.
    const auto line = g.specialCurvePath(*vLine);
    QCOMPARE(line.size(), std::size_t(2));
    QCOMPARE(line[0], (Point{80, 30}));
    QCOMPARE(line[1], (Point{80, 270}));
    // A name that is not known gives neither a path nor a place for a picture, so nothing is drawn
    // for it.
    auto unknown = makeDictionary();
    unknown->set(keys::specialCurve, "spiral");
    QVERIFY(g.specialCurvePath(*unknown).empty() && !g.imageOrigin(*unknown));
}

void TestPlotGeometry::textPlacement() {
    PlotGeometry g;
    g.setFrame(Rect(0, 0, 400, 300));
    // Centred under the tick, the box's own origin kept.
    QCOMPARE(rectText(g.horizontalLabelBox(100, Rect(0, -3, 20, 12))), rectText(Rect(140, 17, 20, 12)));
    // Ending 4 units left of the axis, a quarter of its height below the tick.
    QCOMPARE(rectText(g.verticalLabelBox(100, Rect(0, 0, 20, 12))), rectText(Rect(26, 127, 20, 12)));
    // Both captions are centred on the width: (400 - 80) / 2 = 160 and (400 - 40) / 2 = 180. The
    // title touches the upper edge, 300 - 15 = 285.
    QCOMPARE(rectText(PlotGeometry::titleBox({400, 300}, {80, 15})), rectText(Rect(160, 285, 80, 15)));
    QCOMPARE(rectText(PlotGeometry::xCaptionBox({400, 300}, {40, 12})), rectText(Rect(180, 3, 40, 12)));
    // This caption runs along the height, so its text width of 60 is centred on the 300: (300 -
    // 60) / 2 = 120.
    QCOMPARE(PlotGeometry::yCaptionTranslation({400, 300}, {60, 12}), (Point{13, 120}));

    // Wide labels at the corner: the first x label moves right, clear of the first y label.
    const Rect yLabel = g.verticalLabelBox(0, Rect(0, 0, 14, 12)); // (32, 27, 14, 12)
    QCOMPARE(rectText(PlotGeometry::clearOfCornerLabel(g.horizontalLabelBox(0, Rect(0, 0, 14, 12)), yLabel)),
             rectText(Rect(50, 20, 14, 12)));
    // At 6 wide the label starts at 47, past the y label's end at 46, so it stays centred under
    // its tick.
    const Rect narrow = g.horizontalLabelBox(0, Rect(0, 0, 6, 12));
    QCOMPARE(rectText(PlotGeometry::clearOfCornerLabel(narrow, yLabel)), rectText(narrow));
}

QTEST_APPLESS_MAIN(TestPlotGeometry)
#include "tst_plotgeometry.moc"
