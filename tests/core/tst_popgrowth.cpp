// The population growth experiment without windows: the record and its file image, the argument vector,
// the reports, and the interpretation of the engine's output (fixtures in data/popgrowth).
#include "Format.h"
#include "PopGrowthParameters.h"
#include "PopGrowthResults.h"
#include "RecordKeys.h"
#include "TrialStream.h"

#include <QtTest>

#include <bit>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace orvane;
using namespace std::string_literals;
namespace pg = orvane::popgrowth;

namespace {

// Reads a fixture in binary mode, so the engine's tabs and line ends reach the parser byte for
// byte. A file that can't be opened is not reported here: the stream inserts nothing and the
// result is an empty string, so a wrong name shows up only as a failed comparison later.
std::string fixture(const char* name) {
    std::ifstream in(std::string(ORVANE_TEST_DATA_DIR) + "/popgrowth/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns the argument vector into a Qt list, so that QCOMPARE can compare it whole and name the
// first differing word.
QStringList toQt(const std::vector<std::string>& strings) {
    QStringList list;
    for (const auto& s : strings)
        list << QString::fromStdString(s);
    return list;
}

// A record with fields changed by name, holding whatever an opened file may hold (codes out of range,
// the fields a scripted run may not set).
PopGrowthParameters withFields(const QStringList& assignments) {
    // Starts from the defaults, so a row needs to list only the fields it changes. Each assignment
    // must have the form name=value; without the equals sign there is no parts[1] to read.
    PopGrowthParameters p;
    for (const QString& a : assignments) {
        const QStringList parts = a.split('=');
        const auto* field = PopGrowthParameters::layout.find(parts[0].toStdString());
        // A misspelt field name in a data row stops the whole run. Going on with the default value
        // would let the row pass without testing what it claims to.
        if (!field)
            qFatal("no field %s", qPrintable(parts[0]));
        if (field->kind == FieldKind::Real)
            p.*field->real = parts[1].toDouble();
        else
            p.*field->integer = parts[1].toInt();
    }
    return p;
}

// A value that holds something other than a column gives an empty one, so the size checks of the
// callers fail with a message instead of dereferencing null.
Column column(const Value& v) {
    return v.column() ? *v.column() : Column{};
}

} // namespace

// QtTest calls the private slots in the order declared here. A slot whose name ends in _data fills
// the table for the slot of the same name, which then runs once per row and reads that row with
// QFETCH. Each test builds its own record and settings, so none depends on another having run
// before it. The first group covers the record, its arguments, reports and file image; the second
// covers what is made of the engine's output.
class TestPopGrowth : public QObject {
    Q_OBJECT

private slots:
    void newDocumentArgumentsAndSeed();
    void argumentsFollowChoices_data();
    void argumentsFollowChoices();
    void newDocumentReport();
    void reportLines_data();
    void reportLines();
    void parametersDictionary();
    void fileImageOffsetsAndRoundTrip();
    void shortFileRefused();
    void setFieldRefusesBadInput();

    void defaultCalculation();
    void comment_data();
    void comment();
    void xAxis_data();
    void xAxis();
    void maximumNumber();
    void doublingTime_data();
    void doublingTime();
    void trialsKeptOrDropped_data();
    void trialsKeptOrDropped();
    void dataMissing_data();
    void dataMissing();
    void outputParsing();
    void trialTableAcrossCalculations();
    void trialQueriesLogMissingData();
};

void TestPopGrowth::newDocumentArgumentsAndSeed() {
    // Not const, unlike the records in the calculation tests: argumentsForEvaluator advances
    // randomSeed on the record it is called on.
    PopGrowthParameters p;
    const Settings settings;
    QCOMPARE(
        toQt(p.argumentsForEvaluator(false, settings)),
        QStringList({"0", "200.000000", "10.000000", "0.050000", "0.000000", "0", "0", "0.000000",
                     "100.000000", "0.000000", "0", "1", "0", "1", "0", "0.01000000", "0", "1.000000", "1"}));
    // Every calculation consumes a seed, and the saved file carries the next one. A new document starts
    // from 1: the C library seeds 0 as 1, and the first two calculations would be the same.
    QCOMPARE(p.argumentsForEvaluator(false, settings).back(), "2"s);
    // Two argument vectors have been built by now, sending seeds 1 and 2, so the image must carry
    // 3. Reading it back through fromBytes shows that the advanced seed is what gets saved.
    QCOMPARE(PopGrowthParameters::fromBytes(
                 std::string_view(reinterpret_cast<const char*>(p.toBytes().data()), 120))
                 ->randomSeed,
             3);
    // The top of the seed range: the word sent is the value before the step, 2147483647, and the
    // step then wraps to INT_MIN. The increment therefore has to wrap by definition, since plain
    // signed overflow is undefined in C++.
    p.randomSeed = INT_MAX;
    QCOMPARE(p.argumentsForEvaluator(false, settings).back(), "2147483647"s);
    QCOMPARE(p.randomSeed, INT_MIN);
}

void TestPopGrowth::argumentsFollowChoices_data() {
    QTest::addColumn<bool>("stochastic");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<double>("threshold");
    // Positions of the nineteen-word vector (1-based, as the engine numbers its arguments) and their words.
    QTest::addColumn<QList<int>>("positions");
    // Runs parallel to positions: the word at positions[i] must equal expected[i]. Words not
    // listed are left unchecked by that row.
    QTest::addColumn<QStringList>("expected");

    const QStringList noisyR{"rateOfIncreaseErrorSize=0.2", "rateOfIncreaseErrorDistributionType=1"};
    QTest::addRow("stochastic sends the r error")
        << true << noisyR << 0.01 << QList<int>{5, 6} << QStringList{"0.200000", "1"};
    // Only the error size is forced to zero when the run is deterministic. The distribution code
    // still goes out as recorded, so word 5 becomes 0.000000 while word 6 stays 1.
    QTest::addRow("deterministic silences only the size")
        << false << noisyR << 0.01 << QList<int>{5, 6} << QStringList{"0.000000", "1"};
    const QStringList noisyK{"carryingCapacityErrorSize=7.5", "carryingCapacityErrorDistributionType=2"};
    QTest::addRow("stochastic sends the K error")
        << true << noisyK << 0.01 << QList<int>{10, 11} << QStringList{"7.500000", "2"};
    QTest::addRow("deterministic K error")
        << false << noisyK << 0.01 << QList<int>{10, 11} << QStringList{"0.000000", "2"};
    // Word 14 follows the number of trials, not the record's multipleTrials field. Here that field
    // is 1 and the word is still 0, because no trials are asked for; word 12 passes the 0 on
    // unchanged.
    QTest::addRow("no trials: one trial") << false << QStringList{"numberOfTrials=0", "multipleTrials=1"}
                                          << 0.01 << QList<int>{12, 14} << QStringList{"0", "0"};
    QTest::addRow("one trial") << false << QStringList{"numberOfTrials=1"} << 0.01 << QList<int>{12, 14}
                               << QStringList{"1", "1"};
    // The reverse case: multipleTrials is 0, yet word 14 is 1 because five trials are asked for.
    QTest::addRow("several trials, record says single")
        << false << QStringList{"numberOfTrials=5", "multipleTrials=0"} << 0.01 << QList<int>{12, 14}
        << QStringList{"5", "1"};
    // A negative count is sent as it stands in word 12, and word 14 treats it like zero. The test
    // for word 14 is thus "greater than zero", not "other than zero".
    QTest::addRow("negative trials") << false << QStringList{"numberOfTrials=-3"} << 0.01
                                     << QList<int>{12, 14} << QStringList{"-3", "0"};
    // The record's epsilon of 0.5 must not reach the engine; word 16 comes from the settings. It
    // is written with eight decimals, so 0.000123456789 becomes 0.00012346, where the six decimals
    // of the other reals would leave 0.000123.
    QTest::addRow("threshold from the settings, not the record")
        << false << QStringList{"epsilon=0.5"} << 0.000123456789 << QList<int>{16}
        << QStringList{"0.00012346"};
    QTest::addRow("logistic with lag and integrator")
        << false << QStringList{"modelType=1",          "growthTimeLag=5",  "timeToK=1",
                                "differenceEquation=1", "integratorType=1", "pointStep=0.25"}
        << 0.01 << QList<int>{7, 8, 13, 15, 17, 18}
        << QStringList{"1", "5.000000", "1", "1", "1", "0.250000"};
}

void TestPopGrowth::argumentsFollowChoices() {
    QFETCH(bool, stochastic);
    QFETCH(QStringList, fields);
    QFETCH(double, threshold);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, expected);
    // The record can't be const, because building the arguments changes its seed.
    PopGrowthParameters p = withFields(fields);
    Settings settings;
    settings.popGrowthCapacityOrExtinctionThreshold = threshold;
    const QStringList args = toQt(p.argumentsForEvaluator(stochastic, settings));
    // Checked before indexing, so that a vector of the wrong length fails here and not through an
    // index past its end.
    QCOMPARE(args.size(), 19);
    // The table numbers the words from 1 and the list from 0, hence the subtraction.
    for (int i = 0; i < positions.size(); ++i)
        QCOMPARE(args[positions[i] - 1], expected[i]);
}

// Pins the whole text, including its end: the last line has no newline after it. The results
// report relies on this, as it adds its own newline before the table heading.
void TestPopGrowth::newDocumentReport() {
    QCOMPARE(PopGrowthParameters().parametersReport(Settings()),
             std::string("Population Growth:\n\n"
                         "Time Intervals: 200\n"
                         "Initial Population Size: 10\n"
                         "Rate of Increase: 0.05\n"
                         "Rate of Increase Error Size: 0.00\n"
                         "\"Fixed\" distribution for rate of increase error (no error)\n"
                         "Growth Time Lag: 0.000000\n"
                         "Carrying Capacity: 100\n"
                         "Carrying Capacity Error Size: 0.00\n"
                         "\"Fixed\" distribution for carrying capacity error (no error)\n"
                         "Number of Trials: 1\n"
                         "Time to K: No\n"
                         "Model Type: Exponential\n"
                         "Epsilon: 0.01000000\n"
                         "Euler forward Integration\n"
                         "Difference equations avoided when possible"));
}

void TestPopGrowth::reportLines_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("present");
    // Text the report must not contain. An empty string means that the row has nothing to exclude,
    // and reportLines then skips the check, since every string contains the empty one.
    QTest::addColumn<QString>("absent");

