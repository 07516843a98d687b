// The engine and the application's reports write their numbers without printf; they must come out
// exactly as printf writes them.
#include "FixedFormat.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace {

// writeFixed returns a pointer just past the last character, so the length is a difference of
// pointers and no terminating zero is relied on. The largest double has 309 digits before the
// point; with sign, point and 17 decimals that makes 328 characters, which fit in the 400 of the
// buffer.
QByteArray engineText(double value, int precision) {
    char buffer[400];
    char* end = orvane::fixedformat::writeFixed(buffer, value, precision);
    return QByteArray(buffer, end - buffer);
}

// snprintf returns the length without the terminating zero, and would return the full length even
// of a text it had to cut. So n is a valid length for the buffer only as long as the longest value
// at the highest precision fits.
QByteArray printfText(double value, int precision) {
    char buffer[400];
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    return QByteArray(buffer, n);
}

} // namespace

class TestEngineFormat : public QObject {
    Q_OBJECT

private slots:
    void likePrintf_data();
    void likePrintf();
    void likePrintfOnRandomValues();
    void integersLikePrintf();
};

void TestEngineFormat::likePrintf_data() {
    QTest::addColumn<double>("value");
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    QTest::addRow("zero") << 0.0;
    QTest::addRow("minus zero") << -0.0;
    QTest::addRow("negative rounding to zero") << -1e-9;
    // 1/128 and 3/128 lie exactly halfway at 6 decimals: 0.0078125 goes down to 0.007812 and
    // 0.0234375 up to 0.023438, because the last digit kept must be even.
    QTest::addRow("tie 1/128 rounds to even") << 0.0078125;
    QTest::addRow("tie 3/128 rounds to even") << 0.0234375;
    QTest::addRow("tie 0.125") << 0.125;
    QTest::addRow("tie 0.375") << -0.375;
    QTest::addRow("just below a tie") << std::nextafter(0.0078125, 0.0);
    QTest::addRow("just above a tie") << std::nextafter(0.0078125, 1.0);
    QTest::addRow("0.1") << 0.1;
    // At 12 decimals the carry runs through all the nines into 1.000000000000, while 17 decimals
    // still show them.
    QTest::addRow("rounds up into the integer part") << 0.99999999999999989;
    QTest::addRow("999999.9999999") << 999999.9999999;
    QTest::addRow("2^53") << 9007199254740992.0;
    QTest::addRow("2^53 + 2") << 9007199254740994.0;
    QTest::addRow("1e12") << 1e12;
    QTest::addRow("1e16") << 1e16;
    QTest::addRow("1e18") << 1e18;
    QTest::addRow("clamp limit 1e100") << 1e100;
    QTest::addRow("largest") << std::numeric_limits<double>::max();
    QTest::addRow("smallest normal") << std::numeric_limits<double>::min();
    QTest::addRow("smallest subnormal") << -std::numeric_limits<double>::denorm_min();
    QTest::addRow("infinity") << infinity;
    QTest::addRow("minus infinity") << -infinity;
    QTest::addRow("nan") << nan;
    QTest::addRow("nan with sign") << -nan;
}

void TestEngineFormat::likePrintf() {
    QFETCH(double, value);
    for (int precision : {0, 2, 3, 4, 6, 12, 17})
        QCOMPARE(engineText(value, precision), printfText(value, precision));
}

void TestEngineFormat::likePrintfOnRandomValues() {
    std::mt19937_64 generator(20240601);
    for (int i = 0; i < 100000; ++i) {
        // Any bit pattern, and magnitudes around the ranges the engine prints most.
        std::uint64_t bits = generator();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        // The shift by 11 leaves 53 bits, which a double holds exactly; the exponent runs from
        // -100 to 19.
        double scaled = std::ldexp(double(generator() >> 11), int(generator() % 120) - 100);
        // A whole number below 10^8 divided by a power of two up to 2^39 can end exactly halfway
        // between two decimals, as 1/8 does at precision 2, so ties turn up here that random bits
        // would hardly give.
        double dyadic = std::ldexp(double(generator() % 100000000), -int(generator() % 40));
        for (double value : {any, scaled, -scaled, dyadic}) {
            for (int precision : {2, 3, 6, 12}) {
                if (engineText(value, precision) != printfText(value, precision))
                    QFAIL(qPrintable(QStringLiteral("%1 with precision %2: %3 instead of %4")
                                         .arg(value, 0, 'g', 17)
                                         .arg(precision)
                                         .arg(QString::fromLatin1(engineText(value, precision)),
                                              QString::fromLatin1(printfText(value, precision)))));
            }
        }
    }
}

void TestEngineFormat::integersLikePrintf() {
    for (long long value :
         {0LL, 7LL, -7LL, 10LL, 99LL, -100LL, 2147483647LL, -2147483648LL, LLONG_MAX, LLONG_MIN}) {
        // LLONG_MIN takes 20 characters with its sign. It has no positive counterpart in long
        // long, so digits cannot be taken from its plain negation.
        char buffer[32];
        const char* end = orvane::fixedformat::writeInteger(buffer, value);
        char expected[32];
        const int n = std::snprintf(expected, sizeof expected, "%lld", value);
        QCOMPARE(QByteArray(buffer, end - buffer), QByteArray(expected, n));
    }
}

QTEST_GUILESS_MAIN(TestEngineFormat)
#include "tst_engineformat.moc"
