// The life table experiment without windows: the table's binary format, the document's file image, the
// argument vector, the reports and generated plot code, the input table's rows, the age-structure
// arithmetic, scripted settings, and the template read together with the real engine's output.
#include "AgeStructure.h"
#include "LifeTableParameters.h"
#include "PlotCodeParser.h"
#include "RecordKeys.h"
#include "TableMatrix.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <bit>
#include <cstring>

using namespace orvane;

namespace {

// Serves both directions of the tests: QProcess takes its arguments as a QStringList, and QCOMPARE
// on two such lists reports the first index that differs.
QStringList toQt(const std::vector<std::string>& strings) {
    QStringList list;
    for (const auto& s : strings)
        list << QString::fromStdString(s);
    return list;
}

// Makes double cells throughout, the age index and the starting count included. A test that needs
// an integer cell has to assign it afterwards.
TableRow row(std::initializer_list<double> cells) {
    TableRow r;
    for (double c : cells)
        r.emplace_back(c);
    return r;
}

// Reads through toReal, so an integer cell 5 and a double cell 5.0 compare equal. Tests that care
// about a cell's type ask integer() or real() themselves.
std::vector<double> numbers(const TableRow& r) {
    std::vector<double> out;
    for (const Value& v : r)
        out.push_back(v.toReal());
    return out;
}

// Little-endian words, for building hostile data by hand.
std::string int32s(std::initializer_list<std::int32_t> values) {
    std::string out;
    for (std::int32_t v : values) {
        // The shift works on the unsigned form so that negative counts come out as two's
        // complement: -1 gives four bytes of 0xff, and 6 gives 06 00 00 00.
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i, u >>= 8)
            out.push_back(static_cast<char>(u & 0xff));
    }
    return out;
}

double doubleAt(const std::string& bytes, std::size_t at) {
    std::uint64_t u = 0;
    // Starts at the last byte, the most significant one, so the result does not depend on the byte
    // order of the machine. The test in the condition decrements after comparing, which lets the
    // unsigned index run 7 to 0 and stop. The caller must make sure that eight bytes exist from
    // the offset on.
    for (std::size_t i = 8; i-- > 0;)
        u = (u << 8) | static_cast<unsigned char>(bytes[at + i]);
    return std::bit_cast<double>(u);
}

// Cells are age index, N, l, px err, m, mx err. Several tests depend on these numbers: 0.456 shows
// rounding to 0.46 in the report, and the counts 100 + 50 + 25 give the 175 expected as the
// population at time 0.
LifeTableParameters threeRows() {
    LifeTableParameters p;
    p.randomSeed = 7;
    p.lifeTable = {row({0, 100, 1.0, 0.1, 0.0, 0.0}), row({1, 50, 0.456, 0.2, 1.5, 0.3}),
                   row({2, 25, 0.25, 0.0, 2.0, 0.5})};
    return p;
}

std::string readTemplate() {
    QFile f(QStringLiteral(ORVANE_SOURCE_DIR "/resources/plotcode/lifeTablePlotCode.txt"));
    // A file that cannot be opened gives an empty string, which the caller turns into a test
    // failure before parsing.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// Runs the engine of this build; returns its framed result as the document hands it over: from after
// "EXPERIMENT_STARTING\n" up to and including "EXPERIMENT_DONE".
std::string runEngine(const std::vector<std::string>& args) {
    QProcess engine;
    engine.start(QStringLiteral(ORVANE_BIN_DIR "/Evaluator"), toQt(args));
    // False covers an engine that could not be started as well as one still running after 30
    // seconds. Both give an empty result, which fails the caller's check for the end marker.
    if (!engine.waitForFinished(30000))
        return {};
    const std::string out = engine.readAllStandardOutput().toStdString();
    const std::string start = "EXPERIMENT_STARTING\n", done = "EXPERIMENT_DONE";
    const std::size_t from = out.find(start), to = out.find(done);
    if (from == std::string::npos || to == std::string::npos)
        return {};
    // The length runs from behind the start marker to the end of the done marker. With the
    // 20-character start marker at 0 and the 15-character done marker at 50, this is substr(20,
    // 45).
    return out.substr(from + start.size(), to + done.size() - from - start.size());
}

} // namespace

// QtTest runs the private slots as tests; a slot whose name ends in _data fills the rows for the
// slot of the same name, which then runs once per row. The class has no fields, so each test
// builds its own parameters and tables and none relies on another having run.
class TestLifeTable : public QObject {
    Q_OBJECT

private slots:
    // ---- The table's binary format ----

