// The predator-prey experiment without windows: the four model records and the document file, the
// Evaluator's argument vector, the report, the generated plot code with the isoclines, scripted sets, and
// a real engine run read through the generated code and the template.
#include "PlotCodeParser.h"
#include "PredatorPreyData.h"
#include "PredatorPreyModelInfo.h"
#include "PredatorPreyPlots.h"
#include "RecordKeys.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <ctime>
#include <map>

using namespace orvane;

namespace {

namespace k = predatorPreyKeys;

// Both overloads turn engine-side strings into Qt strings so that QCOMPARE can print the actual
// and expected text when a check fails.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Order is kept, so the position of a word in the list is its position in the argument vector;
// setFields() looks words up by that position.
QStringList q(const std::vector<std::string>& v) {
    QStringList out;
    for (const auto& s : v)
        out << q(s);
    return out;
}

// Identifiers counting up from `first`, like nextCurveID.
predatorprey::CurveIdGenerator counter(std::uint64_t first) {
    // The lambda holds its own number, and `mutable` lets it count. It returns the number before
    // raising it, so counter(500) yields 500, then 501. A copy of the generator would count on
    // independently from the point of copying.
    return [next = first]() mutable { return next++; };
}

// Parsing adds to a fresh dictionary, so a key found in the result can come only from `code`.
DictionaryPtr parsed(const std::string& code) {
    auto root = makeDictionary();
    parsePlotCode(code, *root);
    return root;
}

// The record of `model` with one value changed.
PredatorPreyParameters withValue(int model, double PredatorPreyParameters::*field, double value) {
    // The other fields stay at the model's defaults, so a changed result can be traced to the one
    // value. The member pointer takes fields of type double only; a row that needs a second change
    // makes it on the returned copy.
    PredatorPreyParameters p = PredatorPreyParameters::defaults(model);
    p.*field = value;
    return p;
}

// The directory is a macro set by the build and joined to the name as adjacent string literals. A
// missing file ends the whole run through qFatal, because QVERIFY returns without a value and
// cannot be used in a function that returns a string.
std::string templateText() {
    QFile file(QStringLiteral(ORVANE_PLOTCODE_DIR "/predatorPreyPlotCode.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing template");
    return file.readAll().toStdString();
}

// The engine's framed result, as the document keeps it: from after the start word's line on.
std::string runEngine(const std::vector<std::string>& arguments) {
    // Failure is reported through the returned text. An engine that does not start prints nothing,
    // so the start word is not found and the result is empty; one that overruns the minute leaves
    // output without the end marker. The caller tests for that marker before parsing.
    QProcess process;
    process.start(QStringLiteral(ORVANE_BIN_DIR "/Evaluator"), q(arguments));
    process.waitForFinished(60000);
    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string start = "EXPERIMENT_STARTING\n";
    // The searched text includes the newline, so the result begins with the first character of the
    // following line.
    const std::size_t at = out.find(start);
    return at == std::string::npos ? std::string() : out.substr(at + start.size());
}

// A special curve's y at x.
double isoclineY(const Dictionary& c, double x) {
    // The dictionary must hold a special-curve kind. A vertical line has no single y and must not
    // be passed in: it would fall through to the last formula, which needs K, a, m and w.
    const std::string kind = *readString(c, keys::specialCurve);
    if (kind == keys::kindLine)
        return readReal(c, keys::slope) * x + readReal(c, keys::yIntercept);
    if (kind == keys::kindParabola)
        return (readReal(c, keys::a) * x + readReal(c, keys::b)) * x + readReal(c, keys::c);
    // The remaining kind is the Holling II isocline, y = x / (m·K/a/(K - x) - w). With K = 100, a
    // = 0.2, m = 0.3 and w = 1, m·K/a is 150; at x = 37.5 the divisor is 150/62.5 - 1 = 1.4 and y
    // is about 26.79.
    const double K = readReal(c, keys::K);
    return x / (readReal(c, keys::m) * K / readReal(c, keys::a) / (K - x) - readReal(c, keys::w));
}

// Where the two isoclines meet: a vertical predator isocline, or one through the origin.
std::pair<double, double> crossing(const Dictionary& prey, const Dictionary& predator) {
    // A vertical predator isocline fixes x by itself, and the prey isocline then supplies y. For
    // Lotka-Volterra that is x = 83.333333 and y = 3.333333.
    if (*readString(predator, keys::specialCurve) == keys::kindVLine) {
        const double x = readReal(predator, keys::x);
        return {x, isoclineY(prey, x)};
    }
    // From here the predator isocline is taken as y = s·x. Its y-intercept is not read, so a line
    // that misses the origin would give a wrong crossing.
    const double s = readReal(predator, keys::slope);
    const std::string kind = *readString(prey, keys::specialCurve);
    double x = 0.0;
    if (kind == keys::kindLine) {
        // Setting s·x equal to slope·x + intercept gives x = intercept / (s - slope). With the
        // Leslie defaults this is 2 / (0.25 + 0.02), about 7.407, and y is a quarter of that,
        // about 1.852.
        x = readReal(prey, keys::yIntercept) / (s - readReal(prey, keys::slope));
    } else {
        const double K = readReal(prey, keys::K);
        // The Holling II formula solved for x: y = s·x requires m·K/a/(K - x) - w = 1/s, hence K -
        // x = m·K/a / (1/s + w). With the defaults, 1/s = 1.4, so K - x = 150/2.4 = 62.5 and x =
        // 37.5.
        x = K - readReal(prey, keys::m) * K / readReal(prey, keys::a) / (1.0 / s + readReal(prey, keys::w));
    }
    return {x, s * x};
}

// The tolerance is a share of the expected value: 0.03 around 37.5 allows 1.125 either way. An
// expected value of zero would demand an exact match, and a NaN fails because comparisons with it
// are false.
bool near(double value, double expected, double relative) {
    return std::fabs(value - expected) <= relative * std::fabs(expected);
}

} // namespace

// Lets a whole record travel as a column of test data, as zeroDenominators_data() needs for
// addColumn and QFETCH. The macro specialises a Qt template, so it has to stand at global scope,
// outside the namespaces.
Q_DECLARE_METATYPE(orvane::PredatorPreyParameters)

class TestPredatorPrey : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and pairs a test with the slot of the same name plus
    // `_data`, which supplies its rows. Renaming one of a pair without the other leaves the test
    // without its data.
    void argumentVector_data();
    void argumentVector();
    void newDocumentSeedsEveryRecord();
    void parametersReport_data();
    void parametersReport();