    // Counts print as whole numbers with ties going to the even neighbour: 150.5 gives 150 and, in
    // the next row, 151.5 gives 152. Rounding ties away from zero would print 151 for the first.
    QTest::addRow("half rounds down to even")
        << QStringList{"carryingCapacity=150.5"} << "Carrying Capacity: 150\n"
        << "";
    QTest::addRow("half rounds up to even")
        << QStringList{"carryingCapacity=151.5"} << "Carrying Capacity: 152\n"
        << "";
    // Just past the tie the nearer whole number wins. An exact 2.5 would go to the even 2, so this
    // row separates true half-to-even rounding from simple truncation.
    QTest::addRow("above a half rounds up") << QStringList{"timeIntervals=2.5000001"} << "Time Intervals: 3\n"
                                            << "";
    QTest::addRow("negative half to even")
        << QStringList{"initialPopulation=-2.5"} << "Initial Population Size: -2\n"
        << "";
    // 1e300 does not fit a 64-bit integer, and converting it directly would be undefined
    // behaviour. The printed value is the largest signed 64-bit number.
    QTest::addRow("huge saturates") << QStringList{"carryingCapacity=1e300"}
                                    << "Carrying Capacity: 9223372036854775807\n"
                                    << "";
    // The report describes the record, so the stored error size is shown as it is. This differs
    // from the argument vector, where a deterministic run sends zero for the same field.
    QTest::addRow("sizes shown for a deterministic run")
        << QStringList{"rateOfIncreaseErrorSize=0.2", "rateOfIncreaseErrorDistributionType=1"}
        << "Rate of Increase Error Size: 0.20\nUniform error distribution for rate of increase\n"
        << "";
    QTest::addRow("normal K") << QStringList{"carryingCapacityErrorDistributionType=2"}
                              << "Normal error distribution for carrying capacity\n"
                              << "";
    QTest::addRow("normal r keeps its spelling") << QStringList{"rateOfIncreaseErrorDistributionType=2"}
                                                 << "Normal error distribution for reate of increase\n"
                                                 << "";
    // A code without a wording drops its line altogether. The expected text spans the gap: the
    // error size line must be followed directly by the time lag line.
    QTest::addRow("unknown distribution writes nothing")
        << QStringList{"rateOfIncreaseErrorDistributionType=5"}
        << "Rate of Increase Error Size: 0.00\nGrowth Time Lag"
        << "rate of increase\n";
    QTest::addRow("logistic, time to K, trials")
        << QStringList{"modelType=1", "timeToK=1", "numberOfTrials=4"}
        << "Number of Trials: 4\nTime to K: Yes\nModel Type: Logisitc\n"
        << "";
    // The trial count has its place before the time to K line. The excluded text would appear if a
    // second count followed "Time to K: No". The empty expected text matches any report, so only
    // the exclusion counts here.
    QTest::addRow("trials line not repeated") << QStringList{"numberOfTrials=4"} << ""
                                              << "K: No\nNumber of";
    QTest::addRow("Runge-Kutta") << QStringList{"integratorType=1"} << "Runge-Kutta Integration\n"
                                 << "Euler";
    QTest::addRow("other integrator writes nothing")
        << QStringList{"integratorType=2"} << "Epsilon: 0.01000000\nDifference"
        << "Integration";
    // With a difference equation the closing sentence is left out, and the report then ends in the
    // newline of the integration line. reportLines checks that ending separately.
    QTest::addRow("difference equation ends the report")
        << QStringList{"differenceEquation=1"} << "Euler forward Integration\n"
        << "avoided";
}