    void aTableInTheBinaryFormat() {
        TableMatrix table{row({0, 5, 1.0, 0.0, 2.0, 0.0}), row({1, 3, 0.5, 0.0, 1.0, 0.0})};
        table[0][1] = Value(std::int32_t{5}); // an integer cell is written as its value
        const std::optional<std::string> bytes = tableMatrix::toBytes(table);
        QVERIFY(bytes);
        // Two 32-bit counts make 8 bytes, and 2 rows of 6 doubles make 96 more.
        QCOMPARE(bytes->size(), std::size_t{104});
        QCOMPARE(bytes->substr(0, 8), int32s({2, 6}));
        QCOMPARE(doubleAt(*bytes, 8 + 8 * 1), 5.0);
        // Cells follow row by row without separators, so cell 8 is row 1, column 2: 6 cells of the
        // first row and 2 of the second come before it.
        QCOMPARE(doubleAt(*bytes, 8 + 8 * 8), 0.5);

        const std::optional<TableMatrix> back = tableMatrix::fromBytes(*bytes);
        QVERIFY(back);
        QCOMPARE(back->size(), std::size_t{2});
        for (std::size_t r = 0; r < 2; ++r) {
            // Compared as numbers, because the integer cell written above comes back as a double
            // and the two tables differ in cell types.
            QCOMPARE(numbers((*back)[r]), numbers(table[r]));
            for (const Value& cell : (*back)[r])
                QVERIFY(cell.real()); // every cell comes back as a double
        }
    }

    void textCellsAndEmptyTables() {
        // Plot-code cells are written as the numbers they read as.
        const TableMatrix text = tableMatrix::fromPlotCode({{"0", "0.50", "Total"}});
        const std::optional<std::string> bytes = tableMatrix::toBytes(text);
        QVERIFY(bytes);
        QCOMPARE(doubleAt(*bytes, 16), 0.5);
        // Text that is not a number, here "Total", is written as 0 and does not make the write
        // fail.
        QCOMPARE(doubleAt(*bytes, 24), 0.0);

        // Without a first row there is no width to take, so both counts are 0 and the header is
        // all there is.
        const std::optional<std::string> empty = tableMatrix::toBytes({});
        QVERIFY(empty);
        QCOMPARE(*empty, int32s({0, 0}));
        const std::optional<TableMatrix> none = tableMatrix::fromBytes(*empty);
        // Tells an empty table from a refusal: the optional must hold a value, and that value must
        // have no rows.
        QVERIFY(none && none->empty());
    }

