// Records: reading conventions and number texts, curve constructors, summaries and equality, rectangles.

#include "Curve.h"
#include "Geometry.h"
#include "NumberText.h"
#include "PlotCodeParser.h"
#include "RecordKeys.h"
#include "ScreenPlacement.h"
#include "TreeText.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using namespace orvane;

// Makes Rect usable as a test column type: addColumn<Rect> and QFETCH carry values through Qt's
// meta-type system. The macro specialises a Qt template, so it has to stand outside every
// namespace and ahead of the first such column.
Q_DECLARE_METATYPE(orvane::Rect)

namespace {

// Parses the text into a fresh dictionary and ignores whatever the parser returns, so a row sees
// just the entries that ended up in the dictionary. Callers that write *record(...) use the result
// within that same expression, while the returned pointer is still alive.
DictionaryPtr record(const char* plotCode) {
    auto d = makeDictionary();
    parsePlotCode(plotCode, *d);
    return d;
}

// Converts to the type of the summary column, which lets QCOMPARE print both texts when they
// differ.
QByteArray q(const std::string& s) {
    return QByteArray::fromStdString(s);
}

// Compares representations, not values: 0.0 and -0.0 differ here though == calls them equal.
// QCOMPARE on doubles allows a small relative error, which would hide a last-bit mistake in number
// reading.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Qt Test runs each private slot as a test. Where a slot has a partner ending in _data, that one
// fills a table first and the test then runs once per row, fetching columns by name, so column
// names and QFETCH names must agree. No state is kept in the class; each test builds its own
// records.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void leadingReal_data();
    void leadingReal();
    void leadingRealMatchesStrtod();
    void leadingIntegers();
    void fieldNumbers_data();
    void fieldNumbers();
    void readingConventions_data();
    void readingConventions();
    void summaries_data();
    void summaries();
    void equalityBySummary();
    void constructors();
    void unionAndIntersection_data();
    void unionAndIntersection();
    void insetOffsetAndWrapper();
    void windowPlacement_data();
    void windowPlacement();
};

// The rule behind the rows: skip blanks, read the longest decimal number that starts there, ignore
// the rest, and give 0.0 if there is none. As the test compares bits, "-", "--5" and "-infinity"
// must give positive zero: a sign without a number leaves no trace.
void TestRecords::leadingReal_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");
    QTest::addRow("empty") << QByteArray("") << 0.0;
    QTest::addRow("blanks only") << QByteArray(" \t") << 0.0;
    QTest::addRow("sign only") << QByteArray("-") << 0.0;
    QTest::addRow("point only") << QByteArray(".") << 0.0;
    QTest::addRow("blanks and plus") << QByteArray(" \t+42x") << 42.0;
    QTest::addRow("negative fraction") << QByteArray("-.5") << -0.5;
    QTest::addRow("point before exponent") << QByteArray("1.e2") << 100.0;
    // An exponent counts only if digits follow it; otherwise reading ends before the "e", leaving
    // 2.
    QTest::addRow("exponent sign without digits") << QByteArray("2e+") << 2.0;
    QTest::addRow("double sign") << QByteArray("--5") << 0.0;
    QTest::addRow("comma is no point") << QByteArray("1,5") << 1.0;
    // strtod would read this as 8, and would also accept the words in the next two rows. Here
    // reading stops at the "x", after the leading 0.
    QTest::addRow("hexadecimal is not read") << QByteArray("0x1p3") << 0.0;
    QTest::addRow("words are not read") << QByteArray("nan") << 0.0;
    QTest::addRow("infinity word") << QByteArray("-infinity") << 0.0;
    // Out-of-range input still has a defined result: infinity with the sign of the text when too
    // large, zero when too small.
    QTest::addRow("overflow") << QByteArray("1.5e400") << HUGE_VAL;
    QTest::addRow("negative overflow") << QByteArray("-1e400") << -HUGE_VAL;
    QTest::addRow("underflow") << QByteArray("1e-400") << 0.0;
    QTest::addRow("subnormal") << QByteArray("4.9e-324") << 4.9e-324;
    // The exact decimal expansion of the double nearest to 0.1. It has far more digits than a
    // 64-bit integer holds, so the surplus digits must neither overflow nor disturb the rounding.
    QTest::addRow("many digits") << QByteArray("0.1000000000000000055511151231257827021181583404541015625")
                                 << 0.1;
}

