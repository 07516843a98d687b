// The competition experiment without windows: the parameter record and its file image, the Evaluator's
// argument vector, the parameters report, the generated plot code, the initial population selector, and
// the engine's real output read with the generated code and the template into the results plots.
#include "ColorString.h"
#include "CompetitionParameters.h"
#include "CompetitionPlots.h"
#include "Curve.h"
#include "Format.h"
#include "PlotCodeParser.h"
#include "PlotGeometry.h"
#include "RecordKeys.h"
#include "ZoomGeometry.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include "../gui/GeometryTestOutput.h"

#include <bit>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>

using namespace orvane;
using namespace std::string_literals;
namespace cp = orvane::competition;

// QTest data columns and QFETCH carry values through Qt's meta-type system, and the selector's
// clamping table has Point columns. The declaration must stand outside every namespace.
Q_DECLARE_METATYPE(orvane::Point)

namespace {

// Most text is compared as QString, because QTest prints both sides of a failed QString
// comparison.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Keeps the order, so a whole argument vector or list of names can be checked in one comparison.
QStringList q(const std::vector<std::string>& v) {
    QStringList out;
    for (const auto& s : v)
        out << q(s);
    return out;
}

// A record with fields changed by name, holding whatever an opened file may hold (an integrator code out
// of range, epsilon).
CompetitionParameters withFields(const QStringList& assignments) {
    // Starts from the defaults and writes through the layout's member pointers instead of
    // setField, which would refuse epsilon and integrator codes outside 0 to 1.
    CompetitionParameters p;
    for (const QString& a : assignments) {
        const QStringList parts = a.split('=');
        const auto* field = CompetitionParameters::layout.find(parts[0].toStdString());
        // A misspelt name ends the run; otherwise the row would quietly test the default record.
        if (!field)
            qFatal("no field %s", qPrintable(parts[0]));
        if (field->kind == FieldKind::Real)
            p.*field->real = parts[1].toDouble();
        else
            p.*field->integer = parts[1].toInt();
    }
    return p;
}

// The size matters: the selector marker's expected offsets of 8 are half of these 16.
class FakePicture : public Picture {
public:
    double width() const override { return 16; }
    double height() const override { return 16; }
};

// Red stands for species 1 and blue for species 2 throughout, so swapped species show up as
// swapped colours.
const Color kRed{1.0, 0.0, 0.0};
const Color kBlue{0.0, 0.0, 1.0};

// Nothing is checked on the way, so the plot must have a curve at index i that is a dictionary.
// The result refers into the plot, which has to outlive it.
const Dictionary& curveAt(const Dictionary& plot, std::size_t i) {
    return *plot.get(keys::curves).list()->at(i).dictionary();
}

// The data rectangle a plot view derives from a plot record (and shows, without a mouse delegate).
Rect shownRect(const DictionaryPtr& plot) {
    PlotGeometry g;
    // The view rectangle is derived from the plot, so it is read only after displayPlot.
    g.displayPlot(plot);
    return g.viewRect();
}

// The framed result the document hands over: after the start word's line, up to the end word.
std::string runEngine(const std::vector<std::string>& arguments) {
    // The words go to the program as a list, with no shell in between to split or quote them.
    QProcess engine;
    engine.start(QStringLiteral(ORVANE_BIN_DIR "/Evaluator"), q(arguments));
    // Blocks for up to 30 seconds and needs no event loop. It also returns false if the program
    // could not be started.
    if (!engine.waitForFinished(30000))
        qFatal("the Evaluator did not finish");
    const QByteArray out = engine.readAllStandardOutput();
    // The line break belongs to the marker, so the returned text begins with the first line of
    // results.
    const QByteArray start = "EXPERIMENT_STARTING\n";
    const qsizetype at = out.indexOf(start);
    // The end word must be the very last output, without a line break after it; output cut short
    // stops here instead of reaching the parser.
    if (at < 0 || !out.endsWith("EXPERIMENT_DONE"))
        qFatal("unframed engine output");
    // Runs to the end of the output, so the closing EXPERIMENT_DONE is still in the text that
    // parsePlotCode gets.
    return out.mid(at + start.size()).toStdString();
}

std::string plotTemplate() {
    // The directory is a string literal set at build time, so the test reads the template file
    // from there whatever the working directory is.
    QFile file(QStringLiteral(ORVANE_PLOTCODE_DIR "/") + QString::fromLatin1(cp::kTemplateName) + ".txt");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing template");
    return file.readAll().toStdString();
}

} // namespace