    void hostileTableDataIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Built from a count because a string literal of zero bytes would end at the first one
        // when converted to std::string.
        const std::string oneCell(8, '\0');
        auto add = [](const char* name, const std::string& bytes, const char* reason) {
            // The name goes through "%s" since addRow takes a printf format. The byte array keeps
            // its full length, zero bytes included.
            QTest::addRow("%s", name) << QByteArray::fromStdString(bytes) << QString(reason);
        };
        add("no header", int32s({1}),
            "The table data holds 4 bytes, fewer than the 8 of its row and column counts.");
        // The 23 bytes are 8 of header and 15 of cells. Fifteen bytes hold one whole double, and
        // the 7 left over do not count as a second.
        add("cells cut short", int32s({2, 1}) + oneCell + std::string(7, '\0'),
            "The table data announces 2 rows of 1 cells, but its 23 bytes hold only 1 cells.");
        add("negative rows", int32s({-1, 6}) + oneCell,
            "The table data announces -1 rows of 6 cells: a count cannot be negative.");
        add("negative columns", int32s({1, -6}) + oneCell,
            "The table data announces 1 rows of -6 cells: a count cannot be negative.");
        // The product of the counts is about 4.6e18 cells, and eight times that no longer fits in
        // 64 bits. A check that multiplied out the byte size could wrap around and accept the
        // data; this row demands a refusal with the true numbers.
        add("more cells than any file holds", int32s({INT32_MAX, INT32_MAX}) + oneCell,
            "The table data announces 2147483647 rows of 2147483647 cells, but its 16 bytes hold only 1 "
            "cells.");
        // Rows of no cells need no bytes, so comparing the size with the data cannot catch this
        // count. It needs a rule of its own, or a header of 8 bytes would ask for two thousand
        // million empty rows.
        add("rows without cells", int32s({INT32_MAX, 0}),
            "The table data announces 2147483647 rows without cells.");
    }

    void hostileTableDataIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        std::string why;
        // The view is given its size explicitly; made from the pointer alone it would end at the
        // first zero byte.
        QVERIFY(!tableMatrix::fromBytes(std::string_view(bytes.constData(), bytes.size()), &why));
        QCOMPARE(QString::fromStdString(why), reason);
    }

    void aRowShorterThanTheFirstCannotBeWritten() {
        std::string why;
        // The first row sets the width. The second, longer row passes, so the error must name the
        // third, counted from 1.
        QVERIFY(!tableMatrix::toBytes({row({1, 2, 3}), row({1, 2, 3, 4}), row({1, 2})}, &why));
        QCOMPARE(QString::fromStdString(why),
                 QString("Row 3 of the table has 2 cells, fewer than the 3 of the first row."));
        // A longer row is written with the first row's cells.
        const std::optional<std::string> bytes = tableMatrix::toBytes({row({1}), row({2, 3})});
        QVERIFY(bytes);
        // Two rows of one cell: the 3 in the second row is dropped, because a longer row would
        // shift the cells after it.
        QCOMPARE(bytes->size(), std::size_t{8 + 16});
    }

    // ---- The document file ----

    void theFileImageReadsBack() {
        LifeTableParameters p = threeRows();
        // A negative number of periods must survive the round trip: reading and writing the file
        // keep the value as it is.
        p.timePeriods = -3;
        p.stochasticity = 1;
        const std::optional<std::string> bytes = p.toBytes();
        QVERIFY(bytes);
        // Time periods and stochasticity take 8 bytes, the table's own counts another 8, and 18
        // cells take 144. That accounts for all 160 bytes, so the random seed is not part of the
        // file.
        QCOMPARE(bytes->size(), std::size_t{8 + 8 + 3 * 6 * 8});
        QCOMPARE(bytes->substr(0, 16), int32s({-3, 1, 3, 6}));
        const std::optional<LifeTableParameters> back = LifeTableParameters::fromBytes(*bytes);
        QVERIFY(back);
        QCOMPARE(back->timePeriods, -3);
        QCOMPARE(back->stochasticity, 1);
        QCOMPARE(back->lifeTable.size(), std::size_t{3});
        QCOMPARE(numbers(back->lifeTable[1]), numbers(p.lifeTable[1]));
        // A table without rows still reads: the document then sends zero age groups.
        QVERIFY(LifeTableParameters::fromBytes(int32s({10, 0, 0, 0})));
    }

    void hostileFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        auto add = [](const char* name, const std::string& bytes, const char* reason) {
            QTest::addRow("%s", name) << QByteArray::fromStdString(bytes) << QString(reason);
        };
        add("empty", "", "The file holds 0 bytes, but a life table document needs at least 16.");
        // Periods and stochasticity are there, but the table's row and column counts are missing.
        add("counts only", int32s({10, 0}),
            "The file holds 8 bytes, but a life table document needs at least 16.");
        // The message comes from the table reader, which sees the data after the first 8 bytes: 48
        // of the 56. Behind its own header are 40 bytes, five cells where six are announced.
        add("table cut short", int32s({10, 0, 1, 6}) + std::string(40, '\0'),
            "The table data announces 1 rows of 6 cells, but its 48 bytes hold only 5 cells.");
        // As table data this is complete, 2 cells in 16 bytes. It is the document that insists on
        // six cells, since its columns are read by fixed index.
        add("rows of another width", int32s({10, 0, 1, 2}) + std::string(16, '\0'),
            "The life table's rows have 2 cells; a life table row has 6.");
    }

    void hostileFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        std::string why;
        QVERIFY(!LifeTableParameters::fromBytes(std::string_view(bytes.constData(), bytes.size()), &why));
        QCOMPARE(QString::fromStdString(why), reason);
    }

    // ---- The argument vector and the reports ----

    void argumentVectors_data() {
        QTest::addColumn<int>("stochasticity");
        QTest::addColumn<QList<QList<double>>>("rows");
        QTest::addColumn<QStringList>("expected");
        // After the leading "3" come the number of age groups, the time periods, the stochasticity
        // flag and the seed. The rows in this vector that have a single group can share it.
        const QStringList head{"3", "1", "10", "0", "4242"};
        QTest::addRow("a new document's row") << 0 << QList<QList<double>>{{0, 0, 1.0, 0.0, 0.0, 0.0}}
                                              << head + QStringList{"0", "1.00", "0.00", ""};
        // The count is truncated, not rounded: 12.9 becomes 12. The other cells are rounded to two
        // decimals, and 1.005 gives "1.00" because the nearest double lies slightly below it.
        // Without stochasticity the two error cells, 0.7 and 0.9, are not sent.
        QTest::addRow("two decimals, a count cut to an integer")
            << 0 << QList<QList<double>>{{0, 12.9, 0.456, 0.7, 1.005, 0.9}}
            << head + QStringList{"12", "0.46", "1.00", ""};
        // The matrix holds px err, m, mx err in cells 3, 4, 5; the engine reads N, l, px err, m, mx err.
        QTest::addRow("stochastic order")
            << 1 << QList<QList<double>>{{0, 5, 0.5, 0.1, 2.0, 0.3}}
            << QStringList{"3", "1", "10", "1", "4242", "5", "0.50", "0.10", "2.00", "0.30", ""};
        // A table without rows still yields a complete vector: the group count is 0 and the
        // closing empty argument stays.
        QTest::addRow("no rows") << 0 << QList<QList<double>>{}
                                 << QStringList{"3", "0", "10", "0", "4242", ""};
    }

    void argumentVectors() {
        QFETCH(int, stochasticity);
        QFETCH(QList<QList<double>>, rows);
        QFETCH(QStringList, expected);
        LifeTableParameters p;
        p.randomSeed = 4242;
        p.stochasticity = stochasticity;
        for (const QList<double>& r : rows) {
            TableRow cells;
            for (double c : r)
                cells.emplace_back(c);
            p.lifeTable.push_back(cells);
        }
        // Building the arguments changes the object: the vector carries 4242 and the member moves
        // on to 4243. Calling it twice for one calculation would therefore give two different
        // vectors.
        QCOMPARE(toQt(p.argumentsForEvaluator()), expected);
        QCOMPARE(p.randomSeed, 4243); // each calculation consumes a seed
    }

    void aNewDocument() {
        // The time is 2^32 + 5 seconds, so keeping the low 32 bits leaves 5.
        LifeTableParameters p = LifeTableParameters::newDocument(std::time_t{0x100000005LL});
        QCOMPARE(p.timePeriods, 10);
        QCOMPARE(p.stochasticity, 0);
        QCOMPARE(p.randomSeed, 5); // the clock's seconds truncated to 32 bits
        QCOMPARE(toQt(p.argumentsForEvaluator()),
                 (QStringList{"3", "1", "10", "0", "5", "0", "1.00", "0.00", ""}));
        // Asked of the cell itself, since the argument vector prints "0" for an integer and for a
        // double alike.
        QVERIFY(p.lifeTable[0][kStartingCountColumn].integer()); // the count is an integer
    }

    void theParametersReport() {
        LifeTableParameters p = threeRows();
        p.timePeriods = 20;
        // With stochasticity off a group contributes N, l and m, so the second row reads 50 0.46
        // 1.50 and its errors 0.2 and 0.3 are left out. Groups follow one another on a single
        // line.
        QCOMPARE(QString::fromStdString(p.parametersReport()),
                 QString("LIFE TABLE PARAMETERS REPORT\n----------------------------\nTime periods: 20\n"
                         "Stochasticity: Off\nLife table:\n100 1.00 0.00 50 0.46 1.50 25 0.25 2.00 \n"));
        p.stochasticity = 1;
        // With stochasticity on a group contributes five numbers, in the order N, l, px err, m, mx
        // err.
        QVERIFY(
            QString::fromStdString(p.parametersReport())
                .contains("Stochasticity: On\nLife table:\n100 1.00 0.10 0.00 0.00 50 0.46 0.20 1.50 0.30 "));
    }

    void theGeneratedPlotCode() {
        // Identifiers are written as 32-bit integers: 2^32 + 7 as 7, 2^31 as -2147483648.
        const std::string code = LifeTableParameters::generatedPlotCode("REPORT\n", "OUT\nEXPERIMENT_DONE",
                                                                        0x100000007ULL, 0x80000000ULL);
        // A line break is added before END VERBATIM whether or not the text ends in one. That is
        // why "REPORT\n" is followed by an empty line and the results are not.
        QCOMPARE(QString::fromStdString(code),
                 QString("Params: VERBATIM\nREPORT\n\nEND VERBATIM\n\n"
                         "Results: VERBATIM\nLIFE TABLE RESULTS REPORT\n-------------------------\n"
                         "OUT\nEXPERIMENT_DONE\nEND VERBATIM\n\n"
                         "Curve ID 1: INT 7\nCurve ID 2: INT -2147483648\n\n"));
        // Two identifiers drawn in order from the generator.
        Dictionary root;
        parsePlotCode(threeRows().generatedPlotCode("OUT"), root);
        // The generator starts from the clock, so the identifiers differ from run to run and the
        // test can fix just the distance between them.
        QCOMPARE(root.get("Curve ID 2").toInt(), root.get("Curve ID 1").toInt() + 1);
        QVERIFY(root.get("Params").string()->starts_with("LIFE TABLE PARAMETERS REPORT"));
    }

    // ---- The input table's rows ----

    void rowsRemovedAndAdded() {
        TableMatrix table;
        // The new row is returned, not appended; the caller pushes it. Its age index comes from
        // the table as it is at the call, so a row must be added before the next one is asked for.
        const TableRow first = LifeTableParameters::newRowForTable(table);
        QCOMPARE(numbers(first), (std::vector<double>{0, 0, 1.0, 0, 0, 0}));
        QVERIFY(first[kStartingCountColumn].integer());
        for (int i = 0; i < 3; ++i)
            table.push_back(LifeTableParameters::newRowForTable(table));
        QCOMPARE(table[2][kAgeIndexColumn].toInt(), 2);
        // Distinct survivorships mark the rows, so that the 0.25 found at index 1 later proves
        // that the middle row went and not the last.
        table[1][kSurvivorshipColumn] = Value(0.5);
        table[2][kSurvivorshipColumn] = Value(0.25);

        tableMatrix::removeRows(table, {1, 1, 7, -1}); // the middle one; the rest name no row
        // Has to follow removeRows, which leaves the cells of the remaining rows alone: their age
        // indexes are still 0 and 2 here, and this call renumbers them to 0 and 1.
        LifeTableParameters::didRemoveRowsFromTable(table);
        QCOMPARE(table.size(), std::size_t{2});
        QCOMPARE(table[0][kAgeIndexColumn].toInt(), 0);
        QCOMPARE(table[1][kAgeIndexColumn].toInt(), 1);
        QCOMPARE(table[1][kSurvivorshipColumn].toReal(), 0.25);
        table.push_back(LifeTableParameters::newRowForTable(table));
        QCOMPARE(table[2][kAgeIndexColumn].toInt(), 2);

        TableMatrix four{row({0}), row({1}), row({2}), row({3})};
        tableMatrix::removeRows(four, {2, 0}); // all at once: each index names the row it named before
        // Rows 1 and 3 remain. Taking out 0 first and then index 2 of what is left would have
        // removed row 3 instead.
        QCOMPARE(numbers(four[0]), std::vector<double>{1});
        QCOMPARE(numbers(four[1]), std::vector<double>{3});
    }

    // ---- The age structure ----

    void interpolationAndGrowthFactor() {
        // Two groups and the total; group 0 has 4 at period 2 and 8 at period 3.
        const AgeStructure s(Matrix{{"1", "1", "2"}, {"2", "0", "2"}, {"4", "2", "6"}, {"8", "4", "12"}});
        // The last column is the total, so three columns mean two groups. The four rows are
        // periods 0 to 3.
        QCOMPARE(s.ageGroups(), 2);
        QCOMPARE(s.lastPeriod(), 3);
        // Halfway between 4 and 8. The total is interpolated the same way, from 6 to 12, which
        // gives the 9 below.
        QCOMPARE(s.populationInAgeGroup(0, 2.5), 6.0);
        QCOMPARE(s.populationInAgeGroup(0, 2.0), 4.0);
        QCOMPARE(s.totalPopulationAtTime(2.5), 9.0);
        QCOMPARE(*s.tableValue(AgeStructure::kAgeGroup, 1, 2.5).string(), std::string("1"));
        QCOMPARE(*s.tableValue(AgeStructure::kPopulation, 0, 2.5).real(), 6.0);
        // The share uses the interpolated values, 6 of 9, and is text with one decimal; the
        // proportion of the same cell stays an unrounded number.
        QCOMPARE(*s.tableValue(AgeStructure::kPercentage, 0, 2.5).string(), std::string("66.7%"));
        QCOMPARE(*s.tableValue(AgeStructure::kProportion, 0, 2.5).real(), 6.0 / 9.0);
        // Whole periods 2 and 1: 4 / 2; not the interpolated 6.
        QCOMPARE(*s.tableValue(AgeStructure::kGrowthFactor, 0, 2.5).string(), std::string("2.00"));
        QCOMPARE(*s.tableValue(AgeStructure::kGrowthFactor, 0, 0.5).string(), std::string("-")); // k = 0
        // Group 1 goes from 1 to 0 in period 1, and 0 / 1 is a proper factor. In period 2 it goes
        // from 0 to 2, where the division has no result and a dash stands in.
        QCOMPARE(*s.tableValue(AgeStructure::kGrowthFactor, 1, 1.0).string(), std::string("0.00"));
        QCOMPARE(*s.tableValue(AgeStructure::kGrowthFactor, 1, 2.0).string(), std::string("-")); // from 0
        // A column index that names no column gives a value of none, not an error.
        QVERIFY(s.tableValue(5, 0, 1.0).isNone());
        // Beyond the last period: the last period.
        QCOMPARE(s.clampedTime(7.5), 3.0);
        QCOMPARE(s.populationInAgeGroup(0, 7.5), 8.0);
    }

    void aZeroTotal() {
        // Period 0 has a total of zero, so a share would divide by zero. Percentage and proportion
        // return text there, each with its own wording.
        const AgeStructure s(std::vector<std::vector<double>>{{0, 0, 0}, {3, 1, 4}});
        QCOMPARE(*s.tableValue(AgeStructure::kPercentage, 0, 0).string(), std::string("Undefined"));
        QCOMPARE(*s.tableValue(AgeStructure::kProportion, 0, 0).string(),
                 std::string("Undefined (total population is zero)"));
        // A cell the matrix does not have reads as 0: no read past a short row.
        const AgeStructure ragged(std::vector<std::vector<double>>{{1, 2, 3}, {1}});
        QCOMPARE(ragged.populationInAgeGroup(2, 1.0), 0.0);
        QCOMPARE(AgeStructure().ageGroups(), 0);
        // A structure without any rows answers 0 as well, so callers need not test for an empty
        // one before asking.
        QCOMPARE(AgeStructure().populationInAgeGroup(0, 1.0), 0.0);
    }

    void theElapsedLabel_data() {
        QTest::addColumn<double>("time");
        QTest::addColumn<QString>("label");
        QTest::addRow("zero") << 0.0 << "0 time periods elapsed";
        QTest::addRow("one") << 1.0 << "1 time period elapsed";
        // The time is cut to whole periods before singular or plural is chosen: 1.9 counts as 1
        // and takes "period".
        QTest::addRow("still one") << 1.9 << "1 time period elapsed";
        QTest::addRow("two") << 2.0 << "2 time periods elapsed";
    }

    void theElapsedLabel() {
        QFETCH(double, time);
        QFETCH(QString, label);
        QCOMPARE(QString::fromStdString(AgeStructure::elapsedLabel(time)), label);
    }

    void playbackPacing() {
        const AgeStructure s(std::vector<std::vector<double>>(11, {1.0, 1.0}));
        // Eleven rows are periods 0 to 10, and the step divides that span into 600 parts, whatever
        // its length.
        QCOMPARE(s.playbackStep(), 10.0 / 600);
        QCOMPARE(s.playbackStartTime(10.0), 0.0); // at the last period it starts again
        QCOMPARE(s.playbackStartTime(4.5), 4.5);
        double time = 0;
        int steps = 0;
        // The bound of 1000 steps turns a playback that would not end into a failed check instead
        // of a hanging test.
        while (s.playbackContinues(time) && steps < 1000) {
            time += s.playbackStep();
            ++steps;
        }
        // Adding 10.0 / 600 over and over gathers rounding errors, so the sum can reach the end a
        // step sooner or later. Both counts are accepted.
        QVERIFY2(steps >= 599 && steps <= 600, qPrintable(QString::number(steps)));
        // The accumulated time need not be exactly 10, but the end time must be, so that the
        // display rests on the last period.
        QCOMPARE(s.playbackEndTime(time), 10.0);
        QCOMPARE(s.playbackEndTime(4.5), 4.5); // a playback paused earlier keeps its moment
        // One period only: nothing to play, so no step is taken (and none forever).
        const AgeStructure one(std::vector<std::vector<double>>{{2.0, 2.0}});
        QVERIFY(!one.playbackContinues(0.0));
        QCOMPARE(one.playbackEndTime(0.0), 0.0);
    }

    // ---- A scripted run ----

    void scriptedSettings() {
        LifeTableParameters p = LifeTableParameters::newDocument(0);
        QVERIFY(p.setField("timePeriods", "25"));
        QVERIFY(p.setField("stochasticity", "1"));
        QVERIFY(p.setField("randomSeed", "-9"));
        // Spaces around cells and separators are allowed, and rows of three and five cells may be
        // mixed in one value.
        QVERIFY(p.setField("lifeTable", "100,1,0; 50, 0.5, 0.1, 2, 0.25 ;10,0.1,3"));
        QCOMPARE(p.timePeriods, 25);
        QCOMPARE(p.stochasticity, 1);
        QCOMPARE(p.randomSeed, -9);
        QCOMPARE(p.lifeTable.size(), std::size_t{3});
        // The script does not give the age index: it is the row's position. With three cells, N, l
        // and m, both errors become 0, so "10,0.1,3" ends up as 2, 10, 0.1, 0, 3, 0.
        QCOMPARE(numbers(p.lifeTable[0]), (std::vector<double>{0, 100, 1, 0, 0, 0}));
        QCOMPARE(numbers(p.lifeTable[1]), (std::vector<double>{1, 50, 0.5, 0.1, 2, 0.25}));
        QCOMPARE(numbers(p.lifeTable[2]), (std::vector<double>{2, 10, 0.1, 0, 3, 0}));
        QCOMPARE(LifeTableParameters::fieldNames(),
                 (std::vector<std::string>{"timePeriods", "stochasticity", "randomSeed", "lifeTable"}));
    }

    void scriptedSettingErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::addRow("four cells")
            << "lifeTable"
            << "1,1,0;1,0.5,2,3"
            << "lifeTable row 2 (\"1,0.5,2,3\") has 4 cells; a row needs 3 (N,l,m) or 5 "
               "(N,l,px-err,m,mx-err).";
        // The separator at the end opens a second row with nothing in it. It is reported as a row
        // of 0 cells and not silently dropped.
        QTest::addRow("an empty row") << "lifeTable"
                                      << "1,1,0;"
                                      << "lifeTable row 2 (\"\") has 0 cells; a row needs 3 (N,l,m) or 5 "
                                         "(N,l,px-err,m,mx-err).";
        QTest::addRow("not a number") << "lifeTable"
                                      << "1,1,0;2,x,1"
                                      << "lifeTable row 2: l needs a number, not \"x\".";
        // Common number parsers accept "nan" as a double. It is refused here like any other text,
        // and the message names the column by its place in the five-cell form.
        QTest::addRow("not a number, five cells") << "lifeTable"
                                                  << "1,1,0,1,nan"
                                                  << "lifeTable row 1: mx-err needs a number, not \"nan\".";
        QTest::addRow("no rows")
            << "lifeTable"
            << ""
            << "lifeTable needs rows N,l,m or N,l,px-err,m,mx-err separated by \";\", not \"\".";
        QTest::addRow("stochasticity") << "stochasticity"
                                       << "2"
                                       << "stochasticity needs 0 or 1, not \"2\".";
        QTest::addRow("time periods") << "timePeriods"
                                      << "1.5"
                                      << "timePeriods needs a whole number, not \"1.5\".";
        QTest::addRow("unknown") << "ageGroups"
                                 << "3"
                                 << "ageGroups is not a life table parameter.";
    }

    void scriptedSettingErrors() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, error);
        LifeTableParameters p = threeRows();
        const LifeTableParameters before = p;
        std::string why;
        // The bad table values that start with a good row matter here: a setter that stored rows
        // while reading would leave one row in place of the three, and the size check below would
        // notice.
        QVERIFY(!p.setField(name.toStdString(), value.toStdString(), &why));
        QCOMPARE(QString::fromStdString(why), error);
        QCOMPARE(p.lifeTable.size(), before.lifeTable.size()); // left alone
        QCOMPARE(p.stochasticity, before.stochasticity);
        QCOMPARE(p.timePeriods, before.timePeriods);
    }

    // ---- The template, read after the engine's output and the generated code ----

    void theTemplateWithTheEngine_data() {
        QTest::addColumn<int>("stochasticity");
        QTest::addRow("a new document") << 0;
        QTest::addRow("stochastic, three groups") << 1;
    }

    void theTemplateWithTheEngine() {
        QFETCH(int, stochasticity);
        LifeTableParameters p = stochasticity ? threeRows() : LifeTableParameters::newDocument();
        p.stochasticity = stochasticity;
        const std::string output = runEngine(p.argumentsForEvaluator());
        // Also catches an engine that did not start, took too long or printed no markers, since
        // runEngine returns an empty string for those.
        QVERIFY(output.ends_with("EXPERIMENT_DONE"));
        Dictionary root;
        // All three texts go into one dictionary, and the order counts: the engine's output first,
        // then the reports and curve identifiers, and last the template, whose plots use those
        // values.
        parsePlotCode(output, root);
        parsePlotCode(p.generatedPlotCode(output), root);
        const std::string plotCode = readTemplate();
        QVERIFY(!plotCode.empty());
        parsePlotCode(plotCode, root);

        const List* plots = root.get("plots").list();
        QVERIFY(plots);
        QStringList titles;
        for (const Value& v : *plots) {
            const Dictionary& plot = *v.dictionary();
            titles << QString::fromStdString(*readString(plot, keys::shortTitle));
            for (const char* key : {keys::longTitle, keys::xAxisLabel, keys::yAxisLabel})
                QVERIFY(readString(plot, key));
            // Twelve characters are just enough to tell the two reports apart: both begin with
            // LIFE TABLE, and the twelfth is P or R.
            QCOMPARE(readString(plot, keys::parametersReport)->substr(0, 12), std::string("LIFE TABLE P"));
            QCOMPARE(readString(plot, keys::resultsReport)->substr(0, 12), std::string("LIFE TABLE R"));
        }
        // The order is checked as well as the names, because the checks that follow pick the plots
        // by position.
        QCOMPARE(titles,
                 (QStringList{"Survivorship", "Total Population v. Time", "Life Table", "Age Structure"}));

        const std::size_t groups = p.lifeTable.size();
        const Dictionary& survivorship = *(*plots)[0].dictionary();
        QCOMPARE(readInt(survivorship, keys::yAxisLogarithmic), 1);
        const Dictionary& curve = *survivorship.get(keys::curves).list()->front().dictionary();
        QCOMPARE(curve.get(keys::yData).column()->size(), groups);
        // The curve shows survivorship per 1000: the first group's 1.0 is plotted as 1000.
        QCOMPARE(curve.get(keys::yData).column()->front(),
                 1000.0 * p.lifeTable[0][kSurvivorshipColumn].toReal());
        QCOMPARE(curve.get(keys::curveId).toInt(), root.get("Curve ID 1").toInt());
        const Dictionary& total = *(*plots)[1].dictionary();
        const Dictionary& totalCurve = *total.get(keys::curves).list()->front().dictionary();
        // Both cases keep the default of 10 time periods, and the starting period 0 makes the
        // eleventh point.
        QCOMPARE(totalCurve.get(keys::xData).column()->size(), std::size_t{11});
        QCOMPARE(totalCurve.get(keys::curveId).toInt(), root.get("Curve ID 2").toInt());
        QVERIFY(readString(total, keys::comment)->starts_with("T="));

        const Dictionary& table = *(*plots)[2].dictionary();
        QCOMPARE(*readString(table, keys::customView), std::string("Simple Table View"));
        QCOMPARE(table.get(keys::dataMatrix).matrix()->size(), groups + 1); // and the Total row
        QCOMPARE(table.get(keys::dataMatrix).matrix()->back().front(), std::string("Total"));
        const Dictionary& ages = *(*plots)[3].dictionary();
        QCOMPARE(*readString(ages, keys::customView), std::string("Age Structure View"));
        const AgeStructure structure(*ages.get(keys::dataMatrix).matrix());
        QCOMPARE(structure.lastPeriod(), 10);
        QCOMPARE(structure.ageGroups(), int(groups));
        // The size tells the two cases apart: a new document has one row with a count of 0, the
        // stochastic one starts with 100 + 50 + 25.
        QCOMPARE(structure.totalPopulationAtTime(0), p.lifeTable.size() == 1 ? 0.0 : 175.0);
    }
};

// No application object is created. Running the engine still works, because waitForFinished does
// not need an event loop.
QTEST_APPLESS_MAIN(TestLifeTable)
#include "tst_lifetable.moc"
