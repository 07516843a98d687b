// The population genetics experiment without windows: the parameter record and its file image, the
// Evaluator's argument vector and reports, and everything made of a calculation's result.
#include "Curve.h"
#include "Format.h"
#include "PopGenParameters.h"
#include "PopGenResults.h"
#include "RecordKeys.h"

#include <QFile>
#include <QStringList>
#include <QTest>

#include <climits>
#include <ctime>

using namespace orvane;

namespace {

// The tests convert to QString before QCOMPARE so that a failure prints both texts in readable
// form. The bytes are read as UTF-8.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Keeps the order of the items, so a comparison with a QStringList checks positions as well as
// contents.
QStringList q(const std::vector<std::string>& v) {
    QStringList out;
    for (const auto& s : v)
        out << q(s);
    return out;
}

std::string fixture(const char* name) {
    // ORVANE_TEST_DATA_DIR has to be defined by the build as a string literal, because it is
    // joined to the next literal at compile time.
    QFile file(QStringLiteral(ORVANE_TEST_DATA_DIR "/popgen/") + QString::fromLatin1(name));
    // qFatal ends the whole program, so a missing fixture can't pass for empty engine output,
    // which some tests use as a case of its own.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    // The file is opened without the Text flag, so line endings reach the parser exactly as they
    // are stored.
    return file.readAll().toStdString();
}

// Engine output in the Evaluator's format, one trial per frequency list, with equal fitnesses.
std::string engineOutput(const std::vector<std::vector<double>>& trials) {
    std::string out;
    for (const auto& frequencies : trials) {
        out += "Genetics-Set\nGenerations\tFrequency1\tFitness1\n";
        // The row number is the generation, so a list of n frequencies ends at generation n - 1.
        // An empty list writes the headings and no rows, which is how the tests imitate a run
        // without generations.
        for (std::size_t g = 0; g < frequencies.size(); ++g)
            out += format("%d\t%.12f\t%.12f\n", static_cast<int>(g), frequencies[g], 1.0);
        out += "Fitness-Set\nFrequency2\tFitness2\n";
        // This block doesn't depend on the frequencies passed in. It is there because a trial
        // without Fitness-Set data makes finishCalculation return an alert instead of plots.
        for (double x = 0; x < 1; x += 0.01)
            out += format("%.12f\t%.12f\n", x, 1.0);
        out += "TRIAL_DONE\n";
    }
    // The closing word has no line break after it, so the parser must accept it at the very end of
    // the text.
    return out + "EXPERIMENT_DONE";
}

// A record that asks for a multiple-trials calculation with drift.
PopGenParameters driftRecord(int trials, double alleleA, int populationSize) {
    PopGenParameters p;
    p.drift = 1;
    p.numberOfTrials = trials;
    // Must follow the line that sets the number of trials, since the flag is worked out from it: 3
    // trials give 1, and 1 trial gives 0.
    p.deriveMultipleTrials();
    p.alleleAFrequency = alleleA;
    p.populationSize = populationSize;
    return p;
}

// A record with fitnesses typed whether or not selection is on (AA 0.9, Aa 1.0, aa 0.8), and the
// selection, drift and trials choices.
PopGenParameters typedRecord(int selection, int drift, int trials) {
    PopGenParameters p;
    p.genotypeAAFitness = 0.9;
    p.genotypeAaFitness = 1.0;
    p.genotypeaaFitness = 0.8;
    p.simulateGeneticSelection = selection;
    p.drift = drift;
    p.numberOfTrials = trials;
    // Called after the trials are set, so that the record is consistent in the way a record edited
    // by the user would be. With 20 trials the flag is on even if drift is off.
    p.deriveMultipleTrials();
    return p;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table for the slot of the same name, which then runs once per row. The class has no
// fields, so nothing carries over from one test to the next, and a new test has to build its own
// records and settings.
class TestPopGen : public QObject {
    Q_OBJECT

private slots:
    void argumentVector_data();
    void argumentVector();
    void seedSequenceAcrossCalculationsAndSave();
    void parametersReport_data();
    void parametersReport();
    void parametersDictionary();
    void byteImageLayoutAndRoundTrip();
    void shortFileRefused_data();
    void shortFileRefused();
    void setField_data();
    void setField();

    void trialsCutFromEngineOutput();
    void malformedTrialText_data();
    void malformedTrialText();
    void comment_data();
    void comment();
    void xTickCount_data();
    void xTickCount();
    void plotRecords();
    void plotAxisFollowsGenerations_data();
    void plotAxisFollowsGenerations();
    void resultsReport();
    void trialsKeptByRecord_data();
    void trialsKeptByRecord();
    void trialTableAcrossCalculations();
    void trialQueriesWithoutData();
    void textExport();
    void latexExportTakesEachTrialsParameters();
    void latexCaptionEscaped_data();
    void latexCaptionEscaped();
};

// The expected words are, in order: a fixed "2", generations, population size, allele frequency,
// the three fitnesses, number of trials, multiple-trials flag, drift flag and threshold. The test
// adds the seed as the twelfth word.
void TestPopGen::argumentVector_data() {
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("drift");
    QTest::addColumn<int>("trials");
    QTest::addColumn<bool>("stopOnFixationOrLoss");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QStringList>("expected"); // without the seed

    const QStringList head{"2", "500", "10", "0.500000"};
    // typedRecord always types 0.9, 1.0 and 0.8, but with selection off the Evaluator must be
    // given three neutral fitnesses of 1.
    QTest::addRow("new document") << 0 << 0 << 1 << true << 0.0001
                                  << head + QStringList{"1.000000", "1.000000", "1.000000",  "1",
                                                        "0",        "0",        "0.00010000"};
    // Turning off the stop on fixation or loss puts "-1.0" in the threshold's place. The number of
    // words stays the same, so the seed keeps its position.
    QTest::addRow("stopping off") << 0 << 0 << 1 << false << 0.0001
                                  << head + QStringList{"1.000000", "1.000000", "1.000000", "1",
                                                        "0",        "0",        "-1.0"};
    QTest::addRow("threshold rounded to 8 decimals")
        << 0 << 0 << 1 << true << 0.000123456789
        << head + QStringList{"1.000000", "1.000000", "1.000000", "1", "0", "0", "0.00012346"};
    // With selection on, the typed fitnesses are sent in the order AA, Aa, aa.
    QTest::addRow("selection on") << 1 << 0 << 1 << true << 0.0001
                                  << head + QStringList{"0.900000", "1.000000", "0.800000",  "1",
                                                        "0",        "0",        "0.00010000"};
    // Without drift the typed 20 is replaced by 1 and the multiple-trials word by 0. The typed
    // number stays in the record, which the test checks afterwards.
    QTest::addRow("drift off, 20 trials typed")
        << 0 << 0 << 20 << true << 0.0001
        << head + QStringList{"1.000000", "1.000000", "1.000000", "1", "0", "0", "0.00010000"};
    QTest::addRow("drift on, 20 trials")
        << 0 << 1 << 20 << true << 0.0001
        << head + QStringList{"1.000000", "1.000000", "1.000000", "20", "1", "1", "0.00010000"};
    // Drift with one trial separates the two flags: the multiple-trials word is 0 while the drift
    // word is 1. The rows above never show them with different values.
    QTest::addRow("drift on, 1 trial")
        << 1 << 1 << 1 << true << 0.0001
        << head + QStringList{"0.900000", "1.000000", "0.800000", "1", "0", "1", "0.00010000"};
}

void TestPopGen::argumentVector() {
    QFETCH(int, selection);
    QFETCH(int, drift);
    QFETCH(int, trials);
    QFETCH(bool, stopOnFixationOrLoss);
    QFETCH(double, threshold);
    QFETCH(QStringList, expected);

    PopGenParameters p = typedRecord(selection, drift, trials);
    p.epsilon = 0.5; // never sent
    // A seed far from the other values makes it plain which word it became, and lets the test see
    // that it moved on by exactly one.
    p.randomSeed = 77;
    Settings settings;
    settings.popGeneticsStopOnFixationOrLoss = stopOnFixationOrLoss;
    settings.popGeneticsFixationLossThreshold = threshold;

    // The copy is taken before the call because building the arguments changes the record.
    const PopGenParameters before = p;
    const auto args = p.argumentsForEvaluator(settings);
    QCOMPARE(q(args), expected + QStringList{"77"});
    // The record keeps what the user typed; only the seed moves on.
    PopGenParameters expectedAfter = before;
    expectedAfter.randomSeed = 78;
    QVERIFY(p == expectedAfter);
}

void TestPopGen::seedSequenceAcrossCalculationsAndSave() {
    // The time goes through an unsigned 32-bit value first, so a clock value too large for a
    // signed int wraps round instead of depending on a direct narrowing.
    const auto now = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    PopGenParameters p = PopGenParameters::newDocument();
    // A new document takes its seed from the clock. The margin of 5 seconds allows for the clock
    // ticking between the two readings, and the subtraction is done in long long so that it can't
    // overflow.
    QVERIFY(std::abs(static_cast<long long>(p.randomSeed) - now) <= 5);

    const Settings settings;
    const std::int32_t s = p.randomSeed;
    // Each call hands out the current seed and then raises it by one, so these two calls must not
    // be merged or swapped: the first gives s and the second s + 1.
    QCOMPARE(p.argumentsForEvaluator(settings).back(), format("%d", s));
    QCOMPARE(p.argumentsForEvaluator(settings).back(), format("%d", s + 1));

    // Saved after two calculations, so the image must hold s + 2. Reopening the document therefore
    // continues the sequence and doesn't repeat a seed already used.
    const auto bytes = p.toBytes();
    auto reopened = PopGenParameters::fromBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    QVERIFY(reopened);
    QCOMPARE(reopened->randomSeed, s + 2);
    QCOMPARE(reopened->argumentsForEvaluator(settings).back(), format("%d", s + 2));

    // The sequence wraps at the top of the int range.
    PopGenParameters last;
    // The first call still sends 2147483647, and the second shows the value after the wrap. A
    // plain signed increment would be undefined behaviour here, so the step has to be made in a
    // way that wraps.
    last.randomSeed = INT_MAX;
    QCOMPARE(last.argumentsForEvaluator(settings).back(), std::string("2147483647"));
    QCOMPARE(last.argumentsForEvaluator(settings).back(), std::string("-2147483648"));
}

void TestPopGen::parametersReport_data() {
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("drift");
    QTest::addColumn<int>("trials");
    QTest::addColumn<QString>("expected");

    // Builds the expected text around the parts that vary between rows. The generations,
    // population size and allele frequency are written as fixed text because typedRecord leaves
    // them at the record's defaults.
    const auto report = [](const char* fitness, int trials, const char* multiple, const char* selection,
                           const char* drift) {
        return QString::asprintf("Population Genetics:\n\n"
                                 "Generations: 500\n"
                                 "Population Size: 10\n"
                                 "Allele A Frequency: 0.50\n"
                                 "%s"
                                 "Number of Trials: %d\n"
                                 "Multiple Trials?: %s\n"
                                 "Simulate darwinian selection?: %s\n"
                                 "Simulate stochastic drift?: %s\n"
                                 "Epsilon: 0.00012346",
                                 fitness, trials, multiple, selection, drift);
    };
    const char* typed = "Genotype AA Fitness: 0.90\nGenotype Aa Fitness: 1.00\nGenotype aa Fitness: 0.80\n";
    // The report differs from the argument vector here: it shows 0.90, 1.00 and 0.80 even though
    // the Evaluator would be sent 1 three times.
    QTest::addRow("selection off still shows the typed fitnesses")
        << 0 << 0 << 1 << report(typed, 1, "No", "No", "No");
    // Again the typed value wins over the one sent: the report says 20 trials and "Yes", while the
    // Evaluator would get 1 and 0.
    QTest::addRow("drift off still shows the typed trials")
        << 1 << 0 << 20 << report(typed, 20, "Yes", "Yes", "No");
    QTest::addRow("drift on") << 0 << 1 << 3 << report(typed, 3, "Yes", "No", "Yes");
}

void TestPopGen::parametersReport() {
    QFETCH(int, selection);
    QFETCH(int, drift);
    QFETCH(int, trials);
    QFETCH(QString, expected);

    const PopGenParameters p = typedRecord(selection, drift, trials);
    Settings settings;
    // The Epsilon line of the report comes from this setting and is rounded to eight decimals, so
    // 0.000123456789 is shown as 0.00012346.
    settings.popGeneticsFixationLossThreshold = 0.000123456789;
    settings.popGeneticsStopOnFixationOrLoss = false; // the report shows the threshold anyway
    QCOMPARE(q(p.parametersReport(settings)), expected);
}

void TestPopGen::parametersDictionary() {
    PopGenParameters p;
    p.generations = 40;
    p.populationSize = 25;
    p.alleleAFrequency = 0.3;
    p.genotypeAAFitness = 0.9;
    p.genotypeAaFitness = 0.95;
    p.genotypeaaFitness = 0.8;
    p.numberOfTrials = 3;
    p.multipleTrials = 0; // stale: the dictionary derives it from the trials
    p.simulateGeneticSelection = 1;
    p.drift = 1;

    const DictionaryPtr d = p.parametersDictionary();
    QStringList keys;
    // The expected list is in the order of iteration, which sorts by character code. Capitals come
    // before small letters, so genotypeAAFitness precedes genotypeAaFitness, and genotypeaaFitness
    // comes last of the three. The list also proves that epsilon and randomSeed are left out.
    for (const auto& [key, value] : *d)
        keys << q(key);
    QCOMPARE(keys, (QStringList{"alleleAFrequency", "drift", "generations", "genotypeAAFitness",
                                "genotypeAaFitness", "genotypeaaFitness", "multipleTrials", "numberOfTrials",
                                "populationSize", "simulateGeneticSelection"}));
    const auto integer = [&](const char* key) {
        // A missing key or a value of another kind gives -999, which no field here holds, so the
        // comparison fails with a message instead of reading an empty result.
        return d->get(key).integer() ? *d->get(key).integer() : -999;
    };
    // This also checks the kind: a frequency stored as anything that doesn't read as a real would
    // come back as -999.
    const auto real = [&](const char* key) { return d->get(key).real() ? *d->get(key).real() : -999.0; };
    QCOMPARE(integer("generations"), 40);
    QCOMPARE(integer("populationSize"), 25);
    QCOMPARE(real("alleleAFrequency"), 0.3);
    QCOMPARE(real("genotypeAAFitness"), 0.9);
    QCOMPARE(real("genotypeAaFitness"), 0.95);
    QCOMPARE(real("genotypeaaFitness"), 0.8);
    QCOMPARE(integer("numberOfTrials"), 3);
    // The record says 0 but holds 3 trials, so a 1 here shows that the flag was derived and not
    // copied.
    QCOMPARE(integer("multipleTrials"), 1);
    QCOMPARE(integer("simulateGeneticSelection"), 1);
    QCOMPARE(integer("drift"), 1);
}

// Pins the file format. Two 4-byte integers, four doubles, four integers, the epsilon double, the
// seed and 4 bytes of padding give 8 + 32 + 16 + 8 + 4 + 4 = 72 bytes. Changing the order or width
// of a field would make existing documents unreadable.
void TestPopGen::byteImageLayoutAndRoundTrip() {
    PopGenParameters p;
    // Four different bytes reveal the byte order: the image must begin 04 03 02 01, the lowest
    // byte first.
    p.generations = 0x01020304;
    // A negative number checks the two's complement form, fe ff ff ff, in a field next to the
    // first one.
    p.populationSize = -2;
    p.alleleAFrequency = 0.5;   // 3fe0000000000000
    p.genotypeAAFitness = 1.0;  // 3ff0000000000000
    p.genotypeAaFitness = 2.0;  // 4000000000000000
    p.genotypeaaFitness = -1.0; // bff0000000000000
    p.numberOfTrials = 5;
    p.multipleTrials = 1;
    p.simulateGeneticSelection = 1;
    p.drift = 0;
    p.epsilon = 0.25; // 3fd0000000000000
    // INT_MIN has just its top bit set, so the seed appears as 00 00 00 80 and a lost sign or a
    // reversed order would show.
    p.randomSeed = INT_MIN;

    // One line per field in file order. The last line is the padding, which is zero in a record
    // that didn't come from a file.
    const QByteArray expected = QByteArray::fromHex("04030201"
                                                    "feffffff"
                                                    "000000000000e03f"
                                                    "000000000000f03f"
                                                    "0000000000000040"
                                                    "000000000000f0bf"
                                                    "05000000"
                                                    "01000000"
                                                    "01000000"
                                                    "00000000"
                                                    "000000000000d03f"
                                                    "00000080"
                                                    "00000000");
    const auto bytes = p.toBytes();
    // Compared as hex so that a failure shows which bytes differ.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toHex(),
             expected.toHex());

    // An opened file's padding goes back out as it came in; a longer file is read from its first 72 bytes.
    QByteArray file = expected;
    // Offset 68 is where the padding starts, right after the seed. Values other than zero show
    // whether it survives opening and saving.
    file.replace(68, 4, QByteArray::fromHex("deadbeef"));
    file.append("trailing bytes");
    std::string error;
    const auto opened = PopGenParameters::fromBytes(std::string_view(file.constData(), file.size()), &error);
    QVERIFY(opened);
    QVERIFY(error.empty());
    PopGenParameters withPadding = p;
    withPadding.padding = {0xde, 0xad, 0xbe, 0xef};
    QVERIFY(*opened == withPadding);
    const auto saved = opened->toBytes();
    // The saved image is compared with the first 72 bytes of the altered file: the padding is kept
    // and the added tail is dropped.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(saved.data()), int(saved.size())), file.left(72));
}

void TestPopGen::shortFileRefused_data() {
    QTest::addColumn<int>("size");
    QTest::addRow("empty") << 0;
    // 71 is the largest size that must be refused, just under the 72 bytes of a whole image.
    QTest::addRow("one byte short") << 71;
}

void TestPopGen::shortFileRefused() {
    QFETCH(int, size);
    // The filling is not zero, so the refusal and its message have to come from the length of the
    // data.
    const std::string data(static_cast<std::size_t>(size), '\x7f');
    std::string error;
    QVERIFY(!PopGenParameters::fromBytes(data, &error));
    // The message names the actual size, so it must be built from the input and not be a fixed
    // text.
    QCOMPARE(q(error), QString::asprintf(
                           "The file holds %d bytes, but a population genetics document needs 72.", size));
}

// A row is either accepted, with an empty error and an expected argument, or refused, with the
// exact message and an empty argument. The index before the equals sign counts the Evaluator's
// words from one.
void TestPopGen::setField_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");    // empty when accepted
    QTest::addColumn<QString>("argument"); // the Evaluator word it changes, as "index=value"