void TestPopGrowth::reportLines() {
    QFETCH(QStringList, fields);
    QFETCH(QString, present);
    QFETCH(QString, absent);
    const QString report = QString::fromStdString(withFields(fields).parametersReport(Settings()));
    QVERIFY2(report.contains(present), qPrintable(report));
    if (!absent.isEmpty())
        QVERIFY2(!report.contains(absent), qPrintable(report));
    // A contains check can't tell where the report stops, so the ending is tested on its own. The
    // condition compares the literal assignment text, so a row written in another form, such as
    // with spaces, would miss this check.
    if (fields.contains("differenceEquation=1"))
        QVERIFY(report.endsWith("Euler forward Integration\n"));
}

void TestPopGrowth::parametersDictionary() {
    PopGrowthParameters p =
        withFields({"rateOfIncreaseErrorSize=0.3", "carryingCapacityErrorDistributionType=2",
                    "numberOfTrials=6", "epsilon=9", "randomSeed=44"});
    const DictionaryPtr d = p.parametersDictionary();
    QStringList keys;
    for (const auto& [key, value] : *d)
        keys << QString::fromStdString(key);
    // Iterating the dictionary yields its keys in alphabetical order. Five record fields are left
    // out: epsilon, integratorType, multipleTrials, pointStep and randomSeed. The epsilon and seed
    // set above are there to show that setting them does not bring them in.
    QCOMPARE(keys, QStringList({"carryingCapacity", "carryingCapacityErrorDistributionType",
                                "carryingCapacityErrorSize", "differenceEquation", "growthTimeLag",
                                "initialPopulation", "modelType", "numberOfTrials", "rateOfIncrease",
                                "rateOfIncreaseErrorDistributionType", "rateOfIncreaseErrorSize",
                                "timeIntervals", "timeToK"}));
    // The kind of each value matters as well as its number: a field stored as a real must come out
    // as a real and a code as an integer, because the accessors used here return a value only for
    // the matching kind.
    QVERIFY(d->get("rateOfIncreaseErrorSize").real());
    QCOMPARE(*d->get("rateOfIncreaseErrorSize").real(), 0.3);
    QVERIFY(d->get("carryingCapacityErrorDistributionType").integer());
    QCOMPARE(*d->get("carryingCapacityErrorDistributionType").integer(), 2);
    QCOMPARE(*d->get("numberOfTrials").integer(), 6);
    QVERIFY(d->get("timeIntervals").real());
}

