// The calculation of the document base, run against the fake engine: framing across reads, the end of
// the child before its output, Stop, a missing or broken engine, and the hand-over to the results window.
#include "Alerts.h"
#include "DocumentController.h"
#include "GuiTestSupport.h"
#include "TestDocument.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace guitest;

namespace {

// Runs whole calculations of a document against a scripted engine and checks the framed result
// text, the button, the alerts and the results window. The tests build a fresh document through
// the shared controller, set its script, search paths or parameters, and only then call
// beginCalculation, which starts a run or, while one is going, stops it. The end is announced by
// calculationEnded, whose argument says whether a result was delivered, and waitForEnd turns that
// into a return value. The kind "Test" must be registered before any document is made, which
// initTestCase does once at the start.
std::unique_ptr<TestDocument> makeDocument() {
    auto* d =
        static_cast<TestDocument*>(DocumentController::shared()->makeUntitledDocumentOfType("Test", nullptr));
    d->makeWindowControllers();
    return std::unique_ptr<TestDocument>(d);
}

// Waits for the end of the calculation; returns whether a result was delivered.
bool waitForEnd(TestDocument& d, int timeout = 5000) {
    // The spy records only what is emitted after this line, so nothing may run the event loop
    // between beginCalculation and this call. Tests that need to record from the start make their
    // own spy first.
    QSignalSpy ended(&d, &OrvaneDocument::calculationEnded);
    if (ended.isEmpty() && !ended.wait(timeout))
        return false;
    // False stands for an end without a result, just as the return above does for no end within
    // the timeout.
    return ended.first().first().toBool();
}

// The REF entries take their values from other text parsed into the same root. With a count of 12,
// comment reads back as "Reached 12" and parameters-report as the list of parameter values.
const char* kTemplate = "plots: LIST\n"
                        "DICTIONARY\n"
                        "short-title: Value v. Time\n"
                        "comment: REF comment\n"
                        "parameters-report: REF parameters\n"
                        "END DICTIONARY\n"
                        "END LIST\n";

} // namespace