    QTest::addRow("generations") << "generations"
                                 << "120"
                                 << ""
                                 << "2=120";
    QTest::addRow("frequency") << "alleleAFrequency"
                               << "0.25"
                               << ""
                               << "4=0.250000";
    QTest::addRow("trials with drift") << "numberOfTrials"
                                       << "7"
                                       << ""
                                       << "8=7";
    // A seed may be negative, as the wrapping sequence can produce such values itself.
    QTest::addRow("seed") << "randomSeed"
                          << "-3"
                          << ""
                          << "12=-3";
    QTest::addRow("drift box") << "drift"
                               << "1"
                               << ""
                               << "10=1";
    // The drift field is stored as an integer but accepts nothing except 0 and 1, and has its own
    // message for that.
    QTest::addRow("box needs 0 or 1") << "drift"
                                      << "2"
                                      << "drift needs 0 or 1, not \"2\"."
                                      << "";
    QTest::addRow("integer needs a whole number") << "generations"
                                                  << "12.5"
                                                  << "generations needs a whole number, not \"12.5\"."
                                                  << "";
    // 3000000000 is a whole number but lies above 2147483647, the top of a 32-bit int. It must be
    // refused with the same message and not be cut down to fit.
    QTest::addRow("integer out of range") << "populationSize"
                                          << "3000000000"
                                          << "populationSize needs a whole number, not \"3000000000\"."
                                          << "";
    // Empty text is refused rather than read as 0, which would silently change the fitness.
    QTest::addRow("double needs a number") << "genotypeAAFitness"
                                           << ""
                                           << "genotypeAAFitness needs a number, not \"\"."
                                           << "";
    // Number parsers commonly accept "inf", so the field has to check that the value is finite as
    // well.
    QTest::addRow("infinity refused") << "genotypeAAFitness"
                                      << "inf"
                                      << "genotypeAAFitness needs a number, not \"inf\"."
                                      << "";
    // The record does have this field, but it follows from the number of trials. Letting it be set
    // by name could make the two disagree.
    QTest::addRow("derived field") << "multipleTrials"
                                   << "1"
                                   << "multipleTrials is not a population genetics parameter."
                                   << "";
    QTest::addRow("unused field") << "epsilon"
                                  << "0.1"
                                  << "epsilon is not a population genetics parameter."
                                  << "";
}

