// The layout tables against the documented file images: a distinct value at every documented offset
// reads into the field of that name (so two swapped offsets fail), and the table check refuses gaps,
// overlaps and fields past the image.

#include "PopGenParameters.h"
#include "PopGrowthParameters.h"

#include <QtTest>

#include <bit>
#include <cstring>
#include <string>

using namespace orvane;

namespace {

// One number field as the file format gives it: its name in the layout table, its byte offset in
// the image, and whether it is an 8-byte double or a 4-byte integer. Padding has no entry here.
struct Documented {
    const char* name;
    std::size_t offset;
    bool isDouble;
};

// The images as the file formats document them (offsets from the format, not from the tables).
const Documented kPopGen[] = {
    {"generations", 0, false},
    {"populationSize", 4, false},
    {"alleleAFrequency", 8, true},
    {"genotypeAAFitness", 16, true},
    {"genotypeAaFitness", 24, true},
    {"genotypeaaFitness", 32, true},
    {"numberOfTrials", 40, false},
    {"multipleTrials", 44, false},
    {"simulateGeneticSelection", 48, false},
    {"drift", 52, false},
    {"epsilon", 56, true},
    {"randomSeed", 64, false},
};
// Holes between offsets are padding: rateOfIncreaseErrorDistributionType ends at 36 but
// growthTimeLag starts at 40, and integratorType ends at 92 but pointStep starts at 96.
const Documented kPopGrowth[] = {
    {"timeIntervals", 0, true},
    {"initialPopulation", 8, true},
    {"rateOfIncrease", 16, true},
    {"rateOfIncreaseErrorSize", 24, true},
    {"rateOfIncreaseErrorDistributionType", 32, false},
    {"growthTimeLag", 40, true},
    {"carryingCapacity", 48, true},
    {"carryingCapacityErrorSize", 56, true},
    {"carryingCapacityErrorDistributionType", 64, false},
    {"numberOfTrials", 68, false},
    {"differenceEquation", 72, false},
    {"timeToK", 76, false},
    {"multipleTrials", 80, false},
    {"modelType", 84, false},
    {"integratorType", 88, false},
    {"pointStep", 96, true},
    {"epsilon", 104, true},
    {"randomSeed", 112, false},
};

// Writes the low size bytes of bits, least significant first, whatever the host's byte order: 1000
// (0x3e8) in four bytes becomes e8 03 00 00. The image must already reach at + size, since nothing
// here grows it.
void put(std::string& image, std::size_t at, std::uint64_t bits, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        image[at + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

// Field i gets 1000 + i (as an int32) or 0.5 + i (as a double); padding keeps 0xa5 bytes.
template <class Record, std::size_t N> void checkDistinctValues(std::span<const Documented> documented) {
    const auto& layout = Record::layout;
    std::string image(Record::kByteSize, char(0xa5));
    // The index makes each value unique within the record: in kPopGen, populationSize is entry 1
    // and gets 1001 at offset 4, alleleAFrequency is entry 2 and gets 2.5 at offset 8. Halves are
    // exact in binary, so the doubles can be compared without rounding trouble.
    for (std::size_t i = 0; i < documented.size(); ++i) {
        const Documented& d = documented[i];
        if (d.isDouble)
            put(image, d.offset, std::bit_cast<std::uint64_t>(0.5 + double(i)), 8);
        else
            put(image, d.offset, std::uint32_t(1000 + i), 4);
    }
    const auto record = Record::fromBytes(image);
    // On failure QVERIFY returns from this helper, so the record is not dereferenced below.
    QVERIFY(record);
    for (std::size_t i = 0; i < documented.size(); ++i) {
        const auto* field = layout.find(documented[i].name);
        // A documented name absent from the table stops here and is printed as the failure
        // message, before field is dereferenced.
        QVERIFY2(field, documented[i].name);
        if (documented[i].isDouble)
            QCOMPARE((*record).*(field->real), 0.5 + double(i));
        else
            QCOMPARE((*record).*(field->integer), std::int32_t(1000 + i));
    }
    // Written back byte for byte, padding included.
    const auto bytes = record->toBytes();
    // The length is passed explicitly because the image contains zero bytes, which would otherwise
    // end the string early; it also makes a wrong size fail.
    QCOMPARE(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), image);
    // Every number field of the table is documented.
    std::size_t numbers = 0;
    // The loop above finds documented names missing from the table; this count finds the reverse,
    // a number field added to the table without a documented offset.
    for (const auto& f : layout.fields)
        numbers += f.isNumber() ? 1 : 0;
    QCOMPARE(numbers, documented.size());
}

// A small record for building layouts by hand; the image offsets come from the tables below, not
// from this struct.
struct Tiny {
    double a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    Padding4 pad{};
};
using F = FieldSpec<Tiny>;
// b ends at 12 and c starts at 16, so bytes 12 to 15 belong to no field.
constexpr RecordLayout<Tiny, 3> kGap{"tiny",
                                     16,
                                     {{F::number("a", 0, &Tiny::a, 0), F::wholeNumber("b", 8, &Tiny::b, 0),
                                       F::wholeNumber("c", 16, &Tiny::c, 0)}}};
// a fills bytes 0 to 7, so b at 4 lies inside it.
constexpr RecordLayout<Tiny, 3> kOverlap{
    "tiny",
    16,
    {{F::number("a", 0, &Tiny::a, 0), F::wholeNumber("b", 4, &Tiny::b, 0),
      F::wholeNumber("c", 12, &Tiny::c, 0)}}};
// The fields follow each other without a hole, but c runs from 12 to 16 in a 12-byte image.
constexpr RecordLayout<Tiny, 3> kPastEnd{
    "tiny",
    12,
    {{F::number("a", 0, &Tiny::a, 0), F::wholeNumber("b", 8, &Tiny::b, 0),
      F::wholeNumber("c", 12, &Tiny::c, 0)}}};
// The fields cover 0 to 20 exactly, with the last four bytes declared as padding.
constexpr RecordLayout<Tiny, 4> kGood{"tiny",
                                      20,
                                      {{F::number("a", 0, &Tiny::a, 0), F::wholeNumber("b", 8, &Tiny::b, 0),
                                        F::wholeNumber("c", 12, &Tiny::c, 0), F::pad(16, &Tiny::pad)}}};
// Checked while compiling, so a broken rule stops the build rather than a test run. kGood is
// needed too: without it, an isValid that refused everything would pass.
static_assert(!kGap.isValid() && !kOverlap.isValid() && !kPastEnd.isValid() && kGood.isValid());

} // namespace

class TestRecordLayouts : public QObject {
    Q_OBJECT

private slots:
    void documentedOffsets() {
        checkDistinctValues<PopGenParameters, 13>(kPopGen);
        checkDistinctValues<PopGrowthParameters, 21>(kPopGrowth);
    }