void TestPopGrowth::fileImageOffsetsAndRoundTrip() {
    // A hand-made image: every field a distinct value at its offset, and non-zero padding.
    std::string image(121, '\0');
    // Builds the bytes by shifting, lowest byte first, so that the image is little-endian whatever
    // the byte order of the machine running the test.
    auto putDouble = [&](std::size_t at, double v) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            image[at + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    };
    auto putInt = [&](std::size_t at, std::int32_t v) {
        const auto bits = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            image[at + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    };
    putDouble(0, 1.5);
    putDouble(8, 2.5);
    putDouble(16, 3.5);
    putDouble(24, 4.5);
    putInt(32, 2);
    // Padding that aligns the next real to a multiple of eight. It is set to a non-zero value here
    // and at 92 and 116, so that a round trip which cleared the padding would be noticed.
    putInt(36, 0x0badf00d);
    putDouble(40, 5.5);
    putDouble(48, 6.5);
    putDouble(56, 7.5);
    putInt(64, 1);
    putInt(68, 9);
    putInt(72, 1);
    putInt(76, 1);
    putInt(80, 1);
    putInt(84, 1);
    putInt(88, 1);
    putInt(92, -1);
    putDouble(96, 0.125);
    putDouble(104, 0.001);
    putInt(112, -77);
    putInt(116, 0x12345678);
    image[120] = 'x'; // a longer file is read from its first 120 bytes

    std::string error;
    const auto p = PopGrowthParameters::fromBytes(image, &error);
    QVERIFY2(p, error.c_str());
    QCOMPARE(p->timeIntervals, 1.5);
    QCOMPARE(p->initialPopulation, 2.5);
    QCOMPARE(p->rateOfIncrease, 3.5);
    QCOMPARE(p->rateOfIncreaseErrorSize, 4.5);
    QCOMPARE(p->rateOfIncreaseErrorDistributionType, 2);
    QCOMPARE(p->growthTimeLag, 5.5);
    QCOMPARE(p->carryingCapacity, 6.5);
    QCOMPARE(p->carryingCapacityErrorSize, 7.5);
    QCOMPARE(p->carryingCapacityErrorDistributionType, 1);
    QCOMPARE(p->numberOfTrials, 9);
    // The five integers at 72 to 88 all hold 1, so one sum covers them. If one of them were read
    // from the -1 at 92, the sum would be 3; from the trial count at 68, it would be 13. A swap
    // among the five would not show.
    QCOMPARE(p->differenceEquation + p->timeToK + p->multipleTrials + p->modelType + p->integratorType, 5);
    QCOMPARE(p->pointStep, 0.125);
    QCOMPARE(p->epsilon, 0.001);
    QCOMPARE(p->randomSeed, -77);

    // The image written must equal the one read, padding included, so the record has to carry the
    // padding bytes from fromBytes to toBytes. The extra byte at 120 is not written back.
    const auto bytes = p->toBytes();
    QCOMPARE(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), image.substr(0, 120));

    // A new document's image: the defaults with zero padding.
    const auto fresh = PopGrowthParameters().toBytes();
    // The first eight bytes are timeIntervals. 200.0 has the bits 0x4069000000000000, which reads
    // 0000000000006940 with the lowest byte first.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(fresh.data()), 8).toHex(),
             QByteArray("0000000000006940"));
    // Sixteen bytes from offset 88: an integer 0, four bytes of zero padding, then pointStep. Its
    // 1.0 has the bits 0x3ff0000000000000 and so ends the text in f03f.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(fresh.data()) + 88, 16).toHex(),
             QByteArray("0000000000000000000000000000f03f"));
    // The seed 1, then zero padding.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(fresh.data()) + 112, 8).toHex(),
             QByteArray("0100000000000000"));
    QCOMPARE(
        PopGrowthParameters::fromBytes(std::string_view(reinterpret_cast<const char*>(fresh.data()), 120)),
        std::optional(PopGrowthParameters()));
}

void TestPopGrowth::shortFileRefused() {
    // An empty file, one cut off between two fields, and one a single byte short. The last pins
    // the limit at exactly 120, and the message must name the real size each time.
    for (std::size_t size : {std::size_t(0), std::size_t(72), std::size_t(119)}) {
        const std::string bytes(size, '\x01');
        std::string error;
        QVERIFY(!PopGrowthParameters::fromBytes(bytes, &error));
        QCOMPARE(error, orvane::format(
                            "The file holds %zu bytes, but a population growth document needs 120.", size));
    }
}

void TestPopGrowth::setFieldRefusesBadInput() {
    PopGrowthParameters p;
    std::string error;
    // A fraction for an integer field is refused, not cut to 2. This strictness is why the data
    // rows use withFields, which writes to the fields directly.
    QVERIFY(!p.setField("numberOfTrials", "2.5", &error));
    QCOMPARE(error, std::string("numberOfTrials needs a whole number, not \"2.5\"."));
    QVERIFY(!p.setField("carryingCapacity", "lots", &error));
    QVERIFY(!p.setField("carryingCapacity", "", &error));
    // Infinity parses as a double, so a check that the text is a number is not enough to refuse
    // it.
    QVERIFY(!p.setField("carryingCapacity", "inf", &error));
    // Whether a run is stochastic is an argument of argumentsForEvaluator, not a field of the
    // record, so the name is unknown here.
    QVERIFY(!p.setField("stochastic", "1", &error));
    QCOMPARE(error, std::string("stochastic is not a population growth parameter."));
    // A refused value must leave the record as it was: after five failed calls it still equals a
    // new one.
    QCOMPARE(p, PopGrowthParameters());
}