void TestRecords::leadingReal() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    // The qualification is needed: inside this member function the plain name would find the test
    // slot leadingReal, not the function under test.
    const double value = orvane::leadingReal(text.toStdString());
    // Seventeen significant digits tell any two different doubles apart, so a one-bit error is
    // visible in the message.
    QVERIFY2(sameBits(value, expected), qPrintable(QString::number(value, 'g', 17)));
}

void TestRecords::leadingRealMatchesStrtod() {
    // The engine's "%lf" cells and exact 17-digit texts must read exactly as the C library reads them.
    std::mt19937_64 random(20240601);
    // Draws the power of ten, not the value, so that the numbers spread evenly over the decades
    // from 1e-12 to 1e12 instead of crowding near the top.
    std::uniform_real_distribution<double> magnitude(-12.0, 12.0);
    // Without arguments the distribution covers the full 64-bit range, so every bit pattern of a
    // double can come up, subnormals and extreme exponents included.
    std::uniform_int_distribution<std::uint64_t> bits;
    // A value near 1e308 needs over 300 characters in "%lf". snprintf then keeps the first 63 and
    // the terminator, and the comparison still holds because both readers get the same shortened
    // text.
    char text[64];
    for (int i = 0; i < 200000; ++i) {
        const double x = (i % 2 ? -1.0 : 1.0) * std::pow(10.0, magnitude(random));
        double y;
        const std::uint64_t b = bits(random);
        std::memcpy(&y, &b, sizeof y);
        // Infinities and NaNs are printed as words, which strtod reads and leadingReal turns into
        // 0.0, so such patterns are replaced by the ordinary value.
        if (!std::isfinite(y))
            y = x;
        for (const char* format : {"%lf", "%.17g", "%.3e"}) {
            // Two of three rounds print the moderate value x; each round whose i is divisible by 3
            // prints the raw-bits value y.
            std::snprintf(text, sizeof text, format, i % 3 ? x : y);
            const double expected = std::strtod(text, nullptr);
            if (!sameBits(orvane::leadingReal(text), expected))
                QFAIL(text);
        }
    }
}

void TestRecords::fieldNumbers_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("wholeNumber");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("expected");
    QTest::addRow("plain") << QByteArray("0.05") << false << true << 0.05;
    QTest::addRow("decimal comma") << QByteArray("0,05") << false << true << 0.05;
    QTest::addRow("blanks around") << QByteArray(" -1.5e3\t") << false << true << -1500.0;
    QTest::addRow("leading point") << QByteArray("+.25") << false << true << 0.25;
    QTest::addRow("trailing point") << QByteArray("3.") << false << true << 3.0;
    QTest::addRow("empty") << QByteArray("") << false << false << 0.0;
    QTest::addRow("sign only") << QByteArray("-") << false << false << 0.0;
    QTest::addRow("point only") << QByteArray(",") << false << false << 0.0;
    QTest::addRow("text after the number") << QByteArray("0.05 per year") << false << false << 0.0;
    // A comma is not a thousands separator: it already counts as the decimal point, so the point
    // after it makes the text invalid instead of giving 1000.5.
    QTest::addRow("two separators") << QByteArray("1,000.5") << false << false << 0.0;
    QTest::addRow("exponent without digits") << QByteArray("2e") << false << false << 0.0;
    QTest::addRow("word") << QByteArray("nan") << false << false << 0.0;
    // Overflow means no value here, whereas leadingReal gives infinity for such a text.
    QTest::addRow("overflow") << QByteArray("1e400") << false << false << 0.0;
    QTest::addRow("whole") << QByteArray(" -12 ") << true << true << -12.0;
    QTest::addRow("whole with a point") << QByteArray("2.5") << true << false << 0.0;
    // With wholeNumber set the form counts as well as the value: 1e3 equals 1000 but is refused,
    // since only a sign and digits are accepted.
    QTest::addRow("whole in exponent form") << QByteArray("1e3") << true << false << 0.0;
    // Whole numbers must fit a 32-bit int. Both limits are accepted, and one past the top is
    // refused, not clamped as leadingInt does.
    QTest::addRow("whole at the top") << QByteArray("2147483647") << true << true << 2147483647.0;
    QTest::addRow("whole past the top") << QByteArray("2147483648") << true << false << 0.0;
    QTest::addRow("whole at the bottom") << QByteArray("-2147483648") << true << true << -2147483648.0;
}

