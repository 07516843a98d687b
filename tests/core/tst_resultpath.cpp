// The result path without a window: the engine's output recognised as it arrives in chunks, and the
// plot-code texts of a calculation turned into the results window's plots.

#include "DeferredText.h"
#include "EngineOutput.h"
#include "ExactPalette.h"
#include "PlotCodeResults.h"
#include "PopGenParameters.h"
#include "PopGenResults.h"
#include "PopGrowthParameters.h"
#include "PopGrowthResults.h"
#include "RecordKeys.h"
#include "TrialStream.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace orvane;

namespace {

// The result begins after the start word's newline and ends with the end word itself, so "noise"
// and "trailing" must not appear in kResult.
const std::string kRun = "noise\nEXPERIMENT_STARTING\nvalue: INT 3\nEXPERIMENT_DONE\ntrailing";
const std::string kResult = "value: INT 3\nEXPERIMENT_DONE";

// The run cut at the given offsets.
std::vector<std::string> chunks(const std::string& text, const QList<int>& cuts) {
    // The cuts must be ascending offsets within the text, since each piece's length is the
    // difference from the previous cut. N cuts give N + 1 pieces, and an empty list gives the text
    // whole.
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const int cut : cuts) {
        pieces.push_back(text.substr(from, static_cast<std::size_t>(cut) - from));
        from = static_cast<std::size_t>(cut);
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

// Reads without text translation, so line breaks reach the parser exactly as stored. A missing
// file ends the whole run through qFatal, because QFAIL contains a plain return and cannot be used
// in a function that returns a string.
std::string fixture(const QString& name) {
    QFile file(QStringLiteral(ORVANE_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll().toStdString();
}

// Every data set of every trial, titles and numbers, as one comparable text.
std::string describe(const std::vector<DictionaryPtr>& trials) {
    // Every trial must have a list of data sets, each with a title and a column, as the pointers
    // are dereferenced unchecked. The "trial" lines keep trial boundaries visible, and
    // std::to_string shows six decimals, so smaller differences do not count.
    std::string text;
    for (const DictionaryPtr& trial : trials) {
        text += "trial\n";
        for (const Value& set : *trial->get(trialKeys::dataSets).list()) {
            text += *readString(*set.dictionary(), trialKeys::title) + ":";
            for (double v : *set.dictionary()->get(trialKeys::data).column())
                text += " " + std::to_string(v);
            text += "\n";
        }
    }
    return text;
}

} // namespace

// The tests follow a calculation's output in the order it is used. EngineOutput finds the framed
// result in arriving chunks, TrialStream turns such text into trials, deferred reports and
// plot-code texts supply the plots, and exactPalette reduces a finished picture. Most checks
// compare an incremental or reduced path with the plain one, which must give the same answer.
class TestResultPath : public QObject {
    Q_OBJECT

private slots:
    void framedResultWhateverTheChunks_data() {
        QTest::addColumn<QList<int>>("cuts");
        QTest::addColumn<int>("completesAt"); // the chunk whose arrival completes the result

        // Offsets are searched for, not written out, so the rows stay right if kRun changes. Here
        // start is 6 and done is 39, and the words are 19 and 15 characters long.
        const int start = static_cast<int>(kRun.find("EXPERIMENT_STARTING"));
        const int done = static_cast<int>(kRun.find("EXPERIMENT_DONE"));
        QTest::addRow("one read") << QList<int>{} << 0;
        QTest::addRow("end word split 7/8") << QList<int>{done + 7} << 1;
        QTest::addRow("end word split after its first letter") << QList<int>{done + 1} << 1;
        QTest::addRow("start word split") << QList<int>{start + 5} << 1;
        // Three chunks: up to the start word's last letter, its newline alone, and the rest. The
        // start is recognised only once that newline has come, and the end word is in chunk 2.
        QTest::addRow("start word's newline alone") << QList<int>{start + 19, start + 20} << 2;
        QTest::addRow("both words in the second read") << QList<int>{3} << 1;
        // The first chunk stops right after the end word, which completes the result at once, with
        // no wait for a following character.
        QTest::addRow("end word at the end of a read") << QList<int>{done + 15} << 0;
    }

    void framedResultWhateverTheChunks() {
        QFETCH(QList<int>, cuts);
        QFETCH(int, completesAt);
        // Kept whole, and streamed to a sink without being kept.
        for (const bool streamed : {false, true}) {
            EngineOutput out;
            std::string handedOn;
            if (streamed)
                out.streamTo([&handedOn](std::string_view piece) { handedOn += piece; });
            const std::vector<std::string> pieces = chunks(kRun, cuts);
            int completed = -1;
            // append stands first in the condition, so every piece is fed even after completion,
            // while completed keeps the index of the first success only.
            for (std::size_t i = 0; i < pieces.size(); ++i)
                if (out.append(pieces[i]) && completed < 0)
                    completed = static_cast<int>(i);
            QCOMPARE(completed, completesAt);
            // A streaming run is judged by what its sink received, the other by result(); both
            // must be the same framed text.
            QCOMPARE(streamed ? handedOn : std::string(out.result()), kResult);
            // Text in the completing chunk counts towards the size even past the end word, but a
            // later chunk does not. With the cut at done + 15 the size is 54 of 63. Subtracting
            // only the last piece is enough because no row has more than one chunk after
            // completion.
            QCOMPARE(out.size(),
                     kRun.size() - (completed < int(pieces.size()) - 1 ? pieces.back().size() : 0));
        }
    }

    // The harshest cut: both words are split at every letter. Completion must fall on the final
    // letter of the end word, 14 places after its first, and the bytes fed afterwards must not
    // reach the result.
    void byteByByte() {
        for (const bool streamed : {false, true}) {
            EngineOutput out;
            std::string handedOn;
            if (streamed)
                out.streamTo([&handedOn](std::string_view piece) { handedOn += piece; });
            int completedAfter = -1;
            for (std::size_t i = 0; i < kRun.size(); ++i)
                if (out.append(kRun.substr(i, 1)) && completedAfter < 0)
                    completedAfter = static_cast<int>(i);
            QCOMPARE(completedAfter, static_cast<int>(kRun.find("EXPERIMENT_DONE") + 14));
            QCOMPARE(streamed ? handedOn : std::string(out.result()), kResult);
        }
    }

    void incompleteOutputs_data() {
        // The column is a QString because Qt Test stores a plain literal streamed into a row as
        // one; another column type would not match.
        QTest::addColumn<QString>("text");
        QTest::addRow("stopped before the end word") << "EXPERIMENT_STARTING\nvalue: INT 3\n";
        // An end word seen before the start word does not count, and it must not complete the
        // result once the start word arrives.
        QTest::addRow("end word before the start word") << "EXPERIMENT_DONE\nEXPERIMENT_STARTING\n";
        // The start word is recognised only with its newline, so a blank after it opens no result,
        // although the end word follows.
        QTest::addRow("start word without its newline") << "EXPERIMENT_STARTING EXPERIMENT_DONE";
        QTest::addRow("nothing") << "";
    }

    void incompleteOutputs() {
        QFETCH(QString, text);
        EngineOutput out;
        QVERIFY(!out.append(text.toStdString()));
        QVERIFY(!out.isComplete());
        // Even when the start word was found, as in the first row, result() stays empty until the
        // end word has come; a partial result is not given out.
        QVERIFY(out.result().empty());
    }

    // clear must also forget that the start word was seen, otherwise the lone end word fed next
    // would complete a result. That stray end word then remains ahead of the new run and must not
    // show in its result.
    void clearStartsAnotherRun() {
        EngineOutput out;
        QVERIFY(out.append(kRun));
        out.clear();
        QCOMPARE(out.size(), std::size_t{0});
        QVERIFY(!out.append("EXPERIMENT_DONE"));
        QVERIFY(out.append("EXPERIMENT_STARTING\nx\nEXPERIMENT_DONE"));
        QCOMPARE(std::string(out.result()), std::string("x\nEXPERIMENT_DONE"));
    }

    // Trials read as the output arrives, cut anywhere (inside numbers, line breaks and the words), are
    // those read from the whole text.
    void trialsWhateverTheChunks_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("genetics");
        QTest::addRow("growth, three trials") << "popgrowth/three-trials.txt" << false;
        QTest::addRow("growth, wrong header") << "popgrowth/wrong-header.txt" << false;
        QTest::addRow("genetics, three trials") << "popgen/drift_three_trials.txt" << true;
    }

    // The expected text comes from parsing the output in one go, so this test shows agreement
    // between the two readers, not that the numbers themselves are right.
    void trialsWhateverTheChunks() {
        QFETCH(QString, file);
        QFETCH(bool, genetics);
        std::string text = fixture(file);
        // The framed result, as the document hands it over.
        if (const std::size_t start = text.find("EXPERIMENT_STARTING\n"); start != std::string::npos)
            text.erase(0, start + 20);
        const auto layout = genetics ? TrialStream::Layout::GeneticsAndFitness : TrialStream::Layout::Table;
        const std::string whole = describe(genetics ? popgen::trialsFromOutput(text, nullptr)
                                                    : popgrowth::trialsFromOutput(text, nullptr));
        // Without this check two readers that both found no trials would agree on an empty text
        // and pass.
        QVERIFY(whole.find("trial") != std::string::npos);
        // One byte at a time cuts at every possible place, the odd sizes shift the cuts along the
        // lines, and 4096 gives large pieces that can hold many lines.
        for (const std::size_t size : {1, 2, 7, 11, 64, 4096}) {
            TrialStream stream(layout, nullptr, 3);
            // substr shortens the last piece to what is left, so the text length need not be a
            // multiple of the size.
            for (std::size_t at = 0; at < text.size(); at += size)
                stream.feed(std::string_view(text).substr(at, size));
            QCOMPARE(describe(stream.takeTrials()), whole);
        }
    }

    // Earlier trials keep only what the table reads: the table, its exports and the trial queries answer
    // as they did with the full columns, and only the last trial read keeps its columns for the plot.
    void compactedTrialsAnswerAsBefore() {
        // Drops everything up to and including the start word's newline, 19 letters and one more
        // character. A text without the marker is returned as it is.
        const auto framed = [](std::string text) {
            if (const std::size_t start = text.find("EXPERIMENT_STARTING\n"); start != std::string::npos)
                text.erase(0, start + 20);
            return text;
        };
        Settings settings;
        {
            const std::string text = framed(fixture("popgrowth/three-trials.txt"));
            const auto params = PopGrowthParameters().parametersDictionary();
            const auto full = popgrowth::trialsFromOutput(text, params);
            TrialStream stream(TrialStream::Layout::Table, params);
            // The compacting function is set before anything is fed, since earlier trials are
            // reduced while the text is being read.
            stream.compactEarlierTrials(&popgrowth::compactTrial);
            stream.feed(text);
            auto compacted = stream.takeTrials();
            QCOMPARE(compacted.size(), std::size_t{3});
            // The first trial is down to a single population value, while the last, checked next,
            // still has as many as in the full reading.
            QCOMPARE(popgrowth::dataSetNamed(*compacted[0], popgrowth::kPopulation)->size(), std::size_t{1});
            QCOMPARE(popgrowth::dataSetNamed(*compacted[2], popgrowth::kPopulation)->size(),
                     popgrowth::dataSetNamed(*full[2], popgrowth::kPopulation)->size());
            // The last trial is reduced by hand as well, so that the comparisons below rest on
            // compacted trials alone and a full column cannot hide a value lost in compacting.
            popgrowth::compactTrial(*compacted[2]);
            QCOMPARE(popgrowth::multipleTrialsText(compacted), popgrowth::multipleTrialsText(full));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(popgrowth::doublingTimeInTrialIndex(compacted, i),
                         popgrowth::doublingTimeInTrialIndex(full, i));
        }
        {
            const std::string text = framed(fixture("popgen/drift_three_trials.txt"));
            const auto params = PopGenParameters().parametersDictionary();
            const auto full = popgen::trialsFromOutput(text, params);
            TrialStream stream(TrialStream::Layout::GeneticsAndFitness, params);
            // Names the first frequency column as the one to keep whole. Generations therefore
            // shrinks to one value, while Frequency1 keeps its full length in the earlier trials.
            stream.compactEarlierTrials(
                [](Dictionary& trial) { compactTrial(trial, popGenKeys::frequency1Data); });
            stream.feed(text);
            auto compacted = stream.takeTrials();
            QCOMPARE(popgen::dataSet(*compacted[1], "Generations")->size(), std::size_t{1});
            compactTrial(*compacted[2], popGenKeys::frequency1Data);
            QCOMPARE(popgen::dataSet(*compacted[1], "Frequency1")->size(),
                     popgen::dataSet(*full[1], "Frequency1")->size());
            QCOMPARE(popgen::multipleTrialsText(compacted, settings),
                     popgen::multipleTrialsText(full, settings));
            // Compared while Frequency1 is still whole; after the second compaction below only the
            // plain text table is compared.
            QCOMPARE(popgen::multipleTrialsLaTeX(compacted, "D", settings),
                     popgen::multipleTrialsLaTeX(full, "D", settings));
            // Compacted again once its whole course has been read, a trial keeps its final values only.
            for (const DictionaryPtr& trial : compacted)
                compactTrial(*trial);
            // Compacting without a named column reduces Frequency1 as well, and doing so to an
            // already compacted trial must leave its final values in place.
            QCOMPARE(popgen::dataSet(*compacted[1], "Frequency1")->size(), std::size_t{1});
            QCOMPARE(popgen::multipleTrialsText(compacted, settings),
                     popgen::multipleTrialsText(full, settings));
        }
    }

    // A report is made only when read, then kept; saving streams it without keeping it.
    void deferredReportReadsAsAString() {
        // Counts the runs of the function below, which is how the test tells a report that is made
        // again from one that is kept. It is captured by reference and has to outlive the report.
        int made = 0;
        const DeferredTextPtr report = makeDeferredText([&made](const TextSink& out) {
            ++made;
            out("Time Intervals v. Population\n");
            out("0.000 1.000\n");
        });
        auto plot = makeDictionary();
        plot->set(keys::resultsReport, report);
        QCOMPARE(made, 0);
        // The entry answers as a string without being produced: the count is still 1 after the
        // single write below.
        QVERIFY(plot->get(keys::resultsReport).isString());
        std::string streamed;
        // Writing runs the function straight into the sink and keeps nothing, so the readString
        // that follows has to make the text a second time.
        plot->get(keys::resultsReport).deferredText()->write([&](std::string_view p) { streamed += p; });
        QCOMPARE(made, 1);
        const std::string* text = readString(*plot, keys::resultsReport);
        QVERIFY(text);
        QCOMPARE(*text, std::string("Time Intervals v. Population\n0.000 1.000\n"));
        QCOMPARE(streamed, *text);
        // Compares addresses, not contents: the second read must return the very string kept by
        // the first, which is why the count stays at 2.
        QCOMPARE(readString(*plot, keys::resultsReport), text);
        QCOMPARE(made, 2);
    }

    // The three texts are read in order into one root: the template refers to the output's keys; a plot
    // without a results report gets the output; items that are no plot are skipped.
    void plotsFromTheThreeTexts() {
        // The result still carries its end word, as EngineOutput delivers it, and this must not
        // upset the texts read after it.
        const std::string output = "comment: Stable\nEXPERIMENT_DONE";
        const std::string generated = "Params: VERBATIM\nreport\nEND VERBATIM\n";
        const std::string templ = "plots: LIST\n"
                                  "DICTIONARY\nshort-title: First\ncomment: REF comment\n"
                                  "parameters-report: REF Params\nEND DICTIONARY\n"
                                  "STR not a plot\n"
                                  "DICTIONARY\nlong-title: Second\nresults-report: own\nEND DICTIONARY\n"
                                  "DICTIONARY\nx-min: INT 0\nEND DICTIONARY\n"
                                  "END LIST\n";
        // The order matters: REF comment and REF Params in the template name entries that the
        // first two texts must already have put into the root. The views do not own their text, so
        // the three strings have to outlive them.
        const std::vector<std::string_view> texts{output, generated, templ};
        const std::vector<DictionaryPtr> plots = plotsFromPlotCode(texts);
        // The list has four items. The string is skipped, while the dictionary holding nothing but
        // x-min still counts as a plot.
        QCOMPARE(plots.size(), std::size_t{3});
        QCOMPARE(*readString(*plots[0], keys::comment), std::string("Stable"));
        QCOMPARE(*readString(*plots[0], keys::parametersReport), std::string("report"));
        // The report filled in is the whole output, end word included. The second plot brings its
        // own report, which must not be overwritten.
        QCOMPARE(*readString(*plots[0], keys::resultsReport), output);
        QCOMPARE(*readString(*plots[1], keys::resultsReport), std::string("own"));
        QCOMPARE(plotMenuTitle(*plots[0], 0), std::string("First"));
        QCOMPARE(plotMenuTitle(*plots[1], 1), std::string("Second"));
        // With neither a short nor a long title the menu falls back to the position counted from
        // one, so index 2 gives "Plot 3".
        QCOMPARE(plotMenuTitle(*plots[2], 2), std::string("Plot 3"));
        // Without a template there is no plots list, and the answer is an empty vector.
        QVERIFY(plotsFromPlotCode(std::vector<std::string_view>{output}).empty());
    }

    // A picture of few colours becomes one byte a pixel into a table of them, every pixel as it was and
    // the rows' padding untouched; one colour too many and it is refused.
    void paletteKeepsEveryPixel_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("padding"); // pixels after each row that belong to no pixel
        QTest::addColumn<int>("colours");
        QTest::addColumn<bool>("fits");
        QTest::addRow("one colour") << 5 << 3 << 0 << 1 << true;
        QTest::addRow("a few colours, padded rows") << 7 << 5 << 2 << 3 << true;
        // The picture has 120 pixels in runs of two, so 60 of the 200 colours are used. With rows
        // of three pixels, every other row ends in the middle of a run.
        QTest::addRow("runs across rows") << 3 << 40 << 1 << 200 << true;
        // 512 pixels in pairs use all 256 colours, the most that a one-byte index can number.
        QTest::addRow("the most colours") << 64 << 8 << 0 << 256 << true;
        // The colour beyond the table only in the last two pixels.
        QTest::addRow("one colour too many") << 257 << 2 << 3 << 257 << false;
    }
    void paletteKeepsEveryPixel() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, padding);
        QFETCH(int, colours);
        QFETCH(bool, fits);
        // Scattered colours, so that some share a place in the lookup; each used in runs of two.
        std::vector<std::uint32_t> distinct;
        // A fixed seed and wrapping 32-bit arithmetic give the same colours on every run and
        // platform.
        std::uint32_t seed = 12345;
        while (distinct.size() < std::size_t(colours)) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is forced to ff before comparing, because two seeds that differ only
            // there would become the same colour and leave fewer distinct ones than the row asks
            // for.
            if (std::find(distinct.begin(), distinct.end(), seed | 0xff000000u) == distinct.end())
                distinct.push_back(seed | 0xff000000u);
        }
        const std::size_t stride = std::size_t(width + padding);
        // The filler has a zero top byte, so it equals none of the drawn colours; padding read by
        // mistake would show up as an extra palette entry.
        std::vector<std::uint32_t> pixels(stride * std::size_t(height), 0x00123456u);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(y) * stride + std::size_t(x)] =
                    distinct[std::size_t(y * width + x) / 2 % distinct.size()];
        // One spare byte per row, filled with 0xee, reveals a write past the row's end. Where the
        // padding is not 1 it also makes the two strides differ, so mixing them up would show.
        const std::size_t indexStride = std::size_t(width + 1);
        std::vector<std::uint8_t> indices(indexStride * std::size_t(height), 0xee);
        const auto palette = exactPalette(pixels.data(), std::size_t(width), std::size_t(height), stride,
                                          indices.data(), indexStride);
        QCOMPARE(palette.has_value(), fits);
        // A refused picture has no palette to dereference, and nothing is required of the index
        // bytes in that case.
        if (!fits)
            return;
        // Colours change every second pixel, so at most half the pixel count, rounded up, can
        // occur: 15 pixels allow 8 but the row has 1 colour, while 120 pixels allow 60 of 200. The
        // palette must list exactly the colours that occur.
        const std::size_t used =
            std::min<std::size_t>(distinct.size(), (std::size_t(width * height) + 1) / 2);
        QCOMPARE(palette->size(), used);
        for (int y = 0; y < height; ++y) {
            // Checks through the palette instead of against fixed indices, so the order of its
            // entries is left free.
            for (int x = 0; x < width; ++x)
                QCOMPARE((*palette)[indices[std::size_t(y) * indexStride + std::size_t(x)]],
                         pixels[std::size_t(y) * stride + std::size_t(x)]);
            QCOMPARE(indices[std::size_t(y) * indexStride + std::size_t(width)], std::uint8_t{0xee});
        }
    }
};

// The tests feed their chunks by direct calls and wait for no events, so an application object is
// not needed here either.
QTEST_APPLESS_MAIN(TestResultPath)
#include "tst_resultpath.moc"