void TestPopGrowth::defaultCalculation() {
    const PopGrowthParameters p;
    const TrialCalculation c = pg::finishCalculation(fixture("exponential-default.txt"), p, Settings());
    QVERIFY(!c.alert);
    QVERIFY(!c.showMultipleTrialsWindow);
    QVERIFY(c.newTrials.empty()); // a single-trial calculation keeps nothing for the table
    // The last size, 220264.657948, is shortened to 220265. The doubling time comes from the rate
    // and not from the rows: ln 2 / 0.05 = 13.862944.
    QCOMPARE(c.comment, "Final population size = 220265, doubling time = 13.862944"s);

    const Dictionary& plot = *c.plots.at(0);
    QStringList keys;
    for (const auto& [key, value] : plot)
        keys << QString::fromStdString(key);
    QCOMPARE(keys, QStringList({"comment", "curves", "long-title", "parameters-report", "results-report",
                                "short-title", "x-axis-label", "x-max", "x-min", "x-ticks", "y-axis-label",
                                "y-max", "y-min", "y-ticks"}));
    QCOMPARE(*readString(plot, keys::longTitle), "Population v. Time"s);
    QCOMPARE(*readString(plot, keys::shortTitle), "Population v. Time"s);
    QCOMPARE(*readString(plot, keys::xAxisLabel), "Time Intervals"s);
    QCOMPARE(*readString(plot, keys::yAxisLabel), "Population"s);
    QCOMPARE(*plot.get(keys::xMin).integer(), 0);
    // The axis runs past the last time, 200, to the next multiple of ten. The population axis is
    // not rounded this way: y-max is the largest size itself, kept as a real.
    QCOMPARE(*plot.get(keys::xMax).integer(), 210);
    QCOMPARE(*plot.get(keys::yMin).integer(), 0);
    QCOMPARE(*plot.get(keys::yMax).real(), 220264.657948);
    QCOMPARE(*plot.get(keys::xTicks).integer(), 10);
    QCOMPARE(*plot.get(keys::yTicks).integer(), 10);
    QCOMPARE(*readString(plot, keys::comment), c.comment);
    QCOMPARE(*readString(plot, keys::parametersReport), p.parametersReport(Settings()));

    const List& curves = *plot.get(keys::curves).list();
    QCOMPARE(curves.size(), std::size_t(1));
    const Dictionary& curve = *curves[0].dictionary();
    QCOMPARE(curve.size(), std::size_t(3));
    QVERIFY(curve.get(keys::curveId).curveId());
    const Column times = column(curve.get(keys::xData));
    const Column sizes = column(curve.get(keys::yData));
    // One row for each time from 0 to 200 with both ends included, hence 201 for 200 intervals.
    QCOMPARE(times.size(), std::size_t(201));
    QCOMPARE(sizes.size(), std::size_t(201));
    QCOMPARE(times.back(), 200.0);
    QCOMPARE(sizes[1], 10.512711);

    const std::string report = *readString(plot, keys::resultsReport);
    // The results report opens with the parameters report, then a newline, the heading and the
    // rows with three decimals. Comparing only this head and the tail below avoids spelling out
    // 201 rows.
    const std::string head = p.parametersReport(Settings()) +
                             "\nTime Intervals v. Population\n0.000 10.000\n1.000 10.513\n2.000 11.052\n";
    QCOMPARE(report.substr(0, head.size()), head);
    QVERIFY(report.ends_with("\n199.000 209522.224\n200.000 220264.658\n"));
    // The header line and one row per time.
    QCOMPARE(std::count(report.begin() + p.parametersReport(Settings()).size() + 1, report.end(), '\n'), 202);
}

void TestPopGrowth::comment_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QString>("expected");

    QTest::addRow("deterministic exponential") << "exponential-default.txt" << QStringList{} << 0.01
                                               << "Final population size = 220265, doubling time = 13.862944";
    // The formula for the doubling time holds only without noise in the rate. Both a size and a
    // distribution other than the fixed one are needed to drop it; the next row keeps the size,
    // leaves the distribution fixed, and the time is shown again.
    QTest::addRow("stored r noise: no doubling time")
        << "exponential-default.txt"
        << QStringList{"rateOfIncreaseErrorSize=0.1", "rateOfIncreaseErrorDistributionType=2"} << 0.01
        << "Final population size = 220265";
    QTest::addRow("r noise size under a fixed distribution")
        << "exponential-default.txt" << QStringList{"rateOfIncreaseErrorSize=0.1"} << 0.01
        << "Final population size = 220265, doubling time = 13.862944";
    QTest::addRow("logistic: no doubling time") << "exponential-default.txt" << QStringList{"modelType=1"}
                                                << 0.01 << "Final population size = 220265";
    QTest::addRow("reached K, time truncated") << "reached-k.txt" << QStringList{"modelType=1", "timeToK=1"}
                                               << 0.01 << "Reached K after 57 time intervals";
    // The same output as the row above with the threshold doubled: a size one interval earlier is
    // now close enough to K, so 57 becomes 56.
    QTest::addRow("within a wider threshold") << "reached-k.txt" << QStringList{"modelType=1", "timeToK=1"}
                                              << 0.02 << "Reached K after 56 time intervals";
    // K lies far below the final size here, so the population passes it. The first size beyond K
    // must count as reaching it, even if no row falls within the threshold.
    QTest::addRow("above K counts") << "reached-k.txt"
                                    << QStringList{"modelType=1", "timeToK=1", "carryingCapacity=40"} << 0.01
                                    << "Reached K after 10 time intervals";
    QTest::addRow("never reached K") << "reached-k.txt"
                                     << QStringList{"modelType=1", "timeToK=1", "carryingCapacity=500"}
                                     << 0.01 << "Final population size = 99.995";
    QTest::addRow("time to K off") << "reached-k.txt" << QStringList{"modelType=1"} << 0.01
                                   << "Final population size = 99.995";
    // The time to K is reported only for the logistic model. With the exponential one the flag is
    // ignored and the usual text appears, doubling time included.
    QTest::addRow("time to K with the exponential model")
        << "reached-k.txt" << QStringList{"timeToK=1"} << 0.01
        << "Final population size = 99.995, doubling time = 13.862944";
    QTest::addRow("extinction: first row of the final run below")
        << "extinction.txt" << QStringList{} << 0.01 << "Extinction after 4.000000 time intervals";
    // Raising the threshold from 0.01 to 4 makes the population count as extinct earlier, at time
    // 2 instead of 4. Extinction times print with six decimals, while the time to K prints as a
    // whole number.
    QTest::addRow("extinction with a larger threshold")
        << "extinction.txt" << QStringList{} << 4.0 << "Extinction after 2.000000 time intervals";
    // With no row at or above the threshold there is no moment at which the population died out,
    // and the comment stays empty instead of naming time 0.
    QTest::addRow("below threshold from the first row")
        << "extinct-at-start.txt" << QStringList{} << 0.01 << "";
    QTest::addRow("no rows") << "no-rows.txt" << QStringList{} << 0.01 << "";
    // The threshold of 0 keeps the final 0.004 from counting as extinction, so the text goes on to
    // the doubling time. Dividing ln 2 by a rate of 0 gives infinity, which is printed as inf.
    QTest::addRow("zero rate: infinite doubling time")
        << "extinction.txt" << QStringList{"rateOfIncrease=0"} << 0.0
        << "Final population size = 0.004, doubling time = inf";
}