// The class has no members besides its slots: each test builds its own records and plots. QTest
// runs a slot once for each row that the slot of the same name ending in _data adds.
class TestCompetition : public QObject {
    Q_OBJECT

private slots:
    void argumentsAndSeed();
    void argumentWords_data();
    void argumentWords();
    void newDocument();
    void newDocumentReport();
    void reportLines_data();
    void reportLines();
    void fileImageOffsetsAndRoundTrip();
    void shortFileRefused();
    void scriptedFields();

    void generatedPlotCode();
    void selectorPlot();
    void selectorPointClamped_data();
    void selectorPointClamped();
    void pickedStartingSize_data();
    void pickedStartingSize();
    void engineOutputWithTemplate_data();
    void engineOutputWithTemplate();
};

void TestCompetition::argumentsAndSeed() {
    CompetitionParameters p;
    p.randomSeed = 41;
    // The call also advances the seed in p: 41 goes out here and 42 is left for the next call, so
    // the order of these checks matters. After the first word come the time intervals, then size,
    // rate, coefficient and capacity for species 1 and again for species 2, then threshold,
    // integrator, point step and seed.
    QCOMPARE(q(p.argumentsForEvaluator(Settings())),
             QStringList({"4", "50.000000", "20.000000", "0.500000", "0.500000", "100.000000", "20.000000",
                          "0.250000", "0.750000", "100.000000", "0.01000000", "1", "0.100000", "41"}));
    // Two calculations send s and s + 1; the file saved after them carries s + 2.
    QCOMPARE(p.argumentsForEvaluator(Settings()).back(), "42"s);
    // The image is taken after both calls, which shows that the advanced seed lives in the record
    // itself and is saved with it.
    const auto image = p.toBytes();
    QCOMPARE(CompetitionParameters::fromBytes(
                 std::string_view(reinterpret_cast<const char*>(image.data()), image.size()))
                 ->randomSeed,
             43);
}

void TestCompetition::argumentWords_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<double>("threshold");
    // Position in the fourteen-word vector (1-based, the engine's argument number) and its word.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    // Word 5 is args[4]. The seventh decimal is rounded, not cut: 0.1234567 goes out as 0.123457.
    QTest::addRow("coefficient 1 keeps six decimals")
        << QStringList{"competitionCoefficient1=0.1234567"} << 0.01 << 5 << "0.123457";
    // The same value for the other species has to land in word 9, which catches coefficients sent
    // in swapped places.
    QTest::addRow("coefficient 2 in its own place")
        << QStringList{"competitionCoefficient2=0.1234567"} << 0.01 << 9 << "0.123457";
    QTest::addRow("threshold with eight decimals") << QStringList{} << 0.01 << 11 << "0.01000000";
    // 0.000123456789 rounded to eight decimals is 0.00012346. If the record's epsilon were sent,
    // the word would be 0.50000000.
    QTest::addRow("threshold from the settings, not epsilon")
        << QStringList{"epsilon=0.5"} << 0.000123456789 << 11 << "0.00012346";
    QTest::addRow("Euler") << QStringList{"integratorType=0"} << 0.01 << 12 << "0";
    // The argument vector does not check the code against the known integrators; the value read
    // from a file reaches the engine as it is.
    QTest::addRow("an opened file's unknown integrator goes out")
        << QStringList{"integratorType=7"} << 0.01 << 12 << "7";
    QTest::addRow("point step") << QStringList{"pointStep=0.025"} << 0.01 << 13 << "0.025000";
    QTest::addRow("carrying capacity 2")
        << QStringList{"carryingCapacity2=99.9"} << 0.01 << 10 << "99.900000";
    QTest::addRow("negative start size unchanged")
        << QStringList{"initialPopulation2=-3"} << 0.01 << 7 << "-3.000000";
}

void TestCompetition::argumentWords() {
    QFETCH(QStringList, fields);
    QFETCH(double, threshold);
    QFETCH(int, position);
    QFETCH(QString, expected);
    CompetitionParameters p = withFields(fields);
    Settings settings;
    settings.competitionStabilityThreshold = threshold;
    const QStringList args = q(p.argumentsForEvaluator(settings));
    // A failed QCOMPARE leaves the function, so the index below stays inside the list for
    // positions 1 to 14.
    QCOMPARE(args.size(), 14);
    QCOMPARE(args[position - 1], expected);
}