    void isoclines_data();
    void isoclines();
    void zeroDenominators_data();
    void zeroDenominators();
    void generatedPlotCodeAndItsSevenIdentifiers();

    void fileImageFieldByField();
    void shortFileRefused_data();
    void shortFileRefused();
    void currentModelOutOfRangeInFile_data();
    void currentModelOutOfRangeInFile();

    void setFields_data();
    void setFields();
    void setFieldsAllOrNothing();
    void modelTableNamesRecordFields();

    void engineRunThroughTemplate_data();
    void engineRunThroughTemplate();
};

// The rows spell out the command line in full, so a change of order, of precision or of a model's
// defaults shows up here. Sixteen words stand in a row and the seed follows as the seventeenth. A
// value that is zero for a model still keeps its place.
void TestPredatorPrey::argumentVector_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<double>("epsilon");
    QTest::addColumn<QStringList>("expected"); // without the seed

    // The starting populations of prey and predators, the fourth and fifth words, are the same in
    // the four models' defaults.
    const QString shared = QStringLiteral("20.000000 4.000000 ");
    const auto words = [&](const char* model, const char* time, const char* rest, const char* epsilon,
                           const char* step) {
        // The text is split at single spaces, so a doubled or trailing space in a row would add an
        // empty word and fail the comparison.
        return (QStringLiteral("1 %1 %2 ").arg(model, time) + shared + rest + ' ' + epsilon + " 1 " + step)
            .split(' ');
    };
    QTest::addRow("Lotka-Volterra") << 0 << 0.0
                                    << words("0", "10.000000",
                                             "1.000000 0.500000 0.020000 0.300000 0.000000 0.000000 "
                                             "0.000000 0.000000",
                                             "0.00000000", "0.100000");
    QTest::addRow("Leslie") << 1 << 0.0
                            << words("1", "100.000000",
                                     "1.000000 0.300000 0.000000 0.500000 4.000000 100.000000 0.000000 "
                                     "0.000000",
                                     "0.00000000", "0.100000");
    QTest::addRow("Holling I") << 2 << 0.0
                               << words("2", "2000.000000",
                                        "0.100000 0.050000 0.020000 0.300000 0.000000 100.000000 0.500000 "
                                        "70.000000",
                                        "0.00000000", "5.000000");
    // The non-zero setting shows rounding to eight decimals, 0.0123456789 becoming 0.01234568,
    // whereas the other real values are sent with six.
    QTest::addRow("Holling II, a stored epsilon setting")
        << 3 << 0.0123456789
        << words("3", "2000.000000",
                 "0.200000 0.040000 0.010000 0.700000 0.000000 100.000000 0.300000 1.000000", "0.01234568",
                 "5.000000");
}

void TestPredatorPrey::argumentVector() {
    QFETCH(int, model);
    QFETCH(double, epsilon);
    QFETCH(QStringList, expected);

    PredatorPreyData data;
    data.currentModel = model;
    // A known seed replaces the default so that both the word sent and the value stored afterwards
    // can be predicted.
    data.current().randomSeed = 41;
    data.current().epsilon = 0.5; // never sent
    // The copy has to be taken before the call, because building the arguments also changes the
    // record: it sends 41 and leaves 42 behind.
    const PredatorPreyData before = data;

    QCOMPARE(q(data.current().argumentsForEvaluator(epsilon)), expected + QStringList{"41"});
    // Only the current record's seed moves on.
    PredatorPreyData after = before;
    // The expected document is the old one with this seed raised by one. Comparing whole documents
    // also catches a change in the records of the other three models.
    after.params[static_cast<std::size_t>(model)].randomSeed = 42;
    QVERIFY(data == after);
}

void TestPredatorPrey::newDocumentSeedsEveryRecord() {
    // Taken just before the document is made, since the records' seeds come from the clock.
    const auto now = static_cast<long long>(std::time(nullptr));
    const PredatorPreyData data = PredatorPreyData::newDocument();
    QCOMPARE(data.currentModel, 0);
    for (int m = 0; m < kPredatorPreyModelCount; ++m) {
        const PredatorPreyParameters& p = data.params[static_cast<std::size_t>(m)];
        // The record at index m belongs to model m. Code that picks a record with an index such as
        // kHollingII relies on this.
        QCOMPARE(p.modelType, m);
        // A few seconds of slack allow for the clock moving on between the two readings.
        QVERIFY(std::llabs(static_cast<long long>(p.randomSeed) - now) <= 5);
    }
    // Padding is zero in a new document.
    const auto bytes = data.toBytes();
    // The records follow the four-byte current model and are 128 bytes long, so they start at 4,
    // 132, 260 and 388, and the loop stops at the file size of 516. The gaps lie after the model
    // type, the integrator type and the seed.
    for (std::size_t record = 4; record < PredatorPreyData::kByteSize; record += 128)
        for (std::size_t gap : {4, 108, 124})
            for (std::size_t i = 0; i < 4; ++i)
                QCOMPARE(int(bytes[record + gap + i]), 0);
}