void TestPopGrowth::comment() {
    QFETCH(QString, output);
    QFETCH(QStringList, fields);
    QFETCH(double, threshold);
    QFETCH(QString, expected);
    Settings settings;
    settings.popGrowthCapacityOrExtinctionThreshold = threshold;
    const TrialCalculation c =
        pg::finishCalculation(fixture(output.toStdString().c_str()), withFields(fields), settings);
    QVERIFY(!c.alert);
    QCOMPARE(QString::fromStdString(c.comment), expected);
    // The plot carries its own copy of the comment text, so both places are checked.
    QCOMPARE(QString::fromStdString(*readString(*c.plots.at(0), keys::comment)), expected);
}

void TestPopGrowth::xAxis_data() {
    QTest::addColumn<Column>("times");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("ticks");
    // From ten upwards the maximum is the next multiple of ten strictly above the last time, with
    // ten ticks: 200 gives 210, and 205 gives 210 as well.
    QTest::addRow("200 goes to the next multiple above") << Column{0, 200} << 210 << 10;
    QTest::addRow("205") << Column{0, 205} << 210 << 10;
    QTest::addRow("10 itself") << Column{10} << 20 << 10;
    // The time is rounded up to a whole number first and the range is chosen afterwards. 9.2
    // becomes 10, which counts as ten and so goes on to 20.
    QTest::addRow("9.2 rounds up to 10") << Column{9.2} << 20 << 10;
    // Below ten the rounded-up time is both the maximum and the number of ticks, one tick per
    // interval. 0.5 gives 1 and 1.
    QTest::addRow("7") << Column{0, 7} << 7 << 7;
    QTest::addRow("0.5") << Column{0.5} << 1 << 1;
    QTest::addRow("no rows") << Column{} << 0 << 0;
    // 1e30 is far beyond the range of int, so the maximum has to be limited before the conversion,
    // which would otherwise be undefined.
    QTest::addRow("huge saturates") << Column{1e30} << INT_MAX << 10;
}

void TestPopGrowth::xAxis() {
    QFETCH(Column, times);
    QFETCH(int, max);
    QFETCH(int, ticks);
    const pg::XAxis axis = pg::xAxisForTimes(times);
    QCOMPARE(axis.max, max);
    QCOMPARE(axis.ticks, ticks);
}

void TestPopGrowth::maximumNumber() {
    // The first of equal values: the integer 7, not the real 7 after it.
    const Value largest = pg::maximumNumber(List{3, 7, 7.0, 2});
    QVERIFY(largest.integer());
    QCOMPARE(*largest.integer(), 7);
    // Strings take part by their numeric value, and the winning element is returned as it was
    // given: "-2" beats -3 and -5.5 and comes back as a string.
    QCOMPARE(*pg::maximumNumber(List{-5.5, "-2", -3}).string(), "-2"s);
    // Negative infinity is the starting point of the search, so that lists of negative numbers
    // work; an empty list returns it untouched.
    QCOMPARE(*pg::maximumNumber(List{}).real(), -std::numeric_limits<double>::infinity());
    QCOMPARE(pg::maximumNumber(Column{-4, -1, -9}), -1.0);
    QCOMPARE(pg::maximumNumber(Column{}), -std::numeric_limits<double>::infinity());
}

void TestPopGrowth::doublingTime_data() {
    QTest::addColumn<Column>("sizes");
    QTest::addColumn<int>("rows");
    // Each doubling is measured from the row where the last one ended. 10 reaches 20 after two
    // rows; from that 20, the first size of at least 40 is 41, three rows on. The mean of 2 and 3
    // is 2.5, rounded up to 3.
    QTest::addRow("intervals 2 and 3 round up to 3") << Column{10, 15, 20, 25, 30, 41} << 3;
    QTest::addRow("doubling every row") << Column{1, 2, 4, 8} << 1;
    QTest::addRow("exactly twice counts") << Column{5, 7, 10} << 2;
    // 19.9 stays just short of 20, so no doubling is found. -1 says so, and is also the answer
    // when there are too few rows to compare.
    QTest::addRow("never doubles") << Column{10, 12, 19.9} << -1;
    QTest::addRow("one row") << Column{10} << -1;
    QTest::addRow("no rows") << Column{} << -1;
    // The doublings 1 to 2, 2 to 4 and 4 to 8 take 2, 2 and 3 rows. Their mean, 7/3, is nearer to
    // 2, so the 3 proves rounding up and not to nearest.
    QTest::addRow("mean 7/3 rounds up") << Column{1, 1.5, 2, 3, 4, 5, 6, 8} << 3;
}

void TestPopGrowth::doublingTime() {
    QFETCH(Column, sizes);
    QFETCH(int, rows);
    // Writes a table in the engine's own form, so the test goes through the real parser. The row
    // number serves as the time, and TRIAL_DONE is needed to close the trial: without it the rows
    // would belong to no trial.
    std::string output = "TimeIntervals\tPopulation\n";
    for (std::size_t i = 0; i < sizes.size(); ++i)
        output += orvane::format("%zu.000000\t%lf\n", i, sizes[i]);
    output += "TRIAL_DONE\nEXPERIMENT_DONE";
    const auto trials = pg::trialsFromOutput(output, PopGrowthParameters().parametersDictionary());
    QCOMPARE(pg::doublingTimeInTrialIndex(trials, 0), rows);
}