void TestRecords::fieldNumbers() {
    QFETCH(QByteArray, text);
    QFETCH(bool, wholeNumber);
    QFETCH(bool, isNumber);
    QFETCH(double, expected);
    const std::optional<double> value = orvane::fieldNumber(text.toStdString(), wholeNumber);
    QCOMPARE(value.has_value(), isNumber);
    // Without a value there is nothing to dereference, and the check above has already confirmed
    // that none was expected.
    if (value)
        QCOMPARE(*value, expected);
}

// Integers follow the same prefix rule as leadingReal, but values beyond the type stop at its
// nearest limit instead of wrapping round.
void TestRecords::leadingIntegers() {
    QCOMPARE(leadingInt("12abc"), 12);
    QCOMPARE(leadingInt("  -7"), -7);
    QCOMPARE(leadingInt("+5"), 5);
    // The sign must touch its digits; a blank between them ends the reading before any digit,
    // which gives 0.
    QCOMPARE(leadingInt("- 5"), 0);
    QCOMPARE(leadingInt("2147483648"), INT_MAX);
    // This value is exactly INT_MIN and fits. The longer text on the next line is the one that has
    // to be clamped.
    QCOMPARE(leadingInt("-2147483648"), INT_MIN);
    QCOMPARE(leadingInt("-99999999999999999999"), INT_MIN);
    QCOMPARE(leadingUInt64(" 1700000000 (id)"), std::uint64_t(1700000000));
    QCOMPARE(leadingUInt64("18446744073709551615"), UINT64_MAX);
    QCOMPARE(leadingUInt64("18446744073709551616"), UINT64_MAX);
    // A negative text gives 0. strtoull would wrap it to 18446744073709551611, which could pass
    // for a real identifier.
    QCOMPARE(leadingUInt64("-5"), std::uint64_t(0));
}

// The test passes -1 as the fallback, so these columns separate a missing key, which gives -1,
// from a key that is present but holds no number, which gives 0.
void TestRecords::readingConventions_data() {
    QTest::addColumn<QByteArray>("plotCode");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("real");
    QTest::addColumn<int>("integer");
    QTest::addRow("absent") << QByteArray("") << false << -1.0 << -1;
    QTest::addRow("zero is present") << QByteArray("k: INT 0") << true << 0.0 << 0;
    QTest::addRow("integer") << QByteArray("k: INT -3") << true << -3.0 << -3;
    // Conversion to int drops the fraction toward zero: 2.9 gives 2, and -2.9 in the next row
    // gives -2, not -3.
    QTest::addRow("real truncated") << QByteArray("k: DBL 2.9") << true << 2.9 << 2;
    QTest::addRow("negative real truncated") << QByteArray("k: DBL -2.9") << true << -2.9 << -2;
    // Casting 1e20 to int directly would be undefined behaviour in C++, so the limit has to be
    // applied before the conversion.
    QTest::addRow("real saturated") << QByteArray("k: DBL 1e20") << true << 1e20 << INT_MAX;
    QTest::addRow("string number") << QByteArray("k:   12.5 units") << true << 12.5 << 12;
    QTest::addRow("string without number") << QByteArray("k: none") << true << 0.0 << 0;
    // A value of a kind that has no number still counts as present, so the fallback is not used.
    QTest::addRow("colour") << QByteArray("k: CLR #ffffff") << true << 0.0 << 0;
    QTest::addRow("list") << QByteArray("k: LIST\n1\nEND LIST") << true << 0.0 << 0;
}