void TestPredatorPrey::parametersReport_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("expected");

    // The %1 placeholder takes the model line together with its newline, so a record without a
    // model name leaves no blank line behind. Counts and populations have two decimals, while the
    // rates that follow have three and the efficiency four.
    const QString head = QStringLiteral("Predator-Prey:\n\n%1"
                                        "Time Intervals: %2\n"
                                        "Initial Prey Population: 20.00\n"
                                        "Initial Predator Population: 4.00\n");
    // The report ends without a newline after the point step. The code that embeds it in a
    // VERBATIM block adds one itself.
    const QString tail = QStringLiteral("Epsilon: 0.00012346\nRunge-Kutta Integration\nPoint step: %1");
    QTest::addRow("Lotka-Volterra") << 0
                                    << head.arg("Lotka-Volterra Model\n", "10.00") +
                                           "Prey Birth Rate: 1.000\n"
                                           "Predator Death Rate: 0.500\n"
                                           "Predator Energy Efficiency: 0.0200\n"
                                           "Prey Capture Probability: 0.300\n" +
                                           tail.arg("0.100000");
    QTest::addRow("Leslie reports the efficiency it does not use")
        << 1
        << head.arg("Leslie Model\n", "100.00") +
               "Prey Birth Rate: 1.000\n"
               "Predator Death Rate: 0.300\n"
               "Predator Energy Efficiency: 0.0000\n"
               "Prey Capture Probability: 0.500\n"
               "Critical Prey Density: 4.000\n"
               "Prey Carrying Capacity: 100.000\n" +
               tail.arg("0.100000");
    QTest::addRow("Holling I leaves out the capture probability")
        << 2
        << head.arg("Holling I Model\n", "2000.00") +
               "Prey Birth Rate: 0.100\n"
               "Predator Death Rate: 0.050\n"
               "Predator Energy Efficiency: 0.0200\n"
               "Prey Carrying Capacity: 100.000\n"
               "Maximum Predator Attack Rate: 0.500\n"
               "1/2 Saturation Attack Rate: 70.000\n" +
               tail.arg("5.000000");
    QTest::addRow("Holling II") << 3
                                << head.arg("Holling II Model\n", "2000.00") +
                                       "Prey Birth Rate: 0.200\n"
                                       "Predator Death Rate: 0.040\n"
                                       "Predator Energy Efficiency: 0.0100\n"
                                       "Prey Carrying Capacity: 100.000\n"
                                       "Maximum Predator Attack Rate: 0.300\n"
                                       "1/2 Saturation Attack Rate: 1.000\n" +
                                       tail.arg("5.000000");
    // A damaged file's model type and integrator: no model name, no model lines, no integrator line.
    QTest::addRow("unknown model and integrator")
        << 7
        << head.arg("", "10.00") + "Prey Birth Rate: 1.000\n"
                                   "Predator Death Rate: 0.500\n"
                                   "Predator Energy Efficiency: 0.0200\n"
                                   "Epsilon: 0.00012346\nPoint step: 0.100000";
}

void TestPredatorPrey::parametersReport() {
    QFETCH(int, model);
    QFETCH(QString, expected);

    PredatorPreyParameters p = PredatorPreyParameters::defaults(model);
    // Defaults for an unknown model carry the Lotka-Volterra values, as the expected lines of that
    // row show. The model type is then set to the bad number, and the integrator to 2, outside the
    // 0 to 1 that setFields() accepts.
    if (model >= kPredatorPreyModelCount) {
        p.modelType = model;
        p.integratorType = 2;
    }
    // Epsilon is passed in and not taken from the record. 0.000123456789 is reported as
    // 0.00012346, rounded to eight decimals.
    QCOMPARE(q(p.parametersReport(0.000123456789)), expected);
}

// The expected numbers can be worked out from the defaults listed in argumentVector_data(). They
// are the values after a trip through the generated text, which carries six decimals, hence
// 3.333333 and not a full third.
void TestPredatorPrey::isoclines_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("preyKind");
    QTest::addColumn<QStringList>("preyValues"); // key=value, as the parsed code holds them
    QTest::addColumn<QString>("predatorKind");
    QTest::addColumn<QStringList>("predatorValues");

    // The prey line lies at 1/0.3, birth rate over capture probability. The predator line stands
    // at 0.5/(0.02·0.3) = 83.333333.
    QTest::addRow("Lotka-Volterra") << 0 << "line" << QStringList{"slope=0", "y-intercept=3.333333"}
                                    << "vLine" << QStringList{"x=83.333333"};
    // The prey line falls from 1/0.5 = 2 with a slope of -1/(100·0.5) = -0.02, so it reaches zero
    // at the carrying capacity of 100. The predator slope is one over the critical density, 1/4.
    QTest::addRow("Leslie") << 1 << "line" << QStringList{"slope=-0.02", "y-intercept=2"} << "line"
                            << QStringList{"slope=0.25", "y-intercept=0"};
    // Here a = -0.1/(0.5·100), b = 0.1/0.5·(1 - 70/100) and c = 0.1·70/0.5. For the vertical line,
    // the ratio 0.02·0.3/(0.5·0.05) is 0.24, and 70·0.24/(1 - 0.24) = 22.105263.
    QTest::addRow("Holling I") << 2 << "parabola" << QStringList{"a=-0.002", "b=0.06", "c=14"} << "vLine"
                               << QStringList{"x=22.105263"};
    // The prey curve passes on its four parameters as they are. The predator slope comes from the
    // ratio 0.01·0.7/(0.3·0.04) = 0.583333: its inverse less one, over the half-saturation of 1,
    // is 0.714286.
    QTest::addRow("Holling II") << 3 << "Holling II isocline" << QStringList{"K=100", "a=0.2", "m=0.3", "w=1"}
                                << "line" << QStringList{"slope=0.714286", "y-intercept=0"};
}