void TestCompetition::newDocument() {
    // The clock is read on both sides of the call because the second may change in between. The
    // casts keep the low 32 bits of the time and read them as signed, the form the seed is
    // expected in.
    const auto before = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    CompetitionParameters p = CompetitionParameters::newDocument();
    const auto after = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    QVERIFY(p.randomSeed == before || p.randomSeed == after);
    // The seed is the one field that depends on the clock; with it at 0, the rest must equal a
    // default record.
    p.randomSeed = 0;
    QCOMPARE(p, CompetitionParameters());
}

void TestCompetition::newDocumentReport() {
    // Comparing the whole text fixes the order of lines, the decimals (one for sizes, three for
    // rates and coefficients, none for capacities, twelve for epsilon, six for the point step) and
    // the lack of a final line break. The seed does not appear.
    QCOMPARE(CompetitionParameters().parametersReport(Settings()),
             std::string("Competition:\n\n"
                         "Time Intervals: 50.0\n"
                         "Species 1:\n"
                         "  Initial Population Size: 20.0\n"
                         "  Rate of Increase: 0.500\n"
                         "  Carrying Capacity: 100\n"
                         "  Competition Coefficient: 0.500\n"
                         "Species 2:\n"
                         "  Initial Population Size: 20.0\n"
                         "  Rate of Increase: 0.250\n"
                         "  Carrying Capacity: 100\n"
                         "  Competition Coefficient: 0.750\n"
                         "Epsilon: 0.010000000000\n"
                         "Runge-Kutta Integration\n"
                         "Point step: 0.100000"));
}

void TestCompetition::reportLines_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("present");
    // An empty text here means that the row has nothing to rule out.
    QTest::addColumn<QString>("absent");

    // Both species have a capacity line, so the lines before it are included to tie the 99 to
    // species 1. Rounding would give 100.
    QTest::addRow("capacity truncated, not rounded") << QStringList{"carryingCapacity1=99.9"}
                                                     << "Species 1:\n  Initial Population Size: 20.0\n"
                                                        "  Rate of Increase: 0.500\n  Carrying Capacity: 99\n"
                                                     << "";
    // The rate 0.250 belongs to species 2 by default and ties the capacity line to it.
    QTest::addRow("capacity 2 truncated")
        << QStringList{"carryingCapacity2=99.9"} << "0.250\n  Carrying Capacity: 99\n"
        << "";
    // Rounding down would give -100; dropping the fraction gives -99.
    QTest::addRow("negative capacity truncated toward zero")
        << QStringList{"carryingCapacity1=-99.9"} << "  Carrying Capacity: -99\n"
        << "";
    // 1e300 does not fit an int, and a plain cast of it is undefined in C++, so the report must
    // limit the value first. The same holds for the NaN below, which has to read 0.
    QTest::addRow("huge capacity saturates")
        << QStringList{"carryingCapacity2=1e300"} << "  Carrying Capacity: 2147483647\n"
        << "";
    QTest::addRow("NaN capacity reads 0")
        << QStringList{"carryingCapacity1=nan"} << "  Carrying Capacity: 0\n"
        << "";
    // 0.9996 rounds up to 1.000, unlike the capacities, which are cut. The following heading shows
    // that this is species 1's line.
    QTest::addRow("coefficient rounded to three decimals")
        << QStringList{"competitionCoefficient1=0.9996"} << "  Competition Coefficient: 1.000\nSpecies 2:"
        << "";
    QTest::addRow("Euler") << QStringList{"integratorType=0"}
                           << "Epsilon: 0.010000000000\nEuler forward Integration\nPoint step: 0.100000"
                           << "Runge";
    // The epsilon line must be followed directly by the point step, with no empty line where the
    // integrator would stand.
    QTest::addRow("unknown integrator leaves the line out")
        << QStringList{"integratorType=2"} << "Epsilon: 0.010000000000\nPoint step: 0.100000"
        << "Integration";
    QTest::addRow("negative integrator code")
        << QStringList{"integratorType=-1"} << "0.010000000000\nPoint step"
        << "Integration";
    // The epsilon line shows the stability threshold from the settings, 0.01 by default, even when
    // the record holds 0.5.
    QTest::addRow("epsilon of the record not shown")
        << QStringList{"epsilon=0.5"} << "Epsilon: 0.010000000000\n"
        << "Epsilon: 0.5";
}