    // One rule for every record's scripted sets: a number field a finite number, an integer a whole
    // number, a flag 0 or 1, a code its range; what a run may not set is no parameter.
    void oneRuleForScriptedSets_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::addRow("code in range") << "modelType"
                                       << "1"
                                       << "";
        // The message states the allowed range, so changing the number of model types changes this
        // text too.
        QTest::addRow("code out of range") << "modelType"
                                           << "7"
                                           << "modelType needs a whole number from 0 to 1, not \"7\".";
        QTest::addRow("distribution code")
            << "rateOfIncreaseErrorDistributionType"
            << "3"
            << "rateOfIncreaseErrorDistributionType needs a whole number from 0 to 2, "
               "not \"3\".";
        QTest::addRow("flag") << "timeToK"
                              << "2"
                              << "timeToK needs 0 or 1, not \"2\".";
        QTest::addRow("integer") << "numberOfTrials"
                                 << "2.5"
                                 << "numberOfTrials needs a whole number, not \"2.5\".";
        // Text that reads as infinity is refused like any other non-number.
        QTest::addRow("number") << "carryingCapacity"
                                << "inf"
                                << "carryingCapacity needs a number, not \"inf\".";
        // The field has a place in the file image, yet a script may not set it, and the message is
        // the one an unknown name gets.
        QTest::addRow("derived field") << "multipleTrials"
                                       << "1"
                                       << "multipleTrials is not a population growth parameter.";
        QTest::addRow("unused field") << "epsilon"
                                      << "0.1"
                                      << "epsilon is not a population growth parameter.";
        QTest::addRow("window choice") << "stochastic"
                                       << "1"
                                       << "stochastic is not a population growth parameter.";
    }

    // Runs once per row above; the QFETCH names and types must match the columns.
    void oneRuleForScriptedSets() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, error);
        PopGrowthParameters p;
        const PopGrowthParameters before = p;
        std::string why;
        QCOMPARE(p.setField(name.toStdString(), text.toStdString(), &why), error.isEmpty());
        // Also checked for the accepted row, where why must stay empty.
        QCOMPARE(QString::fromStdString(why), error);
        // A refused set must leave the whole record as it was, not just the named field.
        if (!error.isEmpty())
            QVERIFY(p == before);
    }
};

QTEST_APPLESS_MAIN(TestRecordLayouts)
#include "tst_recordlayouts.moc"