void TestPredatorPrey::isoclines() {
    QFETCH(int, model);
    QFETCH(QString, preyKind);
    QFETCH(QStringList, preyValues);
    QFETCH(QString, predatorKind);
    QFETCH(QStringList, predatorValues);

    const auto root =
        parsed(predatorprey::isoclineString(PredatorPreyParameters::defaults(model), counter(500)));
    // The prey and the predator isocline must be the sole top-level entries of the code.
    QCOMPARE(root->size(), std::size_t{2});
    // A failed check inside this lambda returns from the lambda and not from the test, so the
    // second isocline is still examined and its failures are reported too.
    const auto check = [&](const char* name, const QString& kind, const QStringList& values, int id) {
        const Dictionary* c = root->get(name).dictionary();
        QVERIFY(c);
        QCOMPARE(q(*readString(*c, keys::specialCurve)), kind);
        QCOMPARE(q(*readString(*c, keys::title)), QString::fromLatin1(name));
        // The prey isocline draws its identifier first, so the order of the two draws is part of
        // what is tested.
        QCOMPARE(readInt(*c, keys::curveId), id);
        // The colours are references to keys the generated code defines before the isoclines.
        QVERIFY(c->has(keys::color));
        for (const QString& v : values) {
            const QStringList kv = v.split('=');
            QVERIFY2(c->has(kv[0].toStdString()), qPrintable(kv[0]));
            QCOMPARE(readReal(*c, kv[0].toStdString()), kv[1].toDouble());
        }
    };
    check("Prey Isocline", preyKind, preyValues, 500);
    check("Predator Isocline", predatorKind, predatorValues, 501);
}

// Division by zero is allowed to happen and its IEEE result is written into the code. The rows fix
// which infinity appears, or NaN, for a parameter the user has set to zero.
void TestPredatorPrey::zeroDenominators_data() {
    using P = PredatorPreyParameters;
    QTest::addColumn<PredatorPreyParameters>("record");
    QTest::addColumn<QString>("line"); // a line of the isocline code

    // The birth rate of 1 over a capture probability of 0.
    QTest::addRow("L-V, no capture") << withValue(0, &P::preyCaptureProbability, 0.0)
                                     << "y-intercept: DBL inf";
    // With the death rate zero as well, the predator line's x is 0/0. The expected text carries no
    // sign, although printf can show one for a NaN.
    QTest::addRow("L-V, no capture and no death") << [] {
        P p = withValue(0, &P::preyCaptureProbability, 0.0);
        p.predatorDeathRate = 0.0;
        return p;
    }() << "x: DBL nan";
    // The prey slope is minus the birth rate over a product that is now zero, so the infinity is
    // negative.
    QTest::addRow("Leslie, no carrying capacity")
        << withValue(1, &P::preyCarryingCapacity, 0.0) << "slope: DBL -inf";
    QTest::addRow("Leslie, no critical density")
        << withValue(1, &P::criticalPreyDensity, 0.0) << "slope: DBL inf";
    // The rate's sign turns the same quotient round: -(-1)/0 is positive infinity.
    QTest::addRow("Leslie, negative rate over no capacity") << [] {
        P p = withValue(1, &P::preyCarryingCapacity, 0.0);
        p.preyBirthRate = -1.0;
        return p;
    }() << "slope: DBL inf";
    QTest::addRow("Holling I, no attack") << withValue(2, &P::maxPredatorAttackRate, 0.0) << "a: DBL -inf";
    // d·m/δ = 1·0.5/(0.5·1) = 1: the vertical isocline's denominator vanishes.
    QTest::addRow("Holling I, d·m/δ = 1") << [] {
        P p = withValue(2, &P::predatorDeathRate, 1.0);
        p.preyCaptureProbability = 0.5;
        p.predatorEnergyEfficiency = 1.0;
        return p;
    }() << "x: DBL inf";
    // The ratio that places the vertical line becomes zero, and with it x: 70·0/(1 - 0). It has to
    // be written as a plain zero without a minus sign.
    QTest::addRow("Holling I, no loss")
        << withValue(2, &P::predatorEnergyEfficiency, 0.0) << "x: DBL 0.000000";
    QTest::addRow("Holling II, no half-saturation")
        << withValue(3, &P::halfAttackRateDensity, 0.0) << "slope: DBL inf";
}

void TestPredatorPrey::zeroDenominators() {
    QFETCH(PredatorPreyParameters, record);
    QFETCH(QString, line);
    const QStringList lines = q(predatorprey::isoclineString(record, counter(1))).split('\n');
    // The expected text must equal a complete line. On failure the generated lines are shown
    // joined by bars.
    QVERIFY2(lines.contains(line), qPrintable(lines.join('|')));
}