void TestRecords::readingConventions() {
    QFETCH(QByteArray, plotCode);
    QFETCH(bool, present);
    QFETCH(double, real);
    QFETCH(int, integer);
    const auto d = record(plotCode.constData());
    QCOMPARE(has(*d, "k"), present);
    QCOMPARE(readReal(*d, "k", -1.0), real);
    QCOMPARE(readInt(*d, "k", -1), integer);
}

// The special-curve entry decides first: "line" and "image" have their own forms and other kinds
// are reported as unrecognized. Without that entry a curve-id makes a data curve, and a record
// with neither is not a curve.
void TestRecords::summaries_data() {
    QTest::addColumn<QByteArray>("plotCode");
    QTest::addColumn<QByteArray>("summary");
    QTest::addRow("empty") << QByteArray("") << QByteArray("Not a curve");
    QTest::addRow("title without id")
        << QByteArray("title: Prey\nx-data: LIST\nEND LIST") << QByteArray("Not a curve");
    QTest::addRow("data curve") << QByteArray("title: Prey\ncurve-id: INT 12")
                                << QByteArray("Curve: \"Prey\" (id = 12)");
    QTest::addRow("unnamed data curve")
        << QByteArray("curve-id: INT 12") << QByteArray("Unnamed curve (id = 12)");
    QTest::addRow("id as text") << QByteArray("curve-id: 1700000123")
                                << QByteArray("Unnamed curve (id = 1700000123)");
    // The identifier is shown as an unsigned 32-bit number, so -1 appears as 2^32 - 1 =
    // 4294967295.
    QTest::addRow("id past 31 bits") << QByteArray("curve-id: INT -1")
                                     << QByteArray("Unnamed curve (id = 4294967295)");
    // The title goes in literally: inner quotes are not escaped, and a percent sign must not be
    // taken for part of a format.
    QTest::addRow("title with quotes and percent") << QByteArray("title: a \"b\" 100%\ncurve-id: INT 1")
                                                   << QByteArray("Curve: \"a \"b\" 100%\" (id = 1)");
    // The sign of the intercept doubles as the operator: -1 gives "x-1.000", while 0.5 in the next
    // row gives "x+0.500".
    QTest::addRow("line") << QByteArray("special-curve: line\nslope: INT 2\ny-intercept: INT -1")
                          << QByteArray("Unnamed line (y = 2.000*x-1.000)");
    QTest::addRow("line, positive intercept")
        << QByteArray("special-curve: line\nslope: 2\ny-intercept: DBL 0.5")
        << QByteArray("Unnamed line (y = 2.000*x+0.500)");
    // Missing slope and intercept read as 0 and do not stop the record from being a line.
    QTest::addRow("line without parameters")
        << QByteArray("special-curve: line") << QByteArray("Unnamed line (y = 0.000*x+0.000)");
    // Rounding to three places keeps the sign, so -0.0004 is shown as -0.000, and 1.23456 becomes
    // 1.235.
    QTest::addRow("titled line") << QByteArray(
                                        "special-curve: line\ntitle: Prey Isocline\nslope: DBL -0.0004\n"
                                        "y-intercept: DBL 1.23456")
                                 << QByteArray("Line: \"Prey Isocline\" (y = -0.000*x+1.235)");
    QTest::addRow("image") << QByteArray("special-curve: image\nx: DBL 1.5\ny: INT 2")
                           << QByteArray("Unnamed image (x=1.500, y=2.000)");
    QTest::addRow("titled image") << QByteArray("special-curve: image\ntitle: N\nx: 3\ny: -1")
                                  << QByteArray("Image: \"N\" (x=3.000, y=-1.000)");
    QTest::addRow("vLine") << QByteArray("special-curve: vLine\nx: 3\ntitle: T")
                           << QByteArray("Unrecognized special curve: vLine");
    QTest::addRow("parabola") << QByteArray("special-curve: parabola")
                              << QByteArray("Unrecognized special curve: parabola");
    // The kind wins over the identifier: despite its curve-id this record is not summarised as a
    // data curve.
    QTest::addRow("isocline") << QByteArray("special-curve: Holling II isocline\ncurve-id: INT 4")
                              << QByteArray("Unrecognized special curve: Holling II isocline");
    // Kinds are matched with case, so "Line" is not "line".
    QTest::addRow("unknown kind") << QByteArray("special-curve: Line")
                                  << QByteArray("Unrecognized special curve: Line");
}