class TestOrvaneDocument : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestDocument::registerKind(); }

    void framing_data() {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("result"); // null: no result

        // A result starts after the line of the start word and ends with the end word itself,
        // without its newline. Here one write ends in "EXPERIM" and the next begins with
        // "ENT_DONE", so the end word is found only if the search covers joined reads.
        QTest::addRow("end word split between two reads")
            << QStringList{"w:EXPERIMENT_STARTING\\n", "s:40", "w:a: 1\\n",    "s:40",
                           "w:b: 2\\nEXPERIM",         "s:80", "w:ENT_DONE\\n"}
            << "a: 1\nb: 2\nEXPERIMENT_DONE";
        // No newline follows the final "E", so recognising the end word must not depend on a
        // complete line.
        QTest::addRow("end word one letter at a time")
            << QStringList{"w:EXPERIMENT_STARTING\\nx\\n", "s:30", "w:EXPERIMENT_DON", "s:60", "w:E"}
            << "x\nEXPERIMENT_DONE";
        QTest::addRow("start word split, text before it")
            << QStringList{"w:noise\\nEXPERIMENT_STA", "s:60", "w:RTING\\nv\\nEXPERIMENT_DONE\\n"}
            << "v\nEXPERIMENT_DONE";
        QTest::addRow("everything in the first read")
            << QStringList{"w:EXPERIMENT_STARTING\\nonly\\nEXPERIMENT_DONE\\n"} << "only\nEXPERIMENT_DONE";
        QTest::addRow("text after the end word is cut off")
            << QStringList{"w:EXPERIMENT_STARTING\\nz\\nEXPERIMENT_DONE\\ntrailing\\n"}
            << "z\nEXPERIMENT_DONE";
        // Two letters of the end word are missing, and the text already received is dropped whole,
        // not delivered in part.
        QTest::addRow("output ends without the end word")
            << QStringList{"w:EXPERIMENT_STARTING\\npartial\\n", "s:30", "w:EXPERIMENT_DO"} << QString();
        // The end word counts only once a start word has been seen.
        QTest::addRow("end word without a start word")
            << QStringList{"w:junk\\nEXPERIMENT_DONE\\n"} << QString();
        QTest::addRow("engine exits at once, writing nothing") << QStringList{"x:3"} << QString();
    }

    void framing() {
        QFETCH(QStringList, script);
        QFETCH(QString, result);
        auto d = makeDocument();
        d->script = script;
        d->beginCalculation();
        // Checked before the event loop has run again: the state and the button change inside
        // beginCalculation, not when the engine first answers.
        QVERIFY(d->isCalculationInProgress());
        QCOMPARE(d->calculateButton()->text(), QString("Stop"));
        const bool delivered = waitForEnd(*d);
        QCOMPARE(delivered, !result.isNull());
        // Comparing the whole list also proves that a result is delivered once and not repeated.
        QCOMPARE(d->results, result.isNull() ? QStringList() : QStringList{result});
        QVERIFY(!d->isCalculationInProgress());
        QCOMPARE(d->calculateButton()->text(), QString("Calculate"));
        QCOMPARE(d->hasPlotData(), delivered);
        // The process is let go at the end, so a later run starts without an old one.
        QCOMPARE(d->evaluator(), nullptr);
    }

    void childEndsBeforeItsOutputIsRead() {
        auto d = makeDocument();
        d->script = {"w:EXPERIMENT_STARTING\\nlate\\nEXPERIMENT_DONE\\n"};
        QSignalSpy ended(d.get(), &OrvaneDocument::calculationEnded);
        d->beginCalculation();
        QVERIFY(d->evaluator());
        // This blocks without running the event loop. The end of the process is noticed here,
        // while work left for the loop has to wait.
        QVERIFY(d->evaluator()->waitForFinished(5000));
        // The child has ended and the button is back, but the output has not been taken yet.
        QCOMPARE(d->calculateButton()->text(), QString("Calculate"));
        QVERIFY(!d->isCalculationInProgress());
        QVERIFY(d->results.isEmpty());
        // Now the loop runs and the remaining output is read. Dropping the reader as soon as the
        // child ends would lose this result.
        QVERIFY(ended.wait(5000));
        QCOMPARE(d->results, QStringList{"late\nEXPERIMENT_DONE"});
        QCOMPARE(ended.first().first().toBool(), true);
    }

    void stop() {
        auto d = makeDocument();
        // The script holds a start word but no end word, so this run can never produce a result.
        d->script = {"w:EXPERIMENT_STARTING\\nstarted\\n", "h"};
        d->beginCalculation();
        auto* progress = qobject_cast<QProgressBar*>(d->progressIndicator());
        // isHidden looks at the widget's own state, so the check holds even if the window around
        // it is not shown.
        QVERIFY(progress && !progress->isHidden());
        QCOMPARE(d->calculateButton()->shortcut(), QKeySequence(Qt::Key_Escape));
        QTest::qWait(100);

        d->beginCalculation(); // Stop
        // The controls return to idle at once, while calculationEnded comes later and is awaited
        // below.
        QCOMPARE(d->calculateButton()->text(), QString("Calculate"));
        QCOMPARE(d->calculateButton()->shortcut(), QKeySequence(Qt::Key_Return));
        QVERIFY(progress->isHidden());
        QVERIFY(!d->isCalculationInProgress());

        QCOMPARE(waitForEnd(*d), false);
        QVERIFY(d->results.isEmpty());
        QVERIFY(!d->hasPlotData());
        QVERIFY(!d->plotWindowController()->isVisible());
    }

    void stopAfterTheEndWordStillDelivers() {
        // Stop does not end the reading: a result already written is handed over.
        auto d = makeDocument();
        d->script = {"w:EXPERIMENT_STARTING\\nfast\\nEXPERIMENT_DONE\\n", "h"};
        d->beginCalculation();
        // The output is in the pipe, not yet taken, when Stop is pressed.
        QVERIFY(d->evaluator()->waitForReadyRead(5000));
        d->beginCalculation();
        QVERIFY(!d->isCalculationInProgress());
        QCOMPARE(waitForEnd(*d), true);
        QCOMPARE(d->results, QStringList{"fast\nEXPERIMENT_DONE"});
    }

    void engineCannotBeRun_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::addRow("missing") << false << "The simulation engine could not be found.";
        QTest::addRow("not a program") << true << "The simulation engine could not be started.";
    }

    void engineCannotBeRun() {
        QFETCH(bool, exists);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString first = dir.filePath("bin/Evaluator");
        const QString second = dir.filePath("libexec/orvane/Evaluator");
        if (exists) {
            QDir(dir.path()).mkpath("bin");
            QFile f(first);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The literal is split because "E" is a hexadecimal digit and would otherwise be read
            // as part of the escape.
            f.write("\x7f"
                    "ELF but not really a program");
            f.close();
            // With the execute permission the file passes for a program, so the failure comes at
            // the start and not in the search.
            f.setPermissions(f.permissions() | QFileDevice::ExeUser);
        }
        AlertCatcher alerts;
        auto d = makeDocument();
        d->searchPaths = {first, second};
        QSignalSpy ended(d.get(), &OrvaneDocument::calculationEnded);
        d->beginCalculation();
        QTRY_COMPARE_WITH_TIMEOUT(alerts.messages, QStringList{message}, 5000);
        QVERIFY(alerts.informatives.first().contains(first));
        // When nothing is found the alert names both places searched.
        if (!exists)
            QVERIFY(alerts.informatives.first().contains(second));
        QVERIFY(!d->isCalculationInProgress());
        QCOMPARE(d->calculateButton()->text(), QString("Calculate"));
        // A failed start still ends the calculation, and exactly once.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
    }

    void handOverToTheResultsWindow() {
        auto d = makeDocument();
        d->fixedTemplate = kTemplate;
        d->params.count = 12;
        d->synchronizeUserInterfaceToParams();
        d->beginCalculation();
        QVERIFY(waitForEnd(*d));
        PlotWindowController* w = d->plotWindowController();
        QCOMPARE(w->windowTitle(), QString("Test Results: Untitled"));
        QVERIFY(w->isVisible());
        // Output, generated code and template, parsed in that order into one root.
        QCOMPARE(w->plotCodeStrings().size(), std::size_t{3});
        QCOMPARE(QString::fromStdString(w->plotCodeStrings().at(0)), d->results.first());
        QVERIFY(w->plotCodeStrings().at(1).starts_with("parameters: VERBATIM\n"));
        QCOMPARE(QString::fromStdString(w->plotCodeStrings().at(2)), QString(kTemplate));
        QCOMPARE(w->plots().size(), 1);
        QCOMPARE(w->commentTextField()->text(), QString("Reached 12"));
        const auto& plot = *w->plots().first();
        QCOMPARE(QString::fromStdString(*orvane::readString(plot, "parameters-report")),
                 QString("Test:\n\nValue: 0.5\nCount: 12"));
        QCOMPARE(QString::fromStdString(*orvane::readString(plot, "results-report")), d->results.first());
    }

    void aSecondRunKeepsTheTemplate() {
        auto d = makeDocument();
        d->fixedTemplate = kTemplate;
        d->beginCalculation();
        QVERIFY(waitForEnd(*d));
        // The second run is offered an empty template, so the one checked below must have been
        // kept from the first.
        d->fixedTemplate.clear(); // a subclass loads its template once
        d->params.count = 5;
        d->synchronizeUserInterfaceToParams();
        d->beginCalculation();
        QVERIFY(waitForEnd(*d));
        QCOMPARE(QString::fromStdString(d->plotWindowController()->plotCodeStrings().at(2)),
                 QString(kTemplate));
        QCOMPARE(d->plotWindowController()->commentTextField()->text(), QString("Reached 5"));
    }

    void eachCalculationConsumesASeed() {
        auto d = makeDocument();
        d->beginCalculation();
        QVERIFY(waitForEnd(*d));
        d->beginCalculation();
        QVERIFY(waitForEnd(*d));
        // The value depends on the seed a new test document starts with and on the two runs above.
        QCOMPARE(d->params.randomSeed, 9);
    }

    void printingWithoutPlots() {
        AlertCatcher alerts;
        auto d = makeDocument();
        d->printDocument();
        QCOMPARE(alerts.messages, QStringList{"There is nothing to print."});
        QCOMPARE(alerts.informatives,
                 QStringList{"You must create a plot for this document in order to print."});
    }
};

QTEST_MAIN(TestOrvaneDocument)
#include "tst_orvanedocument.moc"