void TestPopGrowth::trialsKeptOrDropped_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("kept");
    QTest::addRow("several trials are kept")
        << "three-trials.txt" << QStringList{"numberOfTrials=3", "multipleTrials=1"} << true << 3;
    QTest::addRow("one trial is not kept")
        << "exponential-default.txt" << QStringList{"numberOfTrials=1", "multipleTrials=0"} << false << 0;
    QTest::addRow("no trials asked: one ran, not kept")
        << "exponential-default.txt" << QStringList{"numberOfTrials=0", "multipleTrials=0"} << false << 0;
    // The flag alone is not enough: with a single trial asked for, nothing is kept and the table
    // window stays closed.
    QTest::addRow("multiple trials with one trial")
        << "exponential-default.txt" << QStringList{"numberOfTrials=1", "multipleTrials=1"} << false << 0;
}

void TestPopGrowth::trialsKeptOrDropped() {
    QFETCH(QString, output);
    QFETCH(QStringList, fields);
    QFETCH(bool, shown);
    QFETCH(int, kept);
    const TrialCalculation c =
        pg::finishCalculation(fixture(output.toStdString().c_str()), withFields(fields), Settings());
    QCOMPARE(c.showMultipleTrialsWindow, shown);
    QCOMPARE(int(c.newTrials.size()), kept);
    // However many trials ran, the calculation gives one plot.
    QCOMPARE(c.plots.size(), std::size_t{1});
}

void TestPopGrowth::dataMissing_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("engineSays"); // after the informative text
    QTest::addRow("engine refused its arguments") << "usage.txt" << 0 << "";
    // This output does complete a trial, so the trial is kept for the table even though its
    // columns can't be found by name and no plot can be made.
    QTest::addRow("other column names") << "wrong-header.txt" << 1 << "";
    QTest::addRow("engine refused the point step")
        << "point-step.txt" << 0
        << "\n\nOrvane (PopGrowth) error, invalid point step (0.000000), it must be greater than 0.";
}

void TestPopGrowth::dataMissing() {
    QFETCH(QString, output);
    QFETCH(int, kept);
    QFETCH(QString, engineSays);
    PopGrowthParameters p;
    // Asks for several trials, because a single-trial calculation would keep nothing and the kept
    // count could not tell the outputs apart.
    p.numberOfTrials = 3;
    p.multipleTrials = 1;
    const std::string text = fixture(output.toStdString().c_str());
    // The window reads the output as it arrives, here a byte at a time: the same alert either way.
    TrialStream stream(TrialStream::Layout::Table, nullptr);
    // Pieces of one byte split every line, number and end marker, so the stream has to hold
    // unfinished text between calls.
    for (char ch : text)
        stream.feed(std::string_view(&ch, 1));
    for (const TrialCalculation& c :
         {pg::finishCalculation(text, p, Settings()),
          pg::finishCalculation(stream.takeTrials(), p, Settings(), true, stream.engineMessages())}) {
        QVERIFY(c.alert);
        QVERIFY(c.plots.empty());
        // Trials may have been kept, yet the alert takes precedence and the table window is not
        // opened.
        QVERIFY(!c.showMultipleTrialsWindow);
        QCOMPARE(int(c.newTrials.size()), kept);
        QCOMPARE(QString::fromStdString(c.alert->message), QString("Data are missing."));
        QCOMPARE(QString::fromStdString(c.alert->informativeText),
                 "An error has occurred.  The evaluator did not return all of the data required by the "
                 "experiment." +
                     engineSays);
    }
}

void TestPopGrowth::outputParsing() {
    const auto params = PopGrowthParameters().parametersDictionary();
    // One output with several irregular rows. "x" is read as 0, the third word has no heading and
    // is dropped, leading blanks are skipped, and 1.5e1 is read as 15. The row holding only
    // 3.000000 adds to the first column alone, so the columns end with three and two values.
    const auto trials = pg::trialsFromOutput(
        "TimeIntervals\tPopulation\n0.000000\tx\textra\n  1.5e1\t-2\n3.000000\nTRIAL_DONE\nEXPERIMENT_DONE",
        params);
    QCOMPARE(trials.size(), std::size_t(1));
    // Compares the pointers: the trial refers to the very dictionary passed in, so trials parsed
    // together share one set of parameters.
    QVERIFY(trials[0]->get(pg::kParams).dictionaryPtr() == params);
    QCOMPARE(*pg::dataSetNamed(*trials[0], "TimeIntervals"), Column({0, 15, 3}));
    QCOMPARE(*pg::dataSetNamed(*trials[0], "Population"), Column({0, -2}));
    QVERIFY(!pg::dataSetNamed(*trials[0], "extra"));

    // The piece after the last trial is never a trial, even when a stop cut it short.
    QCOMPARE(pg::trialsFromOutput("TimeIntervals\tPopulation\n0.0\t1.0\nEXPERIMENT_DONE", params).size(),
             std::size_t(0));

    // A trial without rows passes with two empty lists and yields an empty plot.
    const TrialCalculation c =
        pg::finishCalculation(fixture("no-rows.txt"), PopGrowthParameters(), Settings());
    QVERIFY(!c.alert);
    QCOMPARE(*c.plots.at(0)->get(keys::xMax).integer(), 0);
    QCOMPARE(*c.plots.at(0)->get(keys::xTicks).integer(), 0);
    // The largest of no sizes would be negative infinity, which can't serve as the end of an axis,
    // so the plot of an empty trial uses 0.
    QCOMPARE(*c.plots.at(0)->get(keys::yMax).real(), 0.0);
    QVERIFY(c.plots.at(0)->get(keys::curves).list()->empty());
    QVERIFY(c.resultsReport->text().ends_with("\nTime Intervals v. Population\n"));
}