void TestRecords::summaries() {
    QFETCH(QByteArray, plotCode);
    QFETCH(QByteArray, summary);
    QCOMPARE(q(Curve::summaryOfCurve(*record(plotCode.constData()))), summary);
}

// Two curves are equal when their summaries are, so whatever the summary leaves out or rounds away
// cannot tell them apart.
void TestRecords::equalityBySummary() {
    using Curve::isEqualToCurve;
    // The differing x is lost because both summaries read "Unrecognized special curve: vLine".
    QVERIFY(isEqualToCurve(*record("special-curve: vLine\nx: 1"), *record("special-curve: vLine\nx: 2")));
    // Both slopes print as 1.000; the 1.001 in the next check is the smallest kind of step that
    // shows in three places.
    QVERIFY(isEqualToCurve(*record("special-curve: line\nslope: 1.0001"),
                           *record("special-curve: line\nslope: 1")));
    QVERIFY(!isEqualToCurve(*record("special-curve: line\nslope: 1.001"),
                            *record("special-curve: line\nslope: 1")));
    QVERIFY(!isEqualToCurve(*record("special-curve: vLine"), *record("special-curve: parabola")));
    // Data and colour play no part; title and identifier do.
    QVERIFY(isEqualToCurve(*record("curve-id: INT 5\ncolor: CLR #ff0000\nx-data: LIST\n1\nEND LIST"),
                           *record("curve-id: 5")));
    QVERIFY(!isEqualToCurve(*record("curve-id: INT 5\ntitle: a"), *record("curve-id: INT 5")));

    auto column = makeColumn({1.0, 2.0});
    // Both curves share the very same columns and have no title, so only the identifier given to
    // each at construction can make them differ. The copy below keeps that identifier and is
    // therefore equal.
    const auto first = Curve::curveWithX(Value(column), Value(column));
    const auto second = Curve::curveWithX(Value(column), Value(column));
    QVERIFY(!isEqualToCurve(*first, *second));
    const Dictionary copy = *first;
    QVERIFY(isEqualToCurve(copy, *first));
}

