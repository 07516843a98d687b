// The curve identifier generator: its own program, so that the first request of the process is the test's.

#include "Curve.h"
#include "RecordKeys.h"

#include <QtTest>

#include <ctime>

using namespace orvane;

class TestCurveId : public QObject {
    Q_OBJECT

private slots:
    void startsAtTheClockAndCountsUp() {
        const auto before = static_cast<std::uint64_t>(std::time(nullptr));
        const std::uint64_t first = nextCurveID();
        const auto after = static_cast<std::uint64_t>(std::time(nullptr));
        QVERIFY(before <= first && first <= after);
        QCOMPARE(nextCurveID(), first + 1);

        // The constructors draw from the same generator, one identifier each.
        const auto line = Curve::lineWithSlope(1.0, 0.0);
        QCOMPARE(line->get(keys::curveId).curveId()->value, first + 2);
        const auto curve = Curve::curveWithX(Value(makeColumn()), Value(makeColumn()));
        QCOMPARE(curve->get(keys::curveId).curveId()->value, first + 3);
        QCOMPARE(nextCurveID(), first + 4);
    }
};

QTEST_APPLESS_MAIN(TestCurveId)
#include "tst_curveid.moc"