void TestPopGen::setField() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, argument);

    PopGenParameters p;
    // Drift has to be on for the row that sets 7 trials: without it the Evaluator is sent 1
    // whatever the record says, and the eighth word would never show the change.
    p.drift = 1;
    const PopGenParameters before = p;
    std::string message;
    const bool accepted = p.setField(name.toStdString(), text.toStdString(), &message);
    QCOMPARE(q(message), error);
    QCOMPARE(accepted, error.isEmpty());
    if (!accepted) {
        // A refused value must leave the whole record as it was, not just the named field.
        QVERIFY(p == before);
        return;
    }
    p.deriveMultipleTrials();
    const auto args = q(p.argumentsForEvaluator(Settings{}));
    const auto at = argument.split('=');
    // Turns the index counted from one into a list position: "2=120" checks that args.at(1) is
    // "120".
    QCOMPARE(args.at(at[0].toInt() - 1), at[1]);
}

// Reads a stored run of three trials with drift and checks how it is cut into one record per
// trial, each with five named columns and a link to the parameters.
void TestPopGen::trialsCutFromEngineOutput() {
    const auto params = PopGenParameters{}.parametersDictionary();
    const auto trials = popgen::trialsFromOutput(fixture("drift_three_trials.txt"), params);
    QCOMPARE(trials.size(), std::size_t{3});

    // The trials have different lengths, so rows can't be cut at a fixed count. They end at
    // generations 3, 4 and 6.
    const std::vector<std::size_t> rows{4, 5, 7};
    for (std::size_t t = 0; t < trials.size(); ++t) {
        const Dictionary& trial = *trials[t];
        // Compares pointers, not contents: the trials of one calculation share a single parameter
        // dictionary, so changing it later would change it for all of them.
        QVERIFY(trial.get(popGenKeys::params).dictionaryPtr() == params);
        QStringList titles;
        for (const Value& set : *trial.get(popGenKeys::dataSets).list())
            titles << q(*readString(*set.dictionary(), popGenKeys::title));
        QCOMPARE(titles, (QStringList{"Generations", "Frequency1", "Fitness1", "Frequency2", "Fitness2"}));

        QCOMPARE(popgen::dataSet(trial, "Generations")->size(), rows[t]);
        QCOMPARE(popgen::dataSet(trial, "Fitness1")->size(), rows[t]);
        QCOMPARE(popgen::dataSet(trial, "Generations")->back(), double(rows[t] - 1));
        // The empty line before "TRIAL_DONE" reads as one more frequency of 0, with no fitness.
        QCOMPARE(popgen::dataSet(trial, "Frequency2")->size(), std::size_t{101});
        QCOMPARE(popgen::dataSet(trial, "Frequency2")->back(), 0.0);
        QCOMPARE(popgen::dataSet(trial, "Fitness2")->size(), std::size_t{100});
    }
    // Values are taken from different trials and columns, so a mix-up between either would show.
    // The negative frequency must be kept as the engine wrote it and not be raised to 0.
    QCOMPARE(popgen::dataSet(*trials[0], "Frequency1")->back(), -0.0125);
    QCOMPARE(popgen::dataSet(*trials[1], "Fitness1")->at(1), 0.936);
    QCOMPARE(popgen::dataSet(*trials[2], "Fitness2")->at(50), 0.9);
}