void TestCompetition::reportLines() {
    QFETCH(QStringList, fields);
    QFETCH(QString, present);
    QFETCH(QString, absent);
    const QString report = q(withFields(fields).parametersReport(Settings()));
    QVERIFY2(report.contains(present), qPrintable(report));
    // Every string contains the empty string, so the check would fail for rows that leave this
    // column empty.
    if (!absent.isEmpty())
        QVERIFY2(!report.contains(absent), qPrintable(report));
}

void TestCompetition::fileImageOffsetsAndRoundTrip() {
    // A hand-made image: every field a distinct value at its offset, and non-zero padding.
    std::string image(105, '\0');
    // Writes the bits lowest byte first by shifting, so the image is little-endian whatever the
    // machine's own byte order.
    auto putDouble = [&](std::size_t at, double v) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            image[at + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    };
    // The value is made unsigned before shifting, so negative numbers give their two's complement
    // bytes: -77 is 0xffffffb3 and is stored as b3 ff ff ff.
    auto putInt = [&](std::size_t at, std::int32_t v) {
        const auto bits = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            image[at + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    };
    putDouble(0, 1.5);
    putDouble(8, 2.5);
    putDouble(16, 3.5);
    putDouble(24, 4.5);
    putDouble(32, 5.5);
    putDouble(40, 6.5);
    putDouble(48, 7.5);
    putDouble(56, 8.5);
    putDouble(64, 9.5);
    putDouble(72, 0.001);
    putInt(80, 3);
    // These four bytes fill the gap between the integer at 80 and the double at 88, and those at
    // 100 fill the image up to 104. No field covers them.
    putInt(84, 0x0badf00d);
    putDouble(88, 0.125);
    putInt(96, -77);
    putInt(100, 0x12345678);
    image[104] = 'x'; // a longer file is read from its first 104 bytes

    std::string error;
    const auto p = CompetitionParameters::fromBytes(image, &error);
    // Stops the test before the result is dereferenced if the image was refused.
    QVERIFY2(p, error.c_str());
    QCOMPARE(p->timeIntervals, 1.5);
    QCOMPARE(p->initialPopulation1, 2.5);
    QCOMPARE(p->rateOfIncrease1, 3.5);
    QCOMPARE(p->competitionCoefficient1, 4.5);
    QCOMPARE(p->carryingCapacity1, 5.5);
    QCOMPARE(p->initialPopulation2, 6.5);
    QCOMPARE(p->rateOfIncrease2, 7.5);
    QCOMPARE(p->competitionCoefficient2, 8.5);
    QCOMPARE(p->carryingCapacity2, 9.5);
    QCOMPARE(p->epsilon, 0.001);
    // Reading a file does not limit the integrator code, although setField accepts only 0 and 1.
    QCOMPARE(p->integratorType, 3);
    QCOMPARE(p->pointStep, 0.125);
    QCOMPARE(p->randomSeed, -77);

    const auto bytes = p->toBytes();
    QCOMPARE(bytes.size(), std::size_t(104));
    // The bytes written must match the bytes read, so the record has to carry the padding along
    // with its fields. The extra byte at 104 is dropped.
    QCOMPARE(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), image.substr(0, 104));

    // A new document's image: the defaults with zero padding.
    const auto fresh = CompetitionParameters().toBytes();
    // Two hex digits stand for one byte, so the field at offset n starts at digit 2 * n.
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(fresh.data()), 104).toHex();
    // 50.0 has the bits 0x4049000000000000, and lowest byte first that ends in 49 40.
    QCOMPARE(hex.mid(0, 16), QByteArray("0000000000004940"));                      // 50.0
    // A new record's own epsilon is 0, which is why the 0.01 in the report and the arguments has
    // to come from the settings.
    QCOMPARE(hex.mid(2 * 72, 32), QByteArray("00000000000000000100000000000000")); // epsilon, RK, pad
    // 0.1 has the bits 0x3fb999999999999a, here in reverse byte order, followed by seed 0 and zero
    // padding.
    QCOMPARE(hex.mid(2 * 88, 32), QByteArray("9a9999999999b93f0000000000000000")); // 0.1, seed, pad
    QCOMPARE(
        CompetitionParameters::fromBytes(std::string_view(reinterpret_cast<const char*>(fresh.data()), 104)),
        std::optional(CompetitionParameters()));
}

void TestCompetition::shortFileRefused() {
    // An empty file, one that ends just before epsilon, and one that is a single byte short. None
    // may give a partly filled record.
    for (std::size_t size : {std::size_t(0), std::size_t(72), std::size_t(103)}) {
        const std::string bytes(size, '\x01');
        std::string error;
        QVERIFY(!CompetitionParameters::fromBytes(bytes, &error));
        QCOMPARE(error, format("The file holds %zu bytes, but a competition document needs 104.", size));
    }
}