void TestPopGrowth::trialTableAcrossCalculations() {
    // Two multiple-trials calculations: noisy r (uniform) then noisy K (normal); the document appends both.
    PopGrowthParameters first =
        withFields({"numberOfTrials=3", "multipleTrials=1", "rateOfIncreaseErrorSize=0.1",
                    "rateOfIncreaseErrorDistributionType=1", "growthTimeLag=2"});
    PopGrowthParameters second = withFields(
        {"numberOfTrials=3", "multipleTrials=1", "initialPopulation=12", "carryingCapacityErrorSize=5",
         "carryingCapacityErrorDistributionType=2", "rateOfIncreaseErrorSize=0.3"});
    std::vector<DictionaryPtr> trials =
        pg::finishCalculation(fixture("three-trials.txt"), first, Settings()).newTrials;
    const auto more = pg::finishCalculation(fixture("three-trials.txt"), second, Settings()).newTrials;
    // Rows 0 to 2 now come from the first calculation and rows 3 to 5 from the second. Each row
    // must show the parameters its own trial was run with, not those of the latest record.
    trials.insert(trials.end(), more.begin(), more.end());
    QCOMPARE(trials.size(), std::size_t(6));

    struct Cell {
        int row;
        const char* column;
        Value expected;
    };
    const Cell cells[] = {
        {0, "N(0)", 10.0},
        {0, "r", "0.050\u00B10.100 (Uniformly distributed)"},
        {0, "K", 100.0},
        {0, "Time Lag", 2.0},
        {1, "t", 3.0},
        {1, "N(t)", 10.605},
        {2, "t", 2.0},
        {2, "N(t)", 10.399},
        {3, "N(0)", 12.0},
        {3, "K", "100.000\u00B15.000 (Normally distributed)"},
        // A size under the fixed distribution was never applied.
        {3, "r", 0.05},
        {3, "Bogus", "Unknown column"},
        {6, "r", Value()},
    };
    for (const Cell& cell : cells) {
        const Value v = pg::multipleTrialsCell(trials, cell.row, cell.column);
        QVERIFY2(v.identical(cell.expected),
                 qPrintable(QString("row %1 column %2").arg(cell.row).arg(cell.column)));
    }

    // One line per trial, tabs between the cells and a newline after the last line too. Reals take
    // six decimals, while a cell that is already text is copied as it stands with its three.
    QCOMPARE(
        pg::multipleTrialsText(trials),
        std::string(
            "N(0)\tr\tK\tTime Lag\tt\tN(t)\n"
            "10.000000\t0.050\u00B10.100 (Uniformly distributed)\t100.000000\t2.000000\t3.000000\t11.250000\n"
            "10.000000\t0.050\u00B10.100 (Uniformly distributed)\t100.000000\t2.000000\t3.000000\t10.605000\n"
            "10.000000\t0.050\u00B10.100 (Uniformly distributed)\t100.000000\t2.000000\t2.000000\t10.399000\n"
            "12.000000\t0.050000\t100.000\u00B15.000 (Normally distributed)\t0.000000\t3.000000\t11.250000\n"
            "12.000000\t0.050000\t100.000\u00B15.000 (Normally distributed)\t0.000000\t3.000000\t10.605000\n"
            "12.000000\t0.050000\t100.000\u00B15.000 (Normally "
            "distributed)\t0.000000\t2.000000\t10.399000\n"));
    // No size in the first trial reaches twice its start, so the answer is -1 and not 0, which
    // stands for missing data.
    QCOMPARE(pg::doublingTimeInTrialIndex(trials, 0), -1);

    // The first parameters run deterministically: the sizes stay in the record, but none was sent.
    const auto quiet = pg::finishCalculation(fixture("three-trials.txt"), first, Settings(), false).newTrials;
    QVERIFY(pg::multipleTrialsCell(quiet, 0, "r").identical(Value(0.05)));
    // The final sizes show the same decimals in every row.
    QCOMPARE(pg::multipleTrialsCellText(quiet, 0, "N(t)", Settings()), "11.250000"s);
    QCOMPARE(pg::multipleTrialsCellText(quiet, 1, "N(t)", Settings()), "10.605000"s);
    QVERIFY(pg::multipleTrialsText(quiet).starts_with(
        "N(0)\tr\tK\tTime Lag\tt\tN(t)\n10.000000\t0.050000\t100.000000\t2.000000\t"));
}

void TestPopGrowth::trialQueriesLogMissingData() {
    std::vector<DictionaryPtr> trials =
        pg::trialsFromOutput(fixture("wrong-header.txt"), PopGrowthParameters().parametersDictionary());
    std::vector<std::string> log;
    // The sink appends to the local log by reference, so it may be used only while log exists.
    const LogSink sink = [&](const std::string& line) { log.push_back(line); };
    QCOMPARE(pg::finalPopulationInTrialIndex(trials, 0, sink), 0.0);
    QCOMPARE(pg::finalTimeInTrialIndex(trials, 0, sink), 0.0);
    // Missing data gives 0 here and a line in the log. Callers can thus tell it from -1, the
    // result for a trial whose rows are present but never double.
    QCOMPARE(pg::doublingTimeInTrialIndex(trials, 0, sink), 0);
    // An index past the last trial is handled like a trial without data: 0 is returned and the
    // index asked for appears in the message.
    QCOMPARE(pg::finalTimeInTrialIndex(trials, 5, sink), 0.0);
    QCOMPARE(log, std::vector<std::string>(
                      {"No populationData data found for trial 0", "No time data found for trial 0",
                       "No populationData data found for trial 0", "No time data found for trial 5"}));
    // Emptied so that the count below covers only the messages from writing the table.
    log.clear();
    QCOMPARE(pg::multipleTrialsText(trials, sink),
             std::string("N(0)\tr\tK\tTime Lag\tt\tN(t)\n"
                         "10.000000\t0.050000\t100.000000\t0.000000\t0.000000\t0.000000\n"));
    // Only the final time and the final size are read from the rows, so the one trial logs two
    // messages. The other four cells come from its parameters and are filled in as usual.
    QCOMPARE(log.size(), std::size_t(2));
}

// Provides a main without an application object, which is enough because no test here needs an
// event loop or a window. The moc file has to be included below it: a Q_OBJECT class defined in a
// source file gets its meta-object code from there.
QTEST_APPLESS_MAIN(TestPopGrowth)
#include "tst_popgrowth.moc"