// In the expected columns "-" means that there is no such data set, or no trial at all, while an
// empty text means a data set that exists but holds no values. The difference decides whether an
// alert is raised.
void TestPopGen::malformedTrialText_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("trials");
    QTest::addColumn<QString>("frequency1"); // the last trial's values, blank-separated
    QTest::addColumn<QString>("fitness2");
    QTest::addColumn<bool>("dataMissing");

    QTest::addRow("engine's usage message")
        << QString::fromStdString(fixture("usage_message.txt")) << 0 << "-"
        << "-" << true;
    QTest::addRow("nothing between the frame words") << "EXPERIMENT_DONE" << 0 << "-"
                                                     << "-" << true;
    // The rows are complete, but a trial counts once its TRIAL_DONE has been seen, so this output
    // gives none.
    QTest::addRow("stopped before TRIAL_DONE")
        << "Genetics-Set\nGenerations\tFrequency1\tFitness1\n0\t0.5\t1\n"
        << 0 << "-"
        << "-" << true;
    // Half a trial still becomes a record with a readable Frequency1 column, yet the calculation
    // raises the alert because Fitness2 can't be found.
    QTest::addRow("no Fitness-Set")
        << "Genetics-Set\nGenerations\tFrequency1\tFitness1\n0\t0.5\t1\n1\t0.4\t1\n"
           "TRIAL_DONE\nEXPERIMENT_DONE"
        << 1 << "0.5 0.4"
        << "-" << true;
    QTest::addRow("header only") << "Genetics-Set\nTRIAL_DONE\nEXPERIMENT_DONE" << 1 << "-"
                                 << "-" << true;
    // The first row has seven fields for three headings and the surplus is dropped. In the second
    // row "abc" becomes 0, so the column keeps its length and its match with the generations.
    QTest::addRow("extra fields ignored, words read as 0")
        << "Genetics-Set\nGenerations\tFrequency1\tFitness1\n0\t0.5\t1\t9\t9\t9\t9\n1\tabc\t1\n"
           "Fitness-Set\nFrequency2\tFitness2\n0.5\t0.75\t9\t9\nTRIAL_DONE\nEXPERIMENT_DONE"
        << 1 << "0.5 0"
        << "0.75" << false;
    // A row that ends early adds values just to the columns it reaches. Frequency1 still gets both
    // values, and Fitness2 is present but empty, which is not treated as missing data.
    QTest::addRow("short rows leave short lists")
        << "Genetics-Set\nGenerations\tFrequency1\tFitness1\n0\t0.5\n1\t0.25\t1\n"
           "Fitness-Set\nFrequency2\tFitness2\n0.5\nTRIAL_DONE\nEXPERIMENT_DONE"
        << 1 << "0.5 0.25"
        << "" << false;
}