void TestCompetition::scriptedFields() {
    // The names follow the layout's order but leave out epsilon, which the layout does hold:
    // withFields finds it there.
    QCOMPARE(
        q(CompetitionParameters::fieldNames()),
        QStringList({"timeIntervals", "initialPopulation1", "rateOfIncrease1", "competitionCoefficient1",
                     "carryingCapacity1", "initialPopulation2", "rateOfIncrease2", "competitionCoefficient2",
                     "carryingCapacity2", "integratorType", "pointStep", "randomSeed"}));
    CompetitionParameters p;
    std::string error;
    QVERIFY(p.setField("carryingCapacity2", "99.9", &error));
    QCOMPARE(p.carryingCapacity2, 99.9);
    QVERIFY(p.setField("integratorType", "0", &error));
    QCOMPARE(p.integratorType, 0);

    // Taken after the two accepted changes, so the comparison at the end shows that the three
    // refused ones left the record untouched.
    const CompetitionParameters before = p;
    QVERIFY(!p.setField("integratorType", "2", &error));
    QCOMPARE(error, "integratorType needs a whole number from 0 to 1, not \"2\"."s);
    // A field known to the layout but not open to scripts gets the same message as an unknown name
    // would need: it is not a parameter.
    QVERIFY(!p.setField("epsilon", "0.5", &error));
    QCOMPARE(error, "epsilon is not a competition parameter."s);
    // "inf" can be read as a double, but a field must be finite.
    QVERIFY(!p.setField("pointStep", "inf", &error));
    QCOMPARE(p, before);
}

void TestCompetition::generatedPlotCode() {
    // Identifiers go out as their low 32 bits, signed: above 2^32 and above 2^31 included.
    const cp::CurveIDs ids{1734000000, 1734000001, (std::uint64_t{1} << 32) + 5, 0x80000000u, 0xffffffffu};
    // Colour parts are scaled to 255 and rounded: 0.5 gives 127.5 and so 80 in hex, where cutting
    // would give 7f; 0.2 gives 51, which is 33. The report keeps its own line breaks between the
    // VERBATIM marks.
    QCOMPARE(cp::generatedPlotCode("Competition:\n\nPoint step: 0.100000", Color{1.0, 0.5, 0.0},
                                   Color{0.0, 0.0, 0.2}, ids),
             std::string("Params: VERBATIM\nCompetition:\n\nPoint step: 0.100000\nEND VERBATIM\n\n"
                         "Color 1: CLR #ff8000\nColor 2: CLR #000033\n\n"
                         "Curve ID 1: INT 1734000000\nCurve ID 2: INT 1734000001\nCurve ID 3: INT 5\n"
                         "Curve ID 4: INT -2147483648\nCurve ID 5: INT -1\n\n"));

    // Five fresh identifiers in the order drawn, from the process-wide generator.
    const cp::CurveIDs drawn = cp::nextCurveIDs();
    // The numbers are consecutive only while nothing else draws from the generator between these
    // calls; the single draw afterwards shows that both functions share one counter.
    for (std::size_t i = 1; i < drawn.size(); ++i)
        QCOMPARE(drawn[i], drawn[i - 1] + 1);
    QCOMPARE(nextCurveID(), drawn.back() + 1);
}