// The entry counts matter as much as the values: an optional argument left out must add no entry,
// not an empty one.
void TestRecords::constructors() {
    const Color red{1.0, 0.0, 0.0, 1.0};
    auto x = makeColumn({0.0, 1.0});
    auto y = makeList();
    y->push_back(Value(3));

    const auto data = Curve::curveWithX(Value(x), Value(y), red, "Prey");
    // Two data entries, colour, title and identifier. The shorter calls below give three entries
    // without colour and title, and four with the colour alone.
    QCOMPARE(data->size(), std::size_t(5));
    QCOMPARE(data->get(keys::xData).column(), x.get()); // stored by reference
    QCOMPARE(data->get(keys::yData).list(), y.get());
    QCOMPARE(*data->get(keys::color).color(), red);
    QCOMPARE(*data->get(keys::title).string(), std::string("Prey"));
    QVERIFY(data->get(keys::curveId).curveId());

    QCOMPARE(Curve::curveWithX(Value(x), Value(y))->size(), std::size_t(3));
    QCOMPARE(Curve::curveWithX(Value(x), Value(y), red)->size(), std::size_t(4));

    const auto line = Curve::lineWithSlope(2.0, -1.0);
    QCOMPARE(line->size(), std::size_t(4));
    QCOMPARE(*line->get(keys::specialCurve).string(), std::string("line"));
    QCOMPARE(*line->get(keys::slope).real(), 2.0);
    QCOMPARE(*line->get(keys::yIntercept).real(), -1.0);
    QCOMPARE(Curve::lineWithSlope(2.0, -1.0, red)->size(), std::size_t(5));
    QCOMPARE(q(Curve::summaryOfCurve(*Curve::lineWithSlope(0.5, 3.0, red, "L"))),
             "Line: \"L\" (y = 0.500*x+3.000)");

    // The entries are read one by one because the summary of a vLine shows neither its x nor its
    // title.
    const auto vLine = Curve::vLineWithX(4.0, red, "V");
    QCOMPARE(vLine->size(), std::size_t(5));
    QCOMPARE(*vLine->get(keys::specialCurve).string(), std::string("vLine"));
    QCOMPARE(*vLine->get(keys::x).real(), 4.0);
    QCOMPARE(*vLine->get(keys::color).color(), red);
    QCOMPARE(*vLine->get(keys::title).string(), std::string("V"));
    QVERIFY(vLine->get(keys::curveId).curveId());

    // A null image is accepted, and the image key must be present all the same, as the check on
    // has below requires.
    const auto image = Curve::imageWithImage(nullptr, 1.0, 2.0, 8.0, 8.0, 0.5);
    QCOMPARE(image->size(), std::size_t(8));
    // Passing the key as the message names the entry that is missing or not a real number; the
    // bare condition would not tell which.
    for (const char* key : {keys::x, keys::y, keys::xOffset, keys::yOffset, keys::opacity})
        QVERIFY2(image->get(key).real(), key);
    QCOMPARE(*image->get(keys::opacity).real(), 0.5);
    QVERIFY(image->has(keys::image));
    QCOMPARE(q(Curve::summaryOfCurve(*image)), "Unnamed image (x=1.000, y=2.000)");
}

// A rectangle whose width or height is zero, negative or not a number is empty: it adds nothing to
// a union and overlaps nothing. Where there is no overlap, the intersection is the default Rect.
void TestRecords::unionAndIntersection_data() {
    QTest::addColumn<Rect>("a");
    QTest::addColumn<Rect>("b");
    QTest::addColumn<Rect>("unite");
    QTest::addColumn<Rect>("intersection");
    QTest::addColumn<bool>("overlap");
    const Rect zero;
    // The far corners are (4, 4) and (6, 6). The union runs from (0, 0) to the larger one, and the
    // intersection from (2, 1) to the smaller one, so it measures 4 - 2 = 2 by 4 - 1 = 3.
    QTest::addRow("overlapping") << Rect(0, 0, 4, 4) << Rect(2, 1, 4, 5) << Rect(0, 0, 6, 6)
                                 << Rect(2, 1, 2, 3) << true;
    QTest::addRow("contained") << Rect(0, 0, 10, 10) << Rect(2, 2, 1, 1) << Rect(0, 0, 10, 10)
                               << Rect(2, 2, 1, 1) << true;
    // A shared edge is not an overlap, though the union still joins the two.
    QTest::addRow("touching") << Rect(0, 0, 1, 1) << Rect(1, 0, 1, 1) << Rect(0, 0, 2, 1) << zero << false;
    QTest::addRow("apart") << Rect(-5, -5, 1, 1) << Rect(3, 4, 2, 2) << Rect(-5, -5, 10, 11) << zero << false;
    QTest::addRow("first empty") << Rect(9, 9, 0, 5) << Rect(1, 2, 3, 4) << Rect(1, 2, 3, 4) << zero << false;
    QTest::addRow("second empty") << Rect(1, 2, 3, 4) << Rect(0, 0, 5, -1) << Rect(1, 2, 3, 4) << zero
                                  << false;
    // The union of two empty rectangles is the default Rect, not either argument, so their origins
    // are dropped.
    QTest::addRow("both empty") << Rect(1, 2, 0, 0) << Rect(3, 4, 5, 0) << zero << zero << false;
    QTest::addRow("not a number") << Rect(0, 0, std::nan(""), 1) << Rect(1, 2, 3, 4) << Rect(1, 2, 3, 4)
                                  << zero << false;
}