void TestPopGen::malformedTrialText() {
    QFETCH(QString, output);
    QFETCH(int, trials);
    QFETCH(QString, frequency1);
    QFETCH(QString, fitness2);
    QFETCH(bool, dataMissing);

    // A single trial, so a successful calculation keeps no record of it. The values are therefore
    // checked on the text cut a second time further down.
    PopGenParameters p = driftRecord(1, 0.5, 10);
    const auto c = popgen::finishCalculation(output.toStdString(), p, Settings{});
    // The alert and the plots exclude each other: either the alert is set and there are no plots,
    // or there are three plots and no alert.
    QCOMPARE(c.alert.has_value(), dataMissing);
    if (dataMissing) {
        QCOMPARE(q(c.alert->message), QStringLiteral("Data are missing."));
        QCOMPARE(q(c.alert->informativeText),
                 QStringLiteral(
                     "An error has occurred.  The evaluator did not return all of the data required by the "
                     "experiment."));
        QVERIFY(c.plots.empty());
        // The records cut from the text stay, even from a single-trial calculation.
        QCOMPARE(int(c.newTrials.size()), trials);
    } else {
        QCOMPARE(c.plots.size(), std::size_t{3});
    }
    const auto all = popgen::trialsFromOutput(output.toStdString(), p.parametersDictionary());
    QCOMPARE(int(all.size()), trials);
    // Looks at the last trial, the one whose columns also make up the plots. A missing trial and a
    // missing column both give "-", in line with the table above.
    const auto text = [&](const char* title) {
        if (all.empty())
            return QStringLiteral("-");
        const ColumnPtr column = popgen::dataSet(*all.back(), title);
        if (!column)
            return QStringLiteral("-");
        QStringList values;
        for (double v : *column)
            values << QString::number(v);
        return values.join(' ');
    };
    QCOMPARE(text("Frequency1"), frequency1);
    QCOMPARE(text("Fitness2"), fitness2);
}

void TestPopGen::comment_data() {
    QTest::addColumn<QList<double>>("frequencies");
    QTest::addColumn<double>("epsilon");
    QTest::addColumn<QString>("expected");

    // 121 values are generations 0 to 120, so the position of the changed value is the generation
    // named in the comment.
    QList<double> lossAt120(121, 0.3);
    lossAt120[120] = 0.00005;
    QList<double> fixationAt120(121, 0.7);
    // With a threshold of 0.0001 fixation starts above 0.9999. The value 0.99995 is just past it.
    fixationAt120[120] = 0.99995;
    // Stopping off: the run goes on below the threshold and comes back up.
    QList<double> dipAt300(501, 0.4);
    // The run ends at 0.4, so looking at the last value would find no loss. The comment must
    // report the first crossing, at generation 300.
    dipAt300[300] = 0.00002;

    QTest::addRow("loss") << lossAt120 << 0.0001 << "Loss after 120 generations";
    QTest::addRow("fixation") << fixationAt120 << 0.0001 << "Fixation after 120 generations";
    QTest::addRow("first crossing, not the last value") << dipAt300 << 0.0001 << "Loss after 300 generations";
    QTest::addRow("loss at generation 0") << QList<double>{0.0} << 0.01 << "Loss after 0 generations";
    QTest::addRow("drift below zero") << QList<double>{0.5, -0.02} << 0.0001 << "Loss after 1 generations";
    // Both limits are hit exactly: 0.25 is the threshold and 0.75 is 1 - 0.25. These numbers are
    // exact in binary, so the row shows that the comparisons are strict.
    QTest::addRow("at the threshold is not past it")
        << QList<double>{0.5, 0.25, 0.75} << 0.25 << "No fixation or loss";
    // With a threshold of 0.6, the value 0.5 is below 0.6 and also above 0.4, so it meets both
    // tests. The order of the tests decides, and loss comes first.
    QTest::addRow("loss tested first") << QList<double>{0.5} << 0.6 << "Loss after 0 generations";
    QTest::addRow("no threshold crossed") << QList<double>{0.5, 0.6, 0.7} << 0.0001 << "No fixation or loss";
    // An empty column must give the neutral text without reading a first or last value.
    QTest::addRow("no generations") << QList<double>{} << 0.0001 << "No fixation or loss";
}

void TestPopGen::comment() {
    QFETCH(QList<double>, frequencies);
    QFETCH(double, epsilon);
    QFETCH(QString, expected);
    const Column column(frequencies.begin(), frequencies.end());
    QCOMPARE(q(popgen::comment(column, epsilon)), expected);
}

// The rows fit a search for the smallest divisor from 4 upwards. For 500 it is 4, for 30 it is 5,
// and 51 skips 3 and gives 17. Where the search finds nothing, the last generation itself is the
// count, as for 53, 97 and 2. For 0 the answer is 4, since 4 divides 0.
void TestPopGen::xTickCount_data() {
    QTest::addColumn<int>("lastGeneration");
    QTest::addColumn<int>("ticks");
    QTest::addRow("500") << 500 << 4;
    QTest::addRow("30") << 30 << 5;
    QTest::addRow("53 has no divisor in range") << 53 << 53;
    QTest::addRow("0") << 0 << 4;
    QTest::addRow("49") << 49 << 7;
    QTest::addRow("51") << 51 << 17;
    QTest::addRow("prime above 50") << 97 << 97;
    QTest::addRow("2 below the range") << 2 << 2;
    QTest::addRow("50 itself") << 50 << 5;
    QTest::addRow("47") << 47 << 47;
}

void TestPopGen::xTickCount() {
    QFETCH(int, lastGeneration);
    QFETCH(int, ticks);
    QCOMPARE(popgen::xTickCount(lastGeneration), ticks);
}