void TestPredatorPrey::generatedPlotCodeAndItsSevenIdentifiers() {
    // The low 32 bits, as a signed integer: the counter crosses the top of the int range.
    const std::uint64_t first = 0x17ffffffdULL;
    // Counts the draws separately from the identifiers, so the test can also show that none were
    // made.
    std::uint64_t drawn = 0;
    auto ids = counter(first);
    // Both the count and the generator are captured by reference. The plot code may copy this
    // lambda into its own function object, and the copies still share one sequence and one total.
    const auto counting = [&] {
        ++drawn;
        return ids();
    };
    const PredatorPreyParameters leslie = PredatorPreyParameters::defaults(kLeslie);
    // The half-strength green channel tests the conversion to hex: 0.5·255 = 127.5 is rounded to
    // 128, which is 80 in #ff8000.
    const std::string code = predatorprey::generatedPlotCode(leslie, Color{1.0, 0.5, 0.0, 1.0},
                                                             Color{0.0, 0.0, 1.0, 1.0}, counting);
    // Five identifiers go to the numbered curve entries and two to the isoclines.
    QCOMPARE(drawn, std::uint64_t{7});
    // The first identifier's low 32 bits are 0x7ffffffd, or 2147483645. Two steps later the int
    // maximum is reached, and the fourth identifier wraps to -2147483648. The report stands in a
    // VERBATIM block because its own lines look like `key: value` entries.
    QCOMPARE(q(code), q("Params: VERBATIM\n" + leslie.parametersReport() +
                        "\nEND VERBATIM\n\n"
                        "Prey Color: CLR #ff8000\nPredator Color: CLR #0000ff\n\n"
                        "Curve ID 1: INT 2147483645\n"
                        "Curve ID 2: INT 2147483646\n"
                        "Curve ID 3: INT 2147483647\n"
                        "Curve ID 4: INT -2147483648\n"
                        "Curve ID 5: INT -2147483647\n\n"
                        "Prey Isocline: DICTIONARY\nspecial-curve: line\nslope: DBL -0.020000\n"
                        "y-intercept: DBL 2.000000\ntitle: Prey Isocline\ncolor: REF Prey Color\n"
                        "curve-id: -2147483646\nEND DICTIONARY\n\n"
                        "Predator Isocline: DICTIONARY\nspecial-curve: line\nslope: DBL 0.250000\n"
                        "y-intercept: INT 0\ntitle: Predator Isocline\ncolor: REF Predator Color\n"
                        "curve-id: -2147483645\nEND DICTIONARY\n"));

    // Read as the plot window reads it, the isoclines take the colours the code defines.
    const auto root = parsed(code);
    // Green comes back as 128/255 and not 0.5, since the colour has passed through a two-digit hex
    // byte.
    QCOMPARE(*root->get("Prey Isocline").dictionary()->get(keys::color).color(),
             (Color{1.0, 128 / 255.0, 0.0}));
    QCOMPARE(*root->get("Predator Isocline").dictionary()->get(keys::color).color(), (Color{0.0, 0.0, 1.0}));
    // The report survives the round trip unchanged: the newline before END VERBATIM belongs to the
    // block and not to the text.
    QCOMPARE(q(*root->get("Params").string()), q(leslie.parametersReport()));

    // A model type no engine model has: no isoclines, no identifiers drawn for them.
    PredatorPreyParameters unknown = leslie;
    // Four is the first number past the last model.
    unknown.modelType = 4;
    // The earlier call left seven here, so the count is cleared before checking that an unknown
    // model draws nothing.
    drawn = 0;
    QCOMPARE(q(predatorprey::isoclineString(unknown, counting)), QString());
    QCOMPARE(drawn, std::uint64_t{0});
}

void TestPredatorPrey::fileImageFieldByField() {
    // Every field of every record distinct, every padding byte non-zero, the current model Holling I.
    QByteArray image(int(PredatorPreyData::kByteSize), '\0');
    // The bytes are placed by hand, lowest first, so the expected image depends neither on the
    // record's layout in memory nor on the byte order of the machine running the test.
    const auto putInt = [&](int at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            image[at + i] = char((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
    };
    // The double's bit pattern is written out in the same order, which keeps its value exact.
    const auto putReal = [&](int at, double v) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            image[at + i] = char((bits >> (8 * i)) & 0xff);
    };
    // Record and field can be read off the number: field 5 of record 2 is 205.25. A quarter is
    // exact in binary, and the thirteen fields stay below the step of 100, so no two records share
    // a value.
    const auto realAt = [](int record, int field) { return record * 100.0 + field + 0.25; };
    putInt(0, 2);
    for (int r = 0; r < 4; ++r) {
        // The fixed offsets within a record: model type at 0, twelve reals from 8 to 103,
        // integrator type at 104, point step at 112 and seed at 120. Changing one of them would
        // make existing documents unreadable.
        const int base = 4 + 128 * r;
        putInt(base, r);
        for (int field = 0; field < 12; ++field)
            putReal(base + 8 + 8 * field, realAt(r, field));
        // Alternates between 0 and 1, the two valid integrators.
        putInt(base + 104, r % 2);
        putReal(base + 112, realAt(r, 12));
        putInt(base + 120, -1000 - r);
        // The pattern runs from 0xa4 up to 0xdf. For record 1, the last byte of the gap at 108 is
        // 0xa0 + 16 + 12 + 3 = 0xbf.
        for (int gap : {4, 108, 124})
            for (int i = 0; i < 4; ++i)
                image[base + gap + i] = char(0xa0 + 16 * r + gap % 16 + i);
    }

    std::string error, warning;
    const auto data = PredatorPreyData::fromBytes(
        std::string_view(image.constData(), std::size_t(image.size())), &error, &warning);
    QVERIFY(data);
    QVERIFY(error.empty());
    QVERIFY(warning.empty());
    QCOMPARE(data->currentModel, 2);
    QCOMPARE(data->current().modelType, 2);
    for (int r = 0; r < 4; ++r) {
        const PredatorPreyParameters& p = data->params[std::size_t(r)];
        QCOMPARE(p.modelType, r);
        // This list follows the order of the reals in the file, so index `field` here matches the
        // offset 8 + 8·field used when writing. The point step is left out because it sits after
        // the integrator type.
        const double reals[] = {
            p.timeIntervals,          p.initialPreyPopulation, p.initialPredatorPopulation,
            p.preyBirthRate,          p.predatorDeathRate,     p.predatorEnergyEfficiency,
            p.preyCaptureProbability, p.criticalPreyDensity,   p.preyCarryingCapacity,
            p.maxPredatorAttackRate,  p.halfAttackRateDensity, p.epsilon};
        for (int field = 0; field < 12; ++field)
            QCOMPARE(reals[field], realAt(r, field));
        QCOMPARE(p.integratorType, r % 2);
        QCOMPARE(p.pointStep, realAt(r, 12));
        QCOMPARE(p.randomSeed, -1000 - r);
        // Padding read from a file is kept in the record; without that, saving an unchanged
        // document would alter its bytes.
        QCOMPARE(int(p.paddingAt4[0]), 0xa0 + 16 * r + 4);
        QCOMPARE(int(p.paddingAt108[3]), 0xa0 + 16 * r + 12 + 3);
        QCOMPARE(int(p.paddingAt124[1]), 0xa0 + 16 * r + 12 + 1);
    }
    // Reading and saving must give back the same bytes. They are compared as hex so that a
    // mismatch can be read in the failure message.
    const auto saved = data->toBytes();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(saved.data()), int(saved.size())).toHex(),
             image.toHex());

    // A longer file is read from its first 516 bytes.
    const QByteArray longer = image + "trailing bytes";
    // The error and warning arguments may be left out.
    const auto fromLonger =
        PredatorPreyData::fromBytes(std::string_view(longer.constData(), std::size_t(longer.size())));
    QVERIFY(fromLonger);
    QVERIFY(*fromLonger == *data);
}

