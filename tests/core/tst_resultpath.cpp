// The result path without a window: the engine's output recognised as it arrives in chunks, and the
// plot-code texts of a calculation turned into the results window's plots.

#include "EngineOutput.h"
#include "PlotCodeResults.h"
#include "RecordKeys.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace orvane;

namespace {

const std::string kRun = "noise\nEXPERIMENT_STARTING\nvalue: INT 3\nEXPERIMENT_DONE\ntrailing";
const std::string kResult = "value: INT 3\nEXPERIMENT_DONE";

// The run cut at the given offsets.
std::vector<std::string> chunks(const std::string& text, const QList<int>& cuts) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const int cut : cuts) {
        pieces.push_back(text.substr(from, static_cast<std::size_t>(cut) - from));
        from = static_cast<std::size_t>(cut);
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

} // namespace

class TestResultPath : public QObject {
    Q_OBJECT

private slots:
    void framedResultWhateverTheChunks_data() {
        QTest::addColumn<QList<int>>("cuts");
        QTest::addColumn<int>("completesAt"); // the chunk whose arrival completes the result

        const int start = static_cast<int>(kRun.find("EXPERIMENT_STARTING"));
        const int done = static_cast<int>(kRun.find("EXPERIMENT_DONE"));
        QTest::addRow("one read") << QList<int>{} << 0;
        QTest::addRow("end word split 7/8") << QList<int>{done + 7} << 1;
        QTest::addRow("end word split after its first letter") << QList<int>{done + 1} << 1;
        QTest::addRow("start word split") << QList<int>{start + 5} << 1;
        QTest::addRow("start word's newline alone") << QList<int>{start + 19, start + 20} << 2;
        QTest::addRow("both words in the second read") << QList<int>{3} << 1;
        QTest::addRow("end word at the end of a read") << QList<int>{done + 15} << 0;
    }

    void framedResultWhateverTheChunks() {
        QFETCH(QList<int>, cuts);
        QFETCH(int, completesAt);
        EngineOutput out;
        const std::vector<std::string> pieces = chunks(kRun, cuts);
        int completed = -1;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (out.append(pieces[i]) && completed < 0)
                completed = static_cast<int>(i);
        QCOMPARE(completed, completesAt);
        QCOMPARE(std::string(out.result()), kResult);
    }

    void byteByByte() {
        EngineOutput out;
        int completedAfter = -1;
        for (std::size_t i = 0; i < kRun.size(); ++i)
            if (out.append(kRun.substr(i, 1)) && completedAfter < 0)
                completedAfter = static_cast<int>(i);
        QCOMPARE(completedAfter, static_cast<int>(kRun.find("EXPERIMENT_DONE") + 14));
        QCOMPARE(std::string(out.result()), kResult);
    }

    void incompleteOutputs_data() {
        QTest::addColumn<QString>("text");
        QTest::addRow("stopped before the end word") << "EXPERIMENT_STARTING\nvalue: INT 3\n";
        QTest::addRow("end word before the start word") << "EXPERIMENT_DONE\nEXPERIMENT_STARTING\n";
        QTest::addRow("start word without its newline") << "EXPERIMENT_STARTING EXPERIMENT_DONE";
        QTest::addRow("nothing") << "";
    }

    void incompleteOutputs() {
        QFETCH(QString, text);
        EngineOutput out;
        QVERIFY(!out.append(text.toStdString()));
        QVERIFY(!out.isComplete());
        QVERIFY(out.result().empty());
    }

    void clearStartsAnotherRun() {
        EngineOutput out;
        QVERIFY(out.append(kRun));
        out.clear();
        QCOMPARE(out.size(), std::size_t{0});
        QVERIFY(!out.append("EXPERIMENT_DONE"));
        QVERIFY(out.append("EXPERIMENT_STARTING\nx\nEXPERIMENT_DONE"));
        QCOMPARE(std::string(out.result()), std::string("x\nEXPERIMENT_DONE"));
    }

    // The three texts are read in order into one root: the template refers to the output's keys; a plot
    // without a results report gets the output; items that are no plot are skipped.
    void plotsFromTheThreeTexts() {
        const std::string output = "comment: Stable\nEXPERIMENT_DONE";
        const std::string generated = "Params: VERBATIM\nreport\nEND VERBATIM\n";
        const std::string templ = "plots: LIST\n"
                                  "DICTIONARY\nshort-title: First\ncomment: REF comment\n"
                                  "parameters-report: REF Params\nEND DICTIONARY\n"
                                  "STR not a plot\n"
                                  "DICTIONARY\nlong-title: Second\nresults-report: own\nEND DICTIONARY\n"
                                  "DICTIONARY\nx-min: INT 0\nEND DICTIONARY\n"
                                  "END LIST\n";
        const std::vector<std::string_view> texts{output, generated, templ};
        const std::vector<DictionaryPtr> plots = plotsFromPlotCode(texts);
        QCOMPARE(plots.size(), std::size_t{3});
        QCOMPARE(*readString(*plots[0], keys::comment), std::string("Stable"));
        QCOMPARE(*readString(*plots[0], keys::parametersReport), std::string("report"));
        QCOMPARE(*readString(*plots[0], keys::resultsReport), output);
        QCOMPARE(*readString(*plots[1], keys::resultsReport), std::string("own"));
        QCOMPARE(plotMenuTitle(*plots[0], 0), std::string("First"));
        QCOMPARE(plotMenuTitle(*plots[1], 1), std::string("Second"));
        QCOMPARE(plotMenuTitle(*plots[2], 2), std::string("Plot 3"));
        QVERIFY(plotsFromPlotCode(std::vector<std::string_view>{output}).empty());
    }
};

QTEST_APPLESS_MAIN(TestResultPath)
#include "tst_resultpath.moc"