void TestPopGen::plotRecords() {
    // Three trials match the fixture, so the records are kept and the plots can be compared with
    // the last of them.
    PopGenParameters p = driftRecord(3, 0.5, 10);
    Settings settings;
    const auto c = popgen::finishCalculation(fixture("drift_three_trials.txt"), p, settings);
    QVERIFY(!c.alert);
    QCOMPARE(q(c.comment), QStringLiteral("No fixation or loss")); // the last trial's
    // The calculation carries the same report text as the record gives for the same settings, and
    // every plot must repeat it.
    QCOMPARE(c.parametersReport, p.parametersReport(settings));

    const auto& plots = c.plots;
    QCOMPARE(plots.size(), std::size_t{3});

    // One row of the expected plots. The fields x and y are names of data sets in the trial, which
    // the loop looks up to compare whole columns.
    struct Expected {
        const char* longTitle;
        const char* shortTitle;
        const char* xLabel;
        const char* yLabel;
        bool xAsReal;
        double xMax;
        int xTicks;
        const char* x;
        const char* y;
        QString comment;
    };
    // The order is that of the plot list. The last trial has seven rows, so the two plots over
    // generations end at 6 and have 6 ticks, the smallest divisor of 6 from 4 upwards. The third
    // plot runs over frequency from 0 to 1 and has an empty comment, as fixation has no place on
    // that axis.
    const Expected expected[] = {
        {"Allele Frequency v. Generations", "Allele Frequency v. Time", "Generations",
         "Frequency of allele A", false, 6, 6, "Generations", "Frequency1", "No fixation or loss"},
        {"Population Fitness v. Generations", "Mean Fitness v. Time", "Generations",
         "Mean Population Fitness", false, 6, 6, "Generations", "Fitness1", "No fixation or loss"},
        {"Mean Population Fitness v. Allele Frequency", "Mean Fitness v. Allele Frequency",
         "Allele Frequency", "Mean Population Fitness", true, 1.0, 10, "Frequency2", "Fitness2", ""},
    };
    // The text is cut again on its own to get the columns to compare with. No parameters are
    // needed for that, so none are passed.
    const auto cut = popgen::trialsFromOutput(fixture("drift_three_trials.txt"), nullptr);
    const Dictionary& lastTrial = *cut.back();
    for (int i = 0; i < 3; ++i) {
        const Dictionary& plot = *plots[i];
        const Expected& e = expected[i];
        QStringList keyNames;
        for (const auto& [key, value] : plot)
            keyNames << q(key);
        // The full key list is compared, so a key added to or removed from a plot record has to be
        // changed here too.
        QCOMPARE(keyNames, (QStringList{"comment", "curves", "long-title", "parameters-report",
                                        "results-report", "short-title", "x-axis-label", "x-max", "x-min",
                                        "x-ticks", "y-axis-label", "y-max", "y-min", "y-ticks"}));
        QCOMPARE(q(*readString(plot, keys::longTitle)), QString(e.longTitle));
        QCOMPARE(q(*readString(plot, keys::shortTitle)), QString(e.shortTitle));
        QCOMPARE(q(*readString(plot, keys::xAxisLabel)), QString(e.xLabel));
        QCOMPARE(q(*readString(plot, keys::yAxisLabel)), QString(e.yLabel));
        QCOMPARE(q(*readString(plot, keys::comment)), e.comment);
        QCOMPARE(*readString(plot, keys::parametersReport), c.parametersReport);
        // The plots hold the finished report text, while the calculation result gives it through
        // text().
        QCOMPARE(*readString(plot, keys::resultsReport), c.resultsReport->text());
        // Readers of a plot can tell the kinds apart, so an axis of generations must store
        // integers and an axis of frequencies must store reals, even where the numbers would be
        // equal.
        QCOMPARE(plot.get(keys::xMin).kind(), e.xAsReal ? Value::Kind::Real : Value::Kind::Integer);
        QCOMPARE(plot.get(keys::xMax).kind(), e.xAsReal ? Value::Kind::Real : Value::Kind::Integer);
        QCOMPARE(readReal(plot, keys::xMin), 0.0);
        QCOMPARE(readReal(plot, keys::xMax), e.xMax);
        QCOMPARE(plot.get(keys::yMin).kind(), Value::Kind::Real);
        QCOMPARE(plot.get(keys::yMax).kind(), Value::Kind::Real);
        QCOMPARE(readReal(plot, keys::yMin), 0.0);
        QCOMPARE(readReal(plot, keys::yMax), 1.0);
        QCOMPARE(readInt(plot, keys::xTicks), e.xTicks);
        QCOMPARE(readInt(plot, keys::yTicks), 10);

        const List& curves = *plot.get(keys::curves).list();
        QCOMPARE(curves.size(), std::size_t{1});
        const Dictionary& curve = *curves[0].dictionary();
        // A curve holds its id and two columns, three entries in total. Colour and title are left
        // out at this stage.
        QVERIFY(curve.has(keys::curveId) && !curve.has(keys::color) && !curve.has(keys::title));
        QCOMPARE(curve.size(), std::size_t{3});
        const ColumnPtr x = curve.get(keys::xData).columnPtr();
        const ColumnPtr y = curve.get(keys::yData).columnPtr();
        QVERIFY(x && y);
        QCOMPARE(*x, *popgen::dataSet(lastTrial, e.x));
        QCOMPARE(*y, *popgen::dataSet(lastTrial, e.y));
    }
    // The curves over generations share the kept trial's time column.
    const auto xOf = [&](int i) {
        return plots[i]->get(keys::curves).list()->at(0).dictionary()->get(keys::xData).columnPtr();
    };
    // The same pointer is expected, not just equal values: the column is shared between both plots
    // and the kept trial, so it must not be changed through one of them.
    QVERIFY(xOf(0) == xOf(1));
    QVERIFY(xOf(0) == popgen::dataSet(*c.newTrials.back(), "Generations"));
    // Sharing the time column doesn't make two curves equal; the comparison must still tell them
    // apart.
    QVERIFY(!Curve::isEqualToCurve(*plots[0]->get(keys::curves).list()->at(0).dictionary(),
                                   *plots[1]->get(keys::curves).list()->at(0).dictionary()));
}

// The number of rows is one more than the last generation: 54 rows end at 53, and 53 is prime, so
// it has 53 ticks. Without rows the axis must end at 0 and not at -1.
void TestPopGen::plotAxisFollowsGenerations_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("xMax");
    QTest::addColumn<int>("xTicks");
    QTest::addRow("500 generations") << 501 << 500 << 4;
    QTest::addRow("stopped at 53") << 54 << 53 << 53;
    QTest::addRow("generation 0 only") << 1 << 0 << 4;
    QTest::addRow("no generations (negative count)") << 0 << 0 << 4;
}

void TestPopGen::plotAxisFollowsGenerations() {
    QFETCH(int, rows);
    QFETCH(int, xMax);
    QFETCH(int, xTicks);
    // The parentheses matter: they make a list of that many values of 0.5. With rows at 0 the
    // trial has headings but no generations, and still no alert is expected.
    const auto c = popgen::finishCalculation(engineOutput({std::vector<double>(rows, 0.5)}),
                                             PopGenParameters{}, Settings{});
    QVERIFY(!c.alert);
    // The third plot is left out because its axis is the allele frequency, which doesn't depend on
    // how long the run lasted.
    for (const auto& plot : {c.plots[popgen::kGeneticsResults], c.plots[popgen::kMeanFitnessResults]}) {
        QCOMPARE(plot->get(keys::xMax).integer() ? *plot->get(keys::xMax).integer() : -1, xMax);
        QCOMPARE(readInt(*plot, keys::xTicks), xTicks);
    }
}

void TestPopGen::resultsReport() {
    // The frequencies of the last section have one value more than the fitnesses, like the extra 0
    // that the engine's empty line leaves. That value gets no row. 0.0625 and 0.8125 lie exactly
    // halfway between two results and are rounded to the even digit, giving 0.062 and 0.812.
    const std::string report = popgen::resultsReport("Params", {0, 1, 2}, {0.5, 0.25, 0.0625},
                                                     {1, 0.9, 0.8125}, {0, 0.5, 0}, {0.8, 0.9});
    QCOMPARE(q(report), QStringLiteral("Params\n\nGenetics v. Time\n"
                                       "0.000 0.500\n1.000 0.250\n2.000 0.062\n"
                                       "\nFitness v. Time\n"
                                       "0.000 1.000\n1.000 0.900\n2.000 0.812\n"
                                       "\nFitness v. Genetics\n"
                                       "0.000 0.800\n0.500 0.900\n"));
    // Lists of unequal length are paired only where both have a value.
    QCOMPARE(q(popgen::resultsReport("", {0, 1, 2}, {0.5}, {}, {}, {})),
             QStringLiteral("\n\nGenetics v. Time\n0.000 0.500\n\nFitness v. Time\n\nFitness v. Genetics\n"));
}