void TestCompetition::selectorPlot() {
    const auto crosshair = std::make_shared<FakePicture>();
    // In order: sizes of species 1 and 2, capacities 1 and 2, coefficients 1 and 2. All six
    // differ, so a swapped pair shows.
    const cp::SelectorValues v{30.0, 25.0, 120.0, 80.0, 0.4, 0.8};
    const DictionaryPtr plot = cp::selectorPlot(v, kRed, kBlue, crosshair);

    QStringList names;
    // The dictionary yields its keys in alphabetical order, and comparing the full list also rules
    // out any further key.
    for (const auto& [key, value] : *plot)
        names << q(key);
    QCOMPARE(names, QStringList({"curves", "long-title", "x-axis-label", "x-max", "x-min", "x-ticks",
                                 "y-axis-label", "y-max", "y-min", "y-ticks"}));
    QCOMPARE(*readString(*plot, keys::longTitle), "Initial Population Selector"s);
    QCOMPARE(*readString(*plot, keys::xAxisLabel), "Species 1 Population"s);
    QCOMPARE(*readString(*plot, keys::yAxisLabel), "Species 2 Population"s);
    // The minima and tick counts are stored as integers and the maxima as reals, so each is read
    // with the accessor for its own kind.
    for (const char* key : {keys::xMin, keys::yMin})
        QCOMPARE(*plot->get(key).integer(), 0);
    for (const char* key : {keys::xTicks, keys::yTicks})
        QCOMPARE(*plot->get(key).integer(), 5);
    QCOMPARE(*plot->get(keys::xMax).real(), 120.0);
    QCOMPARE(*plot->get(keys::yMax).real(), 80.0);

    QCOMPARE(plot->get(keys::curves).list()->size(), std::size_t(3));
    // Species 1's isocline N1 + c2·N2 = K1, species 2's N2 + c1·N1 = K2, as the engine writes them.
    const Dictionary& isocline1 = curveAt(*plot, 0);
    // Solved for N2 the isocline is (K1 - N1) / c2, so the slope is -1 / 0.8 = -1.25 and the
    // intercept 120 / 0.8 = 150.
    QCOMPARE(Curve::summaryOfCurve(isocline1), "Unnamed line (y = -1.250*x+150.000)"s);
    QCOMPARE(*isocline1.get(keys::color).color(), kRed);
    const Dictionary& isocline2 = curveAt(*plot, 1);
    // Here N2 = K2 - c1·N1 already has the line's form: slope -0.4, intercept 80.
    QCOMPARE(Curve::summaryOfCurve(isocline2), "Unnamed line (y = -0.400*x+80.000)"s);
    QCOMPARE(*isocline2.get(keys::color).color(), kBlue);
    const Dictionary& marker = curveAt(*plot, 2);
    QCOMPARE(*readString(marker, keys::specialCurve), "image"s);
    // Compares addresses: the plot must share the caller's picture, not hold another one.
    QVERIFY(marker.get(keys::image).picture() == crosshair.get());
    QCOMPARE(readReal(marker, keys::x), 30.0);
    QCOMPARE(readReal(marker, keys::y), 25.0);
    // Half the picture's width and height, so that its middle marks the chosen sizes.
    QCOMPARE(readReal(marker, keys::xOffset), 8.0);
    QCOMPARE(readReal(marker, keys::yOffset), 8.0);
    QCOMPARE(readReal(marker, keys::opacity), 0.5);
    QVERIFY(!marker.has(keys::color));

    // Without a picture (as in a test) the marker is still there, and nothing is drawn for it.
    const DictionaryPtr bare = cp::selectorPlot(v, kRed, kBlue, nullptr);
    PlotGeometry g;
    g.displayPlot(bare);
    QVERIFY(!g.imageOrigin(curveAt(*bare, 2)));
}

void TestCompetition::selectorPointClamped_data() {
    QTest::addColumn<Point>("clicked");
    QTest::addColumn<Point>("chosen");
    // The selector shows 0..K1 by 0..K2 = 0..120 by 0..80.
    QTest::addRow("inside") << Point{30, 25} << Point{30, 25};
    QTest::addRow("right of the view") << Point{130, 25} << Point{120, 25};
    QTest::addRow("left of the view") << Point{-4, 25} << Point{0, 25};
    QTest::addRow("above the view") << Point{30, 95} << Point{30, 80};
    QTest::addRow("below the view") << Point{30, -0.5} << Point{30, 0};
    // Each axis is limited by itself: 200 becomes 120 and -10 becomes 0.
    QTest::addRow("beyond a corner") << Point{200, -10} << Point{120, 0};
}

void TestCompetition::selectorPointClamped() {
    QFETCH(Point, clicked);
    QFETCH(Point, chosen);
    const cp::SelectorValues v{30.0, 25.0, 120.0, 80.0, 0.4, 0.8};
    // The bounds come from the selector plot, not from constants, so the clamping is tested
    // against the area that the user would see.
    const Rect shown = shownRect(cp::selectorPlot(v, kRed, kBlue, nullptr));
    QCOMPARE(shown, Rect(0, 0, 120, 80));
    QCOMPARE(clampedIntoRect(clicked, shown), chosen);
}