void TestPredatorPrey::shortFileRefused_data() {
    QTest::addColumn<int>("size");
    QTest::addRow("empty") << 0;
    // The current model plus a single record, 4 + 128 bytes.
    QTest::addRow("one record") << 132;
    QTest::addRow("one byte short") << 515;
}

void TestPredatorPrey::shortFileRefused() {
    QFETCH(int, size);
    const std::string data(static_cast<std::size_t>(size), '\x01');
    std::string error;
    // A short file yields no document at all, unlike a bad model number, which yields a usable one
    // with a warning.
    QVERIFY(!PredatorPreyData::fromBytes(data, &error));
    QCOMPARE(q(error),
             QString::asprintf("The file holds %d bytes, but a predator-prey document needs 516.", size));
}

// The rows take the first number past the end, a negative one and the largest int, so both bounds
// of the range check are covered.
void TestPredatorPrey::currentModelOutOfRangeInFile_data() {
    QTest::addColumn<int>("model");
    QTest::addRow("4") << 4;
    QTest::addRow("-1") << -1;
    QTest::addRow("int max") << INT_MAX;
}

void TestPredatorPrey::currentModelOutOfRangeInFile() {
    QFETCH(int, model);
    PredatorPreyData written = PredatorPreyData::newDocument();
    // A value away from its default, used below to show that the records survive when the model
    // number is replaced.
    written.params[kHollingII].preyBirthRate = 0.75;
    written.currentModel = model; // as a damaged file would hold it
    // Comparing addresses shows that current() falls back to the first record instead of indexing
    // outside the array.
    QCOMPARE(&written.current(), &written.params[kLotkaVolterra]);
    // Saving writes the bad number as it stands, which is how it reaches the reader and its
    // warning.
    const auto bytes = written.toBytes();

    std::string error, warning;
    const auto data = PredatorPreyData::fromBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error, &warning);
    QVERIFY(data);
    QVERIFY(error.empty());
    QCOMPARE(q(warning),
             QString::asprintf("The file names model %d, which is none of 0 to 3; it opens with the "
                               "Lotka-Volterra model.",
                               model));
    QCOMPARE(data->currentModel, 0);
    QCOMPARE(data->params[kHollingII].preyBirthRate, 0.75);
    // The replacement is made in the document itself, so saving it again writes a valid model
    // number.
    QCOMPARE(data->toBytes()[0], static_cast<unsigned char>(0));
}

void TestPredatorPrey::setFields_data() {
    QTest::addColumn<QStringList>("sets");  // name=value, in the order given
    QTest::addColumn<int>("currentModel");  // afterwards
    QTest::addColumn<QString>("changed");   // model:field=value, one check
    QTest::addColumn<QString>("untouched"); // model:field that keeps its default

    QTest::addRow("currentModel applied first")
        << QStringList{"timeIntervals=55", "currentModel=2"} << 2 << "2:timeIntervals=55"
        << "0:timeIntervals";
    QTest::addRow("current model's record only")
        << QStringList{"currentModel=1", "preyCarryingCapacity=250"} << 1 << "1:preyCarryingCapacity=250"
        << "2:preyCarryingCapacity";
    QTest::addRow("without currentModel: the current one")
        << QStringList{"randomSeed=-7", "integratorType=0"} << 0 << "0:randomSeed=-7"
        << "1:randomSeed";
    // The two starting populations are common to the models, so setting one reaches the four
    // records whichever model is current.
    QTest::addRow("shared prey population sets all four")
        << QStringList{"currentModel=3", "initialPreyPopulation=33"} << 3 << "0:initialPreyPopulation=33"
        << "3:timeIntervals";
    QTest::addRow("shared predator population sets all four")
        << QStringList{"initialPredatorPopulation=9"} << 0 << "2:initialPredatorPopulation=9"
        << "2:initialPreyPopulation";
    // The model is settled before the other values are placed. The point step is given while model
    // 1 is named, yet lands in record 3 because the last currentModel decides for the whole batch.
    QTest::addRow("a later currentModel wins")
        << QStringList{"currentModel=1", "pointStep=0.5", "currentModel=3"} << 3 << "3:pointStep=0.5"
        << "1:pointStep";
}

void TestPredatorPrey::setFields() {
    QFETCH(QStringList, sets);
    QFETCH(int, currentModel);
    QFETCH(QString, changed);
    QFETCH(QString, untouched);

    std::vector<std::pair<std::string, std::string>> pairs;
    for (const QString& s : sets) {
        const QStringList nv = s.split('=');
        pairs.emplace_back(nv[0].toStdString(), nv[1].toStdString());
    }
    PredatorPreyData data;
    // setFields() returns the list of failures, so an empty list means the values were applied.
    QVERIFY(data.setFields(pairs).empty());
    QCOMPARE(data.currentModel, currentModel);

    // Each record's values as its argument vector sends them (every settable field is in it).
    const auto words = [](PredatorPreyParameters p) { return q(p.argumentsForEvaluator()); };
    // A name's index here is the index of its word in the argument vector. The empty entries hold
    // the places of words that are not settable fields, so the later names keep their positions.
    // The lambda above takes the record by value, so the seed it moves on belongs to a copy.
    const QStringList order{"",
                            "",
                            k::timeIntervals,
                            k::initialPreyPopulation,
                            k::initialPredatorPopulation,
                            k::preyBirthRate,
                            k::predatorDeathRate,
                            k::predatorEnergyEfficiency,
                            k::preyCaptureProbability,
                            k::criticalPreyDensity,
                            k::preyCarryingCapacity,
                            k::maxPredatorAttackRate,
                            k::halfAttackRateDensity,
                            "",
                            k::integratorType,
                            k::pointStep,
                            k::randomSeed};
    // Splitting at both signs gives model, field and value: "0:randomSeed=-7" becomes 0,
    // randomSeed and -7.
    const QStringList c = changed.split(QRegularExpression("[:=]"));
    const auto model = std::size_t(c[0].toInt());
    const QString word = words(data.params[model]).at(order.indexOf(c[1]));
    // Compared as numbers, because the vector holds 55.000000 where the row says 55.
    QCOMPARE(word.toDouble(), c[2].toDouble());
    if (c[1] == k::initialPreyPopulation || c[1] == k::initialPredatorPopulation)
        for (const PredatorPreyParameters& p : data.params)
            QCOMPARE(words(p).at(order.indexOf(c[1])), word);

    const QStringList u = untouched.split(':');
    const auto other = std::size_t(u[0].toInt());
    // Both sides pass through the same formatting, so they can be compared as text.
    QCOMPARE(words(data.params[other]).at(order.indexOf(u[1])),
             words(PredatorPreyParameters::defaults(int(other))).at(order.indexOf(u[1])));
}