// The number of trials asked for and the number run are separate columns, because without drift
// the Evaluator runs one trial whatever was typed.
void TestPopGen::trialsKeptByRecord_data() {
    QTest::addColumn<int>("drift");
    QTest::addColumn<int>("numberOfTrials");
    QTest::addColumn<int>("trialsRun");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("showWindow");
    QTest::addRow("multiple trials") << 1 << 3 << 3 << 3 << true;
    QTest::addRow("single trial") << 1 << 1 << 1 << 0 << false;
    // Whether a trial is kept depends on the typed number, not on drift: 20 were asked for, so the
    // one trial that ran is kept and the window is shown.
    QTest::addRow("drift off with 20 trials typed") << 0 << 20 << 1 << 1 << true;
}

void TestPopGen::trialsKeptByRecord() {
    QFETCH(int, drift);
    QFETCH(int, numberOfTrials);
    QFETCH(int, trialsRun);
    QFETCH(int, kept);
    QFETCH(bool, showWindow);
    PopGenParameters p = driftRecord(numberOfTrials, 0.5, 10);
    // Set after the helper, which always turns drift on. The multiple-trials flag isn't affected,
    // since it depends on the number of trials.
    p.drift = drift;
    const auto c = popgen::finishCalculation(
        engineOutput(std::vector<std::vector<double>>(trialsRun, {0.5, 0.6})), p, Settings{});
    QVERIFY(!c.alert);
    QCOMPARE(int(c.newTrials.size()), kept);
    QCOMPARE(c.showMultipleTrialsWindow, showWindow);
}

void TestPopGen::trialTableAcrossCalculations() {
    // What the document does: append each calculation's kept trials to its list.
    std::vector<DictionaryPtr> trials;
    Settings settings;
    // The settings are captured by reference, so a later change to the threshold would reach
    // calculations made after it.
    const auto calculate = [&](const PopGenParameters& p, const std::string& output) {
        const auto c = popgen::finishCalculation(output, p, settings);
        QVERIFY(!c.alert);
        trials.insert(trials.end(), c.newTrials.begin(), c.newTrials.end());
    };
    calculate(driftRecord(3, 0.5, 10), fixture("drift_three_trials.txt"));
    // These five trials cover the outcomes: below 0.0001, above 0.9999, and three that end in
    // between. One of them has a single value and so ends at generation 0.
    calculate(
        driftRecord(5, 0.2, 40),
        engineOutput({{0.2, 0.1, 0.00001}, {0.2, 0.6, 0.99999}, {0.2, 0.3}, {0.2}, {0.2, 0.1, 0.3, 0.2}}));
    calculate(driftRecord(1, 0.9, 99), engineOutput({{0.9, 0.99999}})); // single trial: not kept
    // Three and five trials are kept and the single one adds nothing, so the rows are numbered 0
    // to 7 across two calculations.
    QCOMPARE(trials.size(), std::size_t{8});

    const QStringList columns = q(popgen::multipleTrialsColumnTitles());
    QCOMPARE(columns, (QStringList{"Allele A Freq", "Population Size", "AA Fitness", "Aa Fitness",
                                   "aa Fitness", "Time to Fix/Loss", "Fixation/Loss"}));
    // The time column is the last generation of the run in every case, also for an undetermined
    // trial, as the last row shows with 3 for four values. Rows of the second calculation carry
    // their own frequency and population size.
    const QStringList expectedRows[] = {
        {"0.5000", "10", "1.0000", "1.0000", "1.0000", "3", "Loss"},
        {"0.5000", "10", "1.0000", "1.0000", "1.0000", "4", "Fixation"},
        {"0.5000", "10", "1.0000", "1.0000", "1.0000", "6", "Undetermined"},
        {"0.2000", "40", "1.0000", "1.0000", "1.0000", "2", "Loss"},
        {"0.2000", "40", "1.0000", "1.0000", "1.0000", "2", "Fixation"},
        {"0.2000", "40", "1.0000", "1.0000", "1.0000", "1", "Undetermined"},
        {"0.2000", "40", "1.0000", "1.0000", "1.0000", "0", "Undetermined"},
        {"0.2000", "40", "1.0000", "1.0000", "1.0000", "3", "Undetermined"},
    };
    std::vector<std::string> log;
    // The queries report missing data to this sink. An empty log after the loop proves that every
    // cell was found.
    const LogSink sink = [&](const std::string& line) { log.push_back(line); };
    for (int row = 0; row < 8; ++row) {
        QStringList cells;
        for (const QString& column : columns)
            cells << q(popgen::multipleTrialsCellText(trials, row, column.toStdString(), settings, sink));
        QCOMPARE(cells, expectedRows[row]);
    }
    QVERIFY(log.empty());
    // The stored numbers come back as stored; the time is an integer.
    QCOMPARE(popgen::multipleTrialsCell(trials, 3, "Allele A Freq", settings, sink).kind(),
             Value::Kind::Real);
    QCOMPARE(popgen::multipleTrialsCell(trials, 3, "Population Size", settings, sink).kind(),
             Value::Kind::Integer);
    QCOMPARE(popgen::multipleTrialsCell(trials, 3, "Time to Fix/Loss", settings, sink).kind(),
             Value::Kind::Integer);
    // An unknown title gives a text as its value, while a row past the end gives no value at all.
    // Callers can tell the two apart.
    QCOMPARE(q(*popgen::multipleTrialsCell(trials, 0, "Seed", settings, sink).string()),
             QStringLiteral("Unknown column"));
    QVERIFY(popgen::multipleTrialsCell(trials, 8, "Allele A Freq", settings, sink).isNone());

    // The outcome judges the last frequency with the current threshold.
    settings.popGeneticsFixationLossThreshold = 0.05;
    // Trial 0 ends at -0.0125, which is below any positive threshold, so raising the threshold
    // leaves its outcome unchanged.
    QCOMPARE(popgen::outcomeInTrialIndex(trials, 0, settings.popGeneticsFixationLossThreshold),
             std::string("Loss"));
    // The same trial was undetermined in the table. With 0.45 fixation begins above 0.55, so the
    // outcome is judged anew from the stored values and is not saved with the trial.
    QCOMPARE(popgen::outcomeInTrialIndex(trials, 2, 0.45), std::string("Fixation"));
}