void TestCompetition::pickedStartingSize_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("unitsPerPixel");
    QTest::addColumn<double>("high"); // the range is 0..high
    QTest::addColumn<double>("shown");
    // The rows fit one rule: round to the largest power of ten not above the size of a pixel, but
    // never coarser than 1 nor finer than nine decimals. A pixel of 0.4 gives steps of 0.1, so
    // 37.48291 becomes 37.5.
    QTest::addRow("a pixel of 0.4: one decimal") << 37.48291 << 0.4 << 100.0 << 37.5;
    QTest::addRow("a pixel of 0.04: two decimals") << 3.748291 << 0.04 << 10.0 << 3.75;
    QTest::addRow("a pixel of 4: whole numbers") << 374.8291 << 4.0 << 1000.0 << 375.0;
    // The step stays at 1 although a pixel covers 400; steps of 100 would give 37500.
    QTest::addRow("a pixel of 400: still whole numbers") << 37482.91 << 400.0 << 1e5 << 37483.0;
    QTest::addRow("exactly 0.1 a pixel") << 12.345 << 0.1 << 100.0 << 12.3;
    // 99.97 rounds to 100.0, which lies outside the range, so the bounds have to be applied after
    // the rounding.
    QTest::addRow("rounding past a border that is not round") << 99.97 << 0.4 << 99.97 << 99.97;
    QTest::addRow("a border at 0 stays 0") << 0.0 << 0.4 << 100.0 << 0.0;
    QTest::addRow("no resolution: bounds only") << 37.48291 << 0.0 << 100.0 << 37.48291;
    // With high at -100 no value fits between the bounds, and the lower bound 0 is the answer.
    QTest::addRow("a range given upside down") << 37.48291 << 0.4 << -100.0 << 0.0;
    QTest::addRow("tiny pixels: at most nine decimals") << 0.1234567891234 << 1e-15 << 1.0 << 0.123456789;
}

void TestCompetition::pickedStartingSize() {
    QFETCH(double, value);
    QFETCH(double, unitsPerPixel);
    QFETCH(double, high);
    QFETCH(double, shown);
    QCOMPARE(cp::pickedStartingSize(value, unitsPerPixel, 0.0, high), shown);
}

void TestCompetition::engineOutputWithTemplate_data() {
    QTest::addColumn<double>("timeIntervals");
    QTest::addColumn<double>("lastTime");
    QTest::addColumn<QString>("comment");
    QTest::addRow("defaults: the run does not stabilise") << 50.0 << 50.0 << "";
    // The engine stops once the populations settle, so the time column ends at 80.2 and not at the
    // requested 100.
    QTest::addRow("a longer run stabilises") << 100.0 << 80.2 << "Stabilized after 80.200000 time periods";
}

