// The accumulator without a window: its frame, equality and identity of collected curves, removal by
// rows, the proposed names and the text export.

#include "Accumulator.h"
#include "Curve.h"
#include "PlotCodeParser.h"
#include "RecordKeys.h"

#include <QtTest>

using namespace orvane;

namespace {

// Parses plot code into a new dictionary. An empty text leaves it without a title key, which the
// proposedName rows with no curve code rely on.
DictionaryPtr record(const char* plotCode) {
    auto d = makeDictionary();
    parsePlotCode(plotCode, *d);
    return d;
}

// Builds a new plot on each call, so a test can change its copy freely. The one curve is set after
// parsing, since the plot code holds only titles, limits, ticks and a comment.
DictionaryPtr growthPlot() {
    auto plot = record("long-title: Population v. Time\nshort-title: Growth\nx-axis-label: Time\n"
                       "y-axis-label: N\nx-max: INT 200\ny-ticks: INT 10\ncomment: Reached K\n");
    auto curves = makeList();
    curves->push_back(Curve::curveWithX(makeColumn({0, 1}), makeColumn({10, 20})));
    plot->set(keys::curves, curves);
    return plot;
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Entry i and curve i of the frame are the very same record.
bool frameMatchesEntries(const Accumulator& a) {
    // list() gives a null pointer where the value is no list, so the test for null must come
    // before size().
    const List* curves = a.plot()->get(keys::curves).list();
    if (!curves || curves->size() != a.entries().size())
        return false;
    for (std::size_t i = 0; i < curves->size(); ++i)
        if ((*curves)[i].dictionaryPtr() != a.entries()[i].curve)
            return false;
    return true;
}

} // namespace

class TestAccumulator : public QObject {
    Q_OBJECT

private slots:
    // The first plot's titles, limits and ticks become the frame, with none of its curves; the frame
    // outlives clearing, and curves added afterwards are drawn in it.
    void theFrameComesFromThePlotAndSurvivesClearing() {
        Accumulator a;
        QVERIFY(!a.hasPlot());
        const DictionaryPtr plot = growthPlot();
        a.setPlot(*plot);
        QVERIFY(a.hasPlot());
        QCOMPARE(text(*readString(*a.plot(), keys::longTitle)), QString("Population v. Time"));
        QCOMPARE(readInt(*a.plot(), keys::xMax), 200);
        QCOMPARE(readInt(*a.plot(), keys::yTicks), 10);
        QCOMPARE(a.plot()->get(keys::curves).list()->size(), std::size_t(0));
        QCOMPARE(plot->get(keys::curves).list()->size(), std::size_t(1)); // the sent plot keeps its curve

        const DictionaryPtr first = plot->get(keys::curves).list()->front().dictionaryPtr();
        a.addCurve(*first, "r = 0.05");
        a.clear();
        QVERIFY(a.hasPlot());
        QCOMPARE(a.count(), 0);
        QCOMPARE(a.plot()->get(keys::curves).list()->size(), std::size_t(0));

        // The pointer is kept so that the comparison below shows that collecting a curve fills the
        // list inside the same frame record instead of putting a new frame in its place.
        const DictionaryPtr frame = a.plot();
        a.addCurve(*Curve::curveWithX(makeColumn({0}), makeColumn({1})), "after clearing");
        QCOMPARE(a.plot(), frame);
        QCOMPARE(text(*readString(*a.plot(), keys::longTitle)), QString("Population v. Time"));
        QVERIFY(frameMatchesEntries(a));
    }

    // Curves collected before any frame exists are drawn once one is set.
    void aLaterFrameTakesTheCollectedCurves() {
        Accumulator a;
        a.addCurve(*Curve::curveWithX(makeColumn({0}), makeColumn({1})), "early");
        QVERIFY(!a.hasPlot());
        // The plot brings a curve of its own, which must not get in: one entry, matched by the
        // frame's list, leaves room for "early" alone.
        a.setPlot(*growthPlot());
        QVERIFY(frameMatchesEntries(a));
        QCOMPARE(a.count(), 1);
    }

    // Collecting goes by equality of summaries; removing goes by the very record.
    void hasCurveByEqualityRemoveCurveByIdentity() {
        Accumulator a;
        a.setPlot(*growthPlot());
        const DictionaryPtr curve =
            Curve::curveWithX(makeColumn({0, 1}), makeColumn({1, 2}), Color{}, "Prey");
        const DictionaryPtr copy = a.addCurve(*curve, "prey");
        QVERIFY(copy != curve);
        QCOMPARE(copy->get(keys::xData).columnPtr(), curve->get(keys::xData).columnPtr()); // shared data

        // A third record with the same contents, neither the original nor the collected copy.
        // hasCurve must find it, while removeCurve below must refuse it and the original alike,
        // because only the pointer that addCurve returned names an entry.
        const auto equalRecord = std::make_shared<Dictionary>(*curve);
        QVERIFY(a.hasCurve(*equalRecord));
        QVERIFY(!a.hasCurve(*Curve::curveWithX(makeColumn({0}), makeColumn({1}))));
        // Two vertical lines are equal whatever their x.
        a.addCurve(*Curve::vLineWithX(1, Color{}, "v"), "line");
        QVERIFY(a.hasCurve(*Curve::vLineWithX(7, Color{}, "w")));

        QVERIFY(!a.removeCurve(equalRecord.get()));
        QVERIFY(!a.removeCurve(curve.get()));
        QCOMPARE(a.count(), 2);
        QVERIFY(a.removeCurve(copy.get()));
        QCOMPARE(a.count(), 1);
        QCOMPARE(text(a.entries().front().name), QString("line"));
        QVERIFY(frameMatchesEntries(a));
    }

