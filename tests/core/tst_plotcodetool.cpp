// The plotcode tool as a process (files in, exact JSON out, exit statuses) and its JSON writer.

#include "PlotCodeJson.h"
#include "PlotCodeParser.h"

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <random>

using namespace orvane;

namespace {

const QString kTool = QStringLiteral(ORVANE_BIN_DIR "/plotcode");
// The closing slash lets the tests append bare file names, and lets unreadableFiles pass the value
// itself as a directory.
const QString kData = QStringLiteral(ORVANE_TEST_DATA_DIR "/plotcode/");

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to its end, with input as its whole standard input. A status of -1 marks a run
// that did not exit normally, which cannot be mistaken for the 0 and 2 the tests expect.
Run runTool(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(kTool, arguments);
    process.write(input);
    // A tool reading standard input stops only at its end, so without this a run with "-" would
    // wait until the time limit.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Parses and writes in this process, without files or the tool, so that the value tests see just
// the parser and the writer.
QByteArray json(const std::string& plotCode) {
    auto root = makeDictionary();
    parsePlotCode(plotCode, *root);
    return QByteArray::fromStdString(plotCodeJson(Value(root)));
}

} // namespace

class TestPlotCodeTool : public QObject {
    Q_OBJECT

private slots:
    void threeTextsToExactJson();
    void unreadableFiles_data();
    void unreadableFiles();
    void helpAndStandardInput();
    void valueForms_data();
    void valueForms();
    void realsReadBack();
    void sharedStructuresWrittenOnce();
};

void TestPlotCodeTool::threeTextsToExactJson() {
    QFile expected(kData + "expected.json");
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const Run run = runTool({kData + "engine.txt", kData + "generated.txt", kData + "template.txt"});
    // Standard error is compared before the status, so that a failing run shows its own message
    // first.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, expected.readAll());
}

void TestPlotCodeTool::unreadableFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addRow("missing") << QStringLiteral("no such file.txt");
    QTest::addRow("directory") << kData;
}

void TestPlotCodeTool::unreadableFiles() {
    QFETCH(QString, file);
    // The readable first file must not reach the output: one unreadable file leaves standard
    // output empty and gives status 2.
    const Run run = runTool({kData + "engine.txt", file});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(file.toUtf8()), run.err.constData());
}