void TestCompetition::engineOutputWithTemplate() {
    QFETCH(double, timeIntervals);
    QFETCH(double, lastTime);
    QFETCH(QString, comment);
    CompetitionParameters p;
    p.timeIntervals = timeIntervals;
    // A fixed seed keeps the engine's arguments the same from run to run.
    p.randomSeed = 5;
    const std::string report = p.parametersReport(Settings());
    const cp::CurveIDs ids{101, 102, 103, 104, 105};

    // Three texts into one root, in the order the results window reads them.
    auto root = makeDictionary();
    // Each call adds its names to the same root, so the finished plots can combine the engine's
    // columns with the generated colours, identifiers and report.
    parsePlotCode(runEngine(p.argumentsForEvaluator(Settings())), *root);
    parsePlotCode(cp::generatedPlotCode(report, kRed, kBlue, ids), *root);
    parsePlotCode(plotTemplate(), *root);

    const List* plots = root->get("plots").list();
    QVERIFY(plots);
    QCOMPARE(plots->size(), std::size_t(2));
    const ColumnPtr time = root->get("Time").columnPtr();
    const ColumnPtr species1 = root->get("Species 1").columnPtr();
    const ColumnPtr species2 = root->get("Species 2").columnPtr();
    QVERIFY(time && species1 && species2);
    QCOMPARE(time->back(), lastTime);

    for (const Value& v : *plots) {
        const Dictionary& plot = *v.dictionary();
        // The key doubles as the failure message, which tells which of the four texts is missing
        // or empty.
        for (const char* key : {keys::longTitle, keys::shortTitle, keys::xAxisLabel, keys::yAxisLabel})
            QVERIFY2(readString(plot, key) && !readString(plot, key)->empty(), key);
        QVERIFY(readInt(plot, keys::xTicks) > 0 && readInt(plot, keys::yTicks) > 0);
        // The comment must exist even for the run that does not stabilise; there it is an empty
        // string.
        QCOMPARE(q(*readString(plot, keys::comment)), comment);
        // The report has several lines and must come through the VERBATIM block unchanged.
        QCOMPARE(*readString(plot, keys::parametersReport), report);
        // Left to the results window, which stores the engine's output there.
        QVERIFY(!plot.has(keys::resultsReport));
    }

    // Both species over time, sharing the engine's time column, in their colours.
    const DictionaryPtr overTime = plots->at(0).dictionaryPtr();
    QCOMPARE(*readString(*overTime, keys::shortTitle), "Populations v. Time"s);
    QCOMPARE(overTime->get(keys::curves).list()->size(), std::size_t(2));
    // Both arrays run in step with the curves: curve 0 is species 1 in red with identifier 101,
    // curve 1 is species 2 in blue with 102.
    const ColumnPtr populations[] = {species1, species2};
    const Color colors[] = {kRed, kBlue};
    for (std::size_t i = 0; i < 2; ++i) {
        const Dictionary& curve = curveAt(*overTime, i);
        QVERIFY(!curve.has(keys::specialCurve));
        // Pointer equality shows that the curve refers to the root's own column and not to a copy
        // with equal numbers.
        QVERIFY(curve.get(keys::xData).columnPtr() == time);
        QVERIFY(curve.get(keys::yData).columnPtr() == populations[i]);
        QCOMPARE(*curve.get(keys::color).color(), colors[i]);
        QCOMPARE(readInt(curve, keys::curveId), int(ids[i]));
    }
    // The time axis ends at the last time in the data, 80.2 for the run that stabilises.
    QCOMPARE(shownRect(overTime), Rect(0, 0, lastTime, 100));

    // Species 2 against species 1 with both isoclines, over 0..K1 by 0..K2.
    const DictionaryPtr phase = plots->at(1).dictionaryPtr();
    QCOMPARE(*readString(*phase, keys::shortTitle), "Phase Plane"s);
    QCOMPARE(phase->get(keys::curves).list()->size(), std::size_t(3));
    const Dictionary& isocline1 = curveAt(*phase, 0);
    // With the default values the slope is -1 / 0.75 = -1.333 and the intercept 100 / 0.75 =
    // 133.333.
    QCOMPARE(Curve::summaryOfCurve(isocline1), "Line: \"Species 1 Isocline\" (y = -1.333*x+133.333)"s);
    QCOMPARE(*isocline1.get(keys::color).color(), kRed);
    QCOMPARE(readInt(isocline1, keys::curveId), int(ids[3]));
    const Dictionary& isocline2 = curveAt(*phase, 1);
    QCOMPARE(Curve::summaryOfCurve(isocline2), "Line: \"Species 2 Isocline\" (y = -0.500*x+100.000)"s);
    QCOMPARE(*isocline2.get(keys::color).color(), kBlue);
    QCOMPARE(readInt(isocline2, keys::curveId), int(ids[4]));
    const Dictionary& trajectory = curveAt(*phase, 2);
    QVERIFY(trajectory.get(keys::xData).columnPtr() == species1);
    QVERIFY(trajectory.get(keys::yData).columnPtr() == species2);
    // Identifiers do not follow the position in this list: the trajectory comes third but has the
    // third identifier, while the isoclines before it have the fourth and fifth.
    QCOMPARE(readInt(trajectory, keys::curveId), int(ids[2]));
    QCOMPARE(shownRect(phase), Rect(0, 0, 100, 100));

    // The selector of the same values draws the same isoclines.
    const DictionaryPtr selector =
        cp::selectorPlot({p.initialPopulation1, p.initialPopulation2, p.carryingCapacity1,
                          p.carryingCapacity2, p.competitionCoefficient1, p.competitionCoefficient2},
                         kRed, kBlue, nullptr);
    for (std::size_t i = 0; i < 2; ++i) {
        const Dictionary& fromEngine = curveAt(*phase, i);
        const Dictionary& inSelector = curveAt(*selector, i);
        // The engine writes six decimals.
        QVERIFY(std::fabs(readReal(inSelector, keys::slope) - readReal(fromEngine, keys::slope)) < 1e-6);
        QVERIFY(std::fabs(readReal(inSelector, keys::yIntercept) - readReal(fromEngine, keys::yIntercept)) <
                1e-6);
    }
}

// Creates no application object, which is enough because nothing here opens a window or waits on
// an event loop. The moc include below is needed because the Q_OBJECT class is defined in this
// source file.
QTEST_APPLESS_MAIN(TestCompetition)
#include "tst_competition.moc"