void TestPredatorPrey::setFieldsAllOrNothing() {
    PredatorPreyData data;
    const PredatorPreyData before = data;
    // The first pair is valid by itself. It must still not be applied, because later pairs in the
    // same call fail.
    const auto failures = data.setFields({{"preyBirthRate", "2"},
                                          {"integratorType", "2"},
                                          {"currentModel", "4"},
                                          {"modelType", "1"},
                                          {"epsilon", "0.1"},
                                          {"initialPreyPopulation", "many"},
                                          {"randomSeed", "1.5"},
                                          {"timeIntervals", "inf"}});
    QVERIFY(data == before);
    QStringList messages;
    // The index is the zero-based position in the given list, so the failures run from 1 to 7.
    // They are gathered to the end of the list instead of stopping at the first one.
    for (const auto& f : failures)
        messages << QString::number(f.index) + ' ' + q(f.message);
    // Epsilon and the model type are refused as unknown names although the record has such fields.
    // Infinity is refused for a real value, as is a fraction for a whole one.
    QCOMPARE(messages, (QStringList{
                           "1 integratorType needs a whole number from 0 to 1, not \"2\".",
                           "2 currentModel needs a whole number from 0 to 3, not \"4\".",
                           "3 modelType is not a predator-prey parameter.",
                           "4 epsilon is not a predator-prey parameter.",
                           "5 initialPreyPopulation needs a number, not \"many\".",
                           "6 randomSeed needs a whole number, not \"1.5\".",
                           "7 timeIntervals needs a number, not \"inf\".",
                       }));

    // The order is part of the contract: currentModel comes first and the record's fields follow
    // in the order of the argument vector.
    QCOMPARE(q(PredatorPreyData::fieldNames()),
             (QStringList{"currentModel", "timeIntervals", "initialPreyPopulation",
                          "initialPredatorPopulation", "preyBirthRate", "predatorDeathRate",
                          "predatorEnergyEfficiency", "preyCaptureProbability", "criticalPreyDensity",
                          "preyCarryingCapacity", "maxPredatorAttackRate", "halfAttackRateDensity",
                          "integratorType", "pointStep", "randomSeed"}));
}

void TestPredatorPrey::modelTableNamesRecordFields() {
    const auto& names = PredatorPreyParameters::fieldNames();
    for (int m = 0; m < kPredatorPreyModelCount; ++m) {
        const PredatorPreyModelInfo* info = predatorPreyModelInfo(m);
        QVERIFY(info);
        // The table names fields as plain text, so the compiler cannot notice a misspelt or
        // renamed one. A failure prints the name that was not found.
        for (const char* field : info->fields)
            QVERIFY2(std::find(names.begin(), names.end(), field) != names.end(), field);
    }
    // Numbers on either side of the range give a null pointer, so callers have to test the result
    // before using it.
    QVERIFY(!predatorPreyModelInfo(4));
    QVERIFY(!predatorPreyModelInfo(-1));
    // A text field's name is the model's prefix, the field name with its first letter raised, and
    // a fixed ending: LV + TimeIntervals + TextField. Renaming a record field therefore renames
    // the widget that is looked up.
    QCOMPARE(q(predatorPreyTextFieldName(*predatorPreyModelInfo(0), k::timeIntervals)),
             QString("LVTimeIntervalsTextField"));
    QCOMPARE(q(predatorPreyTextFieldName(*predatorPreyModelInfo(3), k::halfAttackRateDensity)),
             QString("H2HalfAttackRateDensityTextField"));
    QCOMPARE(q(predatorPreyFineTunePanelName(*predatorPreyModelInfo(1))), QString("LesFineTunePanel"));
}

void TestPredatorPrey::engineRunThroughTemplate_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("converges"); // else it circles the crossing

    // A Lotka-Volterra orbit is a closed loop round the crossing and does not settle on it, so
    // this row needs a different check at the end.
    QTest::addRow("Lotka-Volterra circles") << 0 << false;
    QTest::addRow("Leslie") << 1 << true;
    QTest::addRow("Holling I") << 2 << true;
    QTest::addRow("Holling II") << 3 << true;
}