void TestPlotCodeTool::helpAndStandardInput() {
    const Run help = runTool({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("Usage: plotcode"));

    const Run none = runTool({});
    QCOMPARE(none.status, 2);
    QVERIFY(none.err.contains("Usage"));

    const Run unknown = runTool({"--frobnicate"});
    QCOMPARE(unknown.status, 2);

    // "-" reads standard input, in its place among the files.
    const Run piped = runTool({kData + "engine.txt", "-"}, "alpha: REF Time\n");
    QCOMPARE(piped.status, 0);
    // Keys in byte order: the column is written under "Time", and "alpha" refers to it.
    QVERIFY2(piped.out.contains("\"Time\": {\"shared\": 1, \"value\": {\"column\": [0, 0.10000000000000001, "
                                "0.20000000000000001]}}") &&
                 piped.out.contains("\"alpha\": {\"ref\": 1}"),
             piped.out.constData());
}

void TestPlotCodeTool::valueForms_data() {
    QTest::addColumn<QByteArray>("plotCode");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("empty root") << QByteArray("") << QByteArray("{}\n");
    QTest::addRow("scalars")
        << QByteArray("i: INT -3\nd: DBL 2.5e-7\nc: CLR #ABCDEF\ns: text")
        << QByteArray("{\n  \"c\": {\"clr\": \"#abcdef\"},\n  \"d\": {\"dbl\": 2.4999999999999999e-07},\n"
                      "  \"i\": {\"int\": -3},\n  \"s\": \"text\"\n}\n");
    // 1e999 is beyond the range of a double and becomes infinity, for which JSON has no number, so
    // it is written as a string.
    QTest::addRow("infinities")
        << QByteArray("BEGIN DATA\nx\n1e999\n-1e999\nEND DATA\nd: DBL -1e999")
        << QByteArray("{\n  \"d\": {\"dbl\": \"-inf\"},\n  \"x\": {\"column\": [\"inf\", \"-inf\"]}\n}\n");
    // Bytes below 0x20, the quote and the backslash are escaped; 0x7f and the two UTF-8 bytes of
    // the accented letter pass through unchanged. The line break before END VERBATIM is not part
    // of the text.
    QTest::addRow("escapes")
        << QByteArray("s: VERBATIM\n\"q\" \\ \t\x01\x1f\x7f\r\n\xc3\xa9\nEND VERBATIM")
        << QByteArray("{\n  \"s\": \"\\\"q\\\" \\\\ \\t\\u0001\\u001f\x7f\\r\\n\xc3\xa9\"\n}\n");
    // Without a type word, 1 stays text.
    QTest::addRow("escaped key") << QByteArray("a\"\\b: 1") << QByteArray("{\n  \"a\\\"\\\\b\": \"1\"\n}\n");
    QTest::addRow("empty containers")
        << QByteArray("l: LIST\nEND LIST\nd: DICTIONARY\nEND DICTIONARY\n"
                      "m: MATRIX\nEND MATRIX\nBEGIN DATA\nc\nEND DATA")
        << QByteArray("{\n  \"c\": {\"column\": []},\n  \"d\": {},\n  \"l\": [],\n"
                      "  \"m\": {\"matrix\": []}\n}\n");
    // The list is written in full where it is first met and given a number; both later places hold
    // only that number.
    QTest::addRow("shared list once, then referred to")
        << QByteArray("a: LIST\nx\nEND LIST\nb: LIST\nREF a\nREF a\nEND LIST")
        << QByteArray("{\n  \"a\": {\"shared\": 1, \"value\": [\n    \"x\"\n  ]},\n"
                      "  \"b\": [\n    {\"ref\": 1},\n    {\"ref\": 1}\n  ]\n}\n");
    QTest::addRow("shared column")
        << QByteArray("BEGIN DATA\nc\n1\nEND DATA\nd: REF c")
        << QByteArray(
               "{\n  \"c\": {\"shared\": 1, \"value\": {\"column\": [1]}},\n  \"d\": {\"ref\": 1}\n}\n");
}

void TestPlotCodeTool::valueForms() {
    QFETCH(QByteArray, plotCode);
    QFETCH(QByteArray, expected);
    QCOMPARE(json(plotCode.toStdString()), expected);
}

void TestPlotCodeTool::realsReadBack() {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    auto column = makeColumn();
    for (int i = 0; i < 20000; ++i) {
        // Random bits, unlike random values, spread over the whole exponent range, subnormals
        // included. One pattern in 2048 is an infinity or NaN, about 10 of the 20000, and is
        // skipped because it has no number to read back.
        const std::uint64_t b = bits(random);
        double x;
        std::memcpy(&x, &b, sizeof x);
        if (std::isfinite(x))
            column->push_back(x);
    }
    // -0.0 == 0.0 holds, so only the byte comparison below notices a lost sign; 5e-324 is the
    // smallest subnormal.
    column->push_back(-0.0);
    column->push_back(5e-324);
    const std::string text = plotCodeJson(Value(column));
    const char* p = text.c_str() + std::strlen("{\"column\": [");
    for (double x : *column) {
        char* end = nullptr;
        const double back = std::strtod(p, &end);
        // strtod leaves end at p when it finds no number.
        QVERIFY(end != p);
        QVERIFY2(std::memcmp(&back, &x, sizeof x) == 0, p);
        p = end + 2; // ", "
    }
}

void TestPlotCodeTool::sharedStructuresWrittenOnce() {
    // Each level refers to the one below twice: written in full at each place, 30 levels would take
    // gigabytes.
    std::string code = "l0: LIST\nx\nEND LIST\n";
    // Fully expanded, l30 would hold 2^30 copies of l0, about 1.07e9; the limit of 5000 bytes
    // leaves some 160 for each of the 31 lists.
    for (int level = 1; level <= 30; ++level)
        code += "l" + std::to_string(level) + ": LIST\nREF l" + std::to_string(level - 1) + "\nREF l" +
                std::to_string(level - 1) + "\nEND LIST\n";
    QVERIFY(json(code).size() < 5000);

    // Plot code cannot build a cycle, but code can; the writer must still end.
    auto outer = makeDictionary();
    // The list holds both its owner and itself. Numbers go by first meeting, outer 1 and list 2,
    // and "n" checks that writing goes on after the cycle.
    auto list = makeList();
    outer->set("list", Value(list));
    outer->set("n", Value(1));
    list->push_back(Value(outer));
    list->push_back(Value(list));
    QCOMPARE(QByteArray::fromStdString(plotCodeJson(Value(outer))),
             QByteArray("{\"shared\": 1, \"value\": {\n  \"list\": {\"shared\": 2, \"value\": [\n"
                        "    {\"ref\": 1},\n    {\"ref\": 2}\n  ]},\n  \"n\": {\"int\": 1}\n}}\n"));
    list->clear(); // break the cycle so that the records are freed
}

QTEST_APPLESS_MAIN(TestPlotCodeTool)
#include "tst_plotcodetool.moc"