    // The same record collected twice: removing one copy leaves the other drawn, in its row.
    void twoEqualCopiesAreRemovedOneAtATime() {
        Accumulator a;
        a.setPlot(*growthPlot());
        const DictionaryPtr curve = Curve::curveWithX(makeColumn({0}), makeColumn({1}));
        const DictionaryPtr first = a.addCurve(*curve, "one");
        const DictionaryPtr second = a.addCurve(*curve, "two");
        // Removal by equality could take "one" here, since both copies have the same contents; the
        // surviving entry must be the first record itself.
        QVERIFY(a.removeCurve(second.get()));
        QCOMPARE(a.count(), 1);
        QCOMPARE(a.entries().front().curve, first);
        QVERIFY(frameMatchesEntries(a));
    }

    // Row numbers mean positions before anything is removed. Taking {0, 1, 2, 3} one by one from a
    // shrinking list would leave "b d", and the repeated 2 would take d after c.
    void removeRows_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("left");
        QTest::addRow("one") << QList<int>{1} << "a c d";
        QTest::addRow("two, either order") << QList<int>{3, 0} << "b c";
        QTest::addRow("repeats and rows out of range") << QList<int>{2, 2, -1, 4} << "a b d";
        QTest::addRow("all") << QList<int>{0, 1, 2, 3} << "";
        QTest::addRow("none") << QList<int>{} << "a b c d";
    }

    void removeRows() {
        QFETCH(QList<int>, rows);
        QFETCH(QString, left);
        Accumulator a;
        a.setPlot(*growthPlot());
        for (const char* name : {"a", "b", "c", "d"})
            a.addCurve(*Curve::curveWithX(makeColumn({0}), makeColumn({1})), name);
        a.removeCurvesAt(std::vector<int>(rows.begin(), rows.end()));
        QStringList names;
        for (const Accumulator::Entry& e : a.entries())
            names << text(e.name);
        // With no names left, join gives an empty string, which equals the "" of the row "all".
        QCOMPARE(names.join(' '), left);
        QVERIFY(frameMatchesEntries(a));
    }

    void proposedName_data() {
        QTest::addColumn<QString>("curveCode");
        QTest::addColumn<QString>("plotCode");
        QTest::addColumn<QString>("expected");
        QTest::addRow("the curve's title") << "title: Prey\n"
                                           << "long-title: Predator and Prey\n"
                                           << "Prey";
        QTest::addRow("else the plot's long title") << ""
                                                    << "long-title: Predator and Prey\n"
                                                    << "Predator and Prey";
        // The short title is not a fallback: with only that set, the proposed name is empty.
        QTest::addRow("else nothing") << ""
                                      << "short-title: P\n"
                                      << "";
    }

    void proposedName() {
        QFETCH(QString, curveCode);
        QFETCH(QString, plotCode);
        QFETCH(QString, expected);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid while record() parses it.
        const DictionaryPtr curve = record(curveCode.toUtf8().constData());
        const DictionaryPtr plot = record(plotCode.toUtf8().constData());
        QCOMPARE(text(proposedCurveName(*curve, plot.get())), expected);
        // Without a plot only the curve's own title can supply a name, so a row without curve code
        // must give an empty one.
        QCOMPARE(text(proposedCurveName(*curve, nullptr)), curveCode.isEmpty() ? QString() : expected);
    }

    // Column headings come from the frame's axis labels. A line without data is written as its
    // equation, columns of unequal length stop at the shorter one (3, 4 against 7 gives one row),
    // and a newline in a name becomes a space so that the name keeps to one line. Blank lines
    // separate the curves.
    void theDataText() {
        Accumulator a;
        a.setPlot(*growthPlot());
        a.addCurve(*Curve::curveWithX(makeColumn({0, 0.5, 1}), makeColumn({10, 12.25, 1e20})), "r = 0.05");
        a.addCurve(*Curve::lineWithSlope(2, -1), "a line");
        a.addCurve(*Curve::curveWithX(makeColumn({3, 4}), makeColumn({7})), "two\nlines");
        QCOMPARE(text(curvesDataText(a)), QString("r = 0.05\nTime\tN\n0\t10\n0.5\t12.25\n1\t1e+20\n"
                                                  "\n"
                                                  "a line\nUnnamed line (y = 2.000*x-1.000)\n"
                                                  "\n"
                                                  "two lines\nTime\tN\n3\t7\n"));
        // The frame and its axis labels survive clearing, yet the export must be empty and not a
        // lone heading.
        a.clear();
        QCOMPARE(text(curvesDataText(a)), QString());
    }
};

// Runs the tests without creating an application object. The moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestAccumulator)
#include "tst_accumulator.moc"