void TestPredatorPrey::engineRunThroughTemplate() {
    QFETCH(int, model);
    QFETCH(bool, converges);

    PredatorPreyData data = PredatorPreyData::newDocument();
    data.currentModel = model;
    const Color prey{0.8, 0.0, 0.0}, predator{0.0, 0.0, 0.8};
    // This call moves the record's seed on. The plot code generated later is unaffected, because
    // the report does not contain the seed.
    const std::string output = runEngine(data.current().argumentsForEvaluator());
    // The end marker shows that the engine ran to completion; otherwise a truncated run would be
    // parsed as if it were the full result.
    QVERIFY(output.find("END DATA\nEXPERIMENT_DONE") != std::string::npos);
    // Starting at 9000, the numbered curves receive 9000 to 9004 and the isoclines 9005 and 9006.
    const std::string generated =
        predatorprey::generatedPlotCode(data.current(), prey, predator, counter(9000));

    // The three texts share one dictionary, and their order matters: the template refers to the
    // engine's columns and to the generated colours and isoclines, so it is parsed last.
    auto root = makeDictionary();
    for (const std::string& text : {output, generated, templateText()})
        parsePlotCode(text, *root);

    const List* plots = root->get("plots").list();
    QVERIFY(plots);
    // The map borrows its pointers from `root`, which has to outlive it. Looking plots up by short
    // title keeps the test independent of their order in the template.
    std::map<std::string, const Dictionary*> byTitle;
    for (const Value& v : *plots) {
        const Dictionary* plot = v.dictionary();
        QVERIFY(plot);
        for (const char* key : {keys::longTitle, keys::shortTitle, keys::xAxisLabel, keys::yAxisLabel})
            QVERIFY2(readString(*plot, key), key);
        QCOMPARE(q(*readString(*plot, keys::parametersReport)), q(data.current().parametersReport()));
        byTitle[*readString(*plot, keys::shortTitle)] = plot;
    }
    // Checked before the lookups below, because operator[] would add a null pointer for a missing
    // title, and that pointer would then be followed.
    QVERIFY(byTitle.count("Populations v. Time"));
    QVERIFY(byTitle.count("Phase Plane"));

    // A list entry that is not a dictionary arrives as a null pointer. The callers therefore check
    // the pointers before reading from them.
    const auto curves = [&](const char* title) {
        std::vector<const Dictionary*> out;
        for (const Value& v : *byTitle[title]->get(keys::curves).list())
            out.push_back(v.dictionary());
        return out;
    };
    const Column* time = root->get("Time").column();
    const Column* preyColumn = root->get("Prey").column();
    const Column* predatorColumn = root->get("Predator").column();
    QVERIFY(time && preyColumn && predatorColumn);
    // One sample per step plus the starting point: 10/0.1 + 1 = 101, 100/0.1 + 1 = 1001 and 2000/5
    // + 1 = 401.
    QCOMPARE(time->size(), std::size_t(model == 0 ? 101 : model == 1 ? 1001 : 401));

    // Prey and predators over time, in the two colours, on the engine's very columns.
    const auto overTime = curves("Populations v. Time");
    QCOMPARE(overTime.size(), std::size_t{2});
    QVERIFY(overTime[0] && overTime[1]);
    // These compare addresses, not contents: the curve has to share the column object the engine's
    // output created, and an equal copy would fail.
    QCOMPARE(overTime[0]->get(keys::xData).column(), time);
    QCOMPARE(overTime[0]->get(keys::yData).column(), preyColumn);
    QCOMPARE(*overTime[0]->get(keys::color).color(), prey);
    QCOMPARE(readInt(*overTime[0], keys::curveId), 9000);
    QCOMPARE(overTime[1]->get(keys::xData).column(), time);
    QCOMPARE(overTime[1]->get(keys::yData).column(), predatorColumn);
    QCOMPARE(*overTime[1]->get(keys::color).color(), predator);
    QCOMPARE(readInt(*overTime[1], keys::curveId), 9001);

    // The trajectory and the generated isoclines themselves.
    const auto phase = curves("Phase Plane");
    QCOMPARE(phase.size(), std::size_t{3});
    QVERIFY(phase[0] && phase[1] && phase[2]);
    QCOMPARE(phase[0]->get(keys::xData).column(), preyColumn);
    QCOMPARE(phase[0]->get(keys::yData).column(), predatorColumn);
    // The template's reference has to lead to the very dictionary in the generated code, again
    // compared by address.
    QCOMPARE(phase[1], root->get("Prey Isocline").dictionary());
    QCOMPARE(phase[2], root->get("Predator Isocline").dictionary());
    QCOMPARE(*phase[1]->get(keys::color).color(), prey);
    QCOMPARE(*phase[2]->get(keys::color).color(), predator);
    QCOMPARE(readInt(*phase[1], keys::curveId), 9005);
    QCOMPARE(readInt(*phase[2], keys::curveId), 9006);

    // The isoclines cross where the engine's populations settle, or, for a cycle, where its turning points
    // lie: the prey turns on the prey isocline, the predators on the predator isocline.
    const auto [x, y] = crossing(*phase[1], *phase[2]);
    // A run that converges is judged by its last sample, within three percent of the crossing. For
    // Leslie the target is about 7.41 prey and 1.85 predators.
    if (converges) {
        QVERIFY2(near(preyColumn->back(), x, 0.03),
                 qPrintable(QString("%1 v %2").arg(preyColumn->back()).arg(x)));
        QVERIFY2(near(predatorColumn->back(), y, 0.03),
                 qPrintable(QString("%1 v %2").arg(predatorColumn->back()).arg(y)));
    } else {
        // Subtracting begin() turns the iterator into a sample index, which can then be used in
        // the other population's column.
        const auto preyPeak = std::max_element(preyColumn->begin(), preyColumn->end()) - preyColumn->begin();
        const auto predatorPeak =
            std::max_element(predatorColumn->begin(), predatorColumn->end()) - predatorColumn->begin();
        // Prey stop growing where the orbit meets the prey isocline, so at their peak the
        // predators should be near y = 3.33. The samples are 0.1 apart and may miss the exact
        // peak, hence eight percent instead of three.
        QVERIFY(near((*predatorColumn)[std::size_t(preyPeak)], y, 0.08));
        // Likewise, at the predators' peak the prey should be near x = 83.33.
        QVERIFY(near((*preyColumn)[std::size_t(predatorPeak)], x, 0.08));
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPredatorPrey)
#include "tst_predatorprey.moc"