void TestRecords::unionAndIntersection() {
    QFETCH(Rect, a);
    QFETCH(Rect, b);
    QFETCH(Rect, unite);
    QFETCH(Rect, intersection);
    QFETCH(bool, overlap);
    QVERIFY(unionRect(a, b) == unite);
    // Swapping the arguments must change nothing; this also puts the empty rectangle of a row in
    // the other position.
    QVERIFY(unionRect(b, a) == unite);
    QVERIFY(intersectionRect(a, b) == intersection);
    QVERIFY(intersectionRect(b, a) == intersection);
    QCOMPARE(intersects(a, b), overlap);
}

void TestRecords::insetOffsetAndWrapper() {
    // The inset applies to both sides of each axis: 10 - 2 * 1 = 8 wide and 6 - 2 * 2 = 2 high. A
    // negative inset grows the rectangle in the same way.
    QVERIFY(insetRect(Rect(0, 0, 10, 6), 1, 2) == Rect(1, 2, 8, 2));
    QVERIFY(insetRect(Rect(0, 0, 10, 6), -1, 0) == Rect(-1, 0, 12, 6));
    QVERIFY(insetRect(Rect(0, 0, 10, 6), 0, 3).isEmpty());
    QVERIFY(offsetRect(Rect(1, 2, 3, 4), -1, 5) == Rect(0, 7, 3, 4));
    // The top-left corner belongs to the rectangle and the right edge does not: x = 2 is outside a
    // width of 2 starting at 0.
    QVERIFY(containsPoint(Rect(0, 0, 2, 2), Point{0, 0}));
    QVERIFY(!containsPoint(Rect(0, 0, 2, 2), Point{2, 1}));
    // Rect equality has no tolerance, which is what makes the exact comparisons in these tests
    // meaningful.
    QVERIFY(!(Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1.0000000001)));

    // Each wrapper holds a rectangle of its own: changing the first after the second was added
    // must leave the second as it was.
    std::vector<RectWrapper> stack{RectWrapper::wrapperForRect(Rect(1, 2, 3, 4))};
    stack.push_back(RectWrapper::wrapperForRect(Rect(0, 0, 1, 1)));
    stack.front().setRect(Rect(5, 6, 7, 8));
    QVERIFY(stack.front().rect() == Rect(5, 6, 7, 8));
    QVERIFY(stack.back().rect() == Rect(0, 0, 1, 1));
}

// The test places each frame within x 0 to 1000 and y 30 to 730. A frame is moved no further than
// needed, and a side is shortened only when it exceeds the area.
void TestRecords::windowPlacement_data() {
    // Screen coordinates (y down); the area is a 1000 x 700 screen less a 30-unit panel at the top.
    QTest::addColumn<Rect>("frame");
    QTest::addColumn<Rect>("placed");
    QTest::addRow("fits: stays") << Rect(100, 100, 400, 300) << Rect(100, 100, 400, 300);
    // The bottom edge would be at 500 + 300 = 800, 70 past 730, so y becomes 430 while the size
    // stays.
    QTest::addRow("below the bottom: moved up, frame and all")
        << Rect(100, 500, 400, 300) << Rect(100, 430, 400, 300);
    QTest::addRow("past the right edge") << Rect(800, 100, 400, 300) << Rect(600, 100, 400, 300);
    QTest::addRow("under the panel") << Rect(-20, 0, 400, 300) << Rect(0, 30, 400, 300);
    // 900 exceeds 700, so the height is cut to 700 and the top goes to 30. The x position fits
    // already and is kept.
    QTest::addRow("taller than the area: shrunk, at its top")
        << Rect(100, 200, 400, 900) << Rect(100, 30, 400, 700);
    QTest::addRow("larger both ways") << Rect(50, 50, 2000, 2000) << Rect(0, 30, 1000, 700);
}

void TestRecords::windowPlacement() {
    QFETCH(Rect, frame);
    QFETCH(Rect, placed);
    QCOMPARE(orvane::placedWithin(frame, Rect(0, 30, 1000, 700)), placed);
}

// No application object is created. On Unix, QCoreApplication would switch to the user's locale,
// and a decimal comma there would change what snprintf and strtod do in the comparison above. The
// moc include must follow because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