void TestPopGen::trialQueriesWithoutData() {
    // A trial record with no data sets, one with an empty run, and an index past the end.
    auto bare = makeDictionary();
    bare->set(popGenKeys::params, PopGenParameters{}.parametersDictionary());
    bare->set(popGenKeys::dataSets, makeList());
    // One trial with headings and no generation rows: its columns exist but are empty, unlike
    // those of the bare record.
    const auto empty =
        popgen::trialsFromOutput(engineOutput({{}}), PopGenParameters{}.parametersDictionary());
    const std::vector<DictionaryPtr> trials{bare, empty.front()};

    std::vector<std::string> log;
    const LogSink sink = [&](const std::string& line) { log.push_back(line); };
    // Without the column the time falls back to 0, and the log gets a line with the index asked
    // for. An index past the end is handled in the same way, without a crash.
    QCOMPARE(popgen::timeToFixOrLossInTrialIndex(trials, 0, sink), 0);
    QCOMPARE(popgen::fixationInTrialIndex(trials, 0, 0.5, sink), false);
    QCOMPARE(popgen::lossInTrialIndex(trials, 0, 0.5, sink), false);
    QCOMPARE(popgen::timeToFixOrLossInTrialIndex(trials, 5, sink), 0);
    QCOMPARE(q(log),
             (QStringList{"No generations data found for trial 0", "No frequency1Data found for trial 0",
                          "No frequency1Data found for trial 0", "No generations data found for trial 5"}));

    // No generations at all: the time is the last generation, -1, and there is no outcome to judge.
    log.clear();
    // The column is there but empty, so its size less one gives -1. Nothing is logged, because no
    // data set is missing.
    QCOMPARE(popgen::timeToFixOrLossInTrialIndex(trials, 1, sink), -1);
    QCOMPARE(popgen::outcomeInTrialIndex(trials, 1, 0.5, sink), std::string("Undetermined"));
    QVERIFY(log.empty());

    const std::string text = popgen::multipleTrialsText(trials, Settings{}, sink);
    // The export writes both rows even though neither trial has usable values. The parameters come
    // from the record's defaults, and the two times, 0 and -1, keep the two cases apart.
    QVERIFY(text.ends_with("0.5000\t10\t1.0000\t1.0000\t1.0000\t0\tUndetermined\n"
                           "0.5000\t10\t1.0000\t1.0000\t1.0000\t-1\tUndetermined\n"));
}

void TestPopGen::textExport() {
    std::vector<DictionaryPtr> trials;
    // Six decimals here and five in the aa fitness below check the rounding to four places:
    // 0.123456 becomes 0.1235 and 0.55556 becomes 0.5556.
    PopGenParameters first = driftRecord(2, 0.123456, 12);
    first.genotypeAAFitness = 0.9;
    PopGenParameters second = driftRecord(2, 0.75, 1000);
    second.genotypeaaFitness = 0.55556;
    for (const auto& [p, output] : {std::pair{first, engineOutput({{0.1, 0.00001}, {0.5, 0.6}})},
                                    std::pair{second, engineOutput({{0.75, 0.99999}, {0.75}})}}) {
        const auto c = popgen::finishCalculation(output, p, Settings{});
        trials.insert(trials.end(), c.newTrials.begin(), c.newTrials.end());
    }
    // Columns are split by tabs and each row ends in a line break, the last one too. Each
    // calculation's rows show its own parameters.
    QCOMPARE(q(popgen::multipleTrialsText(trials, Settings{})),
             QStringLiteral(
                 "Allele A Freq\tPopulation Size\tAA Fitness\tAa Fitness\taa Fitness\tTime to Fix/Loss\t"
                 "Fixation/Loss\n"
                 "0.1235\t12\t0.9000\t1.0000\t1.0000\t1\tLoss\n"
                 "0.1235\t12\t0.9000\t1.0000\t1.0000\t1\tUndetermined\n"
                 "0.7500\t1000\t1.0000\t1.0000\t0.5556\t1\tFixation\n"
                 "0.7500\t1000\t1.0000\t1.0000\t0.5556\t0\tUndetermined\n"));
    // The names are made by adding fixed words to the document's name. The file name and the
    // window title differ in the last word.
    QCOMPARE(q(popgen::trialsFileName("Run 1")), QStringLiteral("Run 1 Trials"));
    QCOMPARE(q(popgen::multipleTrialsWindowTitle("Run 1")), QStringLiteral("Run 1 Data"));
    QCOMPARE(q(popgen::plotWindowTitle("Run 1")), QStringLiteral("Genetics Graphics: Run 1"));
    QCOMPARE(q(saveErrorInformativeText("Permission denied")),
             QStringLiteral("An error occurred while attempting to save the table: Permission denied"));
}

void TestPopGen::latexExportTakesEachTrialsParameters() {
    std::vector<DictionaryPtr> trials;
    // The second record asks for 2 trials but its output holds one. The trial is still kept, as
    // the number typed decides on keeping and the output decides how many there are.
    for (const auto& [p, output] :
         {std::pair{driftRecord(2, 0.25, 20), engineOutput({{0.25, 0.00001}, {0.25, 0.3, 0.5}})},
          std::pair{driftRecord(2, 0.8, 300), engineOutput({{0.8, 0.99999}})}}) {
        const auto c = popgen::finishCalculation(output, p, Settings{});
        trials.insert(trials.end(), c.newTrials.begin(), c.newTrials.end());
    }
    // The table must have three rows and take each frequency and population size from the trial's
    // own record, not from the latest calculation. The caption is the document's name followed by
    // "Trials".
    QCOMPARE(q(popgen::multipleTrialsLaTeX(trials, "Untitled", Settings{})),
             QStringLiteral(
                 "\\begin{table}[htbp]\n"
                 "\\centering\n"
                 "\\begin{tabular}{ccccccc}\n"
                 "Allele A Freq & Population Size & AA Fitness & Aa Fitness & aa Fitness & Time to Fix/Loss "
                 "& Fixation/Loss \\\\ \n"
                 "0.2500 & 20 & 1.0000 & 1.0000 & 1.0000 & 1 & Loss \\\\ \n"
                 "0.2500 & 20 & 1.0000 & 1.0000 & 1.0000 & 2 & Undetermined \\\\ \n"
                 "0.8000 & 300 & 1.0000 & 1.0000 & 1.0000 & 1 & Fixation \\\\ \n"
                 "\\end{tabular}\n"
                 "\\caption{Untitled Trials}\n"
                 "\\end{table}\n"));
}

void TestPopGen::latexCaptionEscaped_data() {
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("caption");
    QTest::addRow("underscore and hash") << "my_run #2"
                                         << "my\\_run \\#2 Trials";
    QTest::addRow("the other specials") << "a&b%c$d{e}f"
                                        << "a\\&b\\%c\\$d\\{e\\}f Trials";
    // The replacements contain braces and backslashes themselves, so the text has to be escaped in
    // one pass. Escaping the braces afterwards would turn \textbackslash{} into
    // \textbackslash\{\}.
    QTest::addRow("backslash, caret, tilde")
        << "x\\y^z~"
        << "x\\textbackslash{}y\\textasciicircum{}z\\textasciitilde{} Trials";
    // In LaTeX's default font encoding these three characters print as other signs in normal text,
    // so they are written as commands although they cause no error.
    QTest::addRow("glyphs the default encoding swaps") << "<a|b>"
                                                       << "\\textless{}a\\textbar{}b\\textgreater{} Trials";
    QTest::addRow("plain") << "Run 1 (copy)"
                           << "Run 1 (copy) Trials";
}

void TestPopGen::latexCaptionEscaped() {
    QFETCH(QString, displayName);
    QFETCH(QString, caption);
    // An empty list of trials is enough, since the caption doesn't depend on the rows. It also
    // shows that a table without trials is still closed properly.
    const QString text = q(popgen::multipleTrialsLaTeX({}, displayName.toStdString(), Settings{}));
    QVERIFY(text.endsWith("\\end{tabular}\n\\caption{" + caption + "}\n\\end{table}\n"));
}

// Starts the tests with a QCoreApplication, so they run without a display. The moc file has to be
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPopGen)
#include "tst_popgen.moc"
