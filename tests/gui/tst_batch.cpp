// The batch mode with the test document: files and lines written, wrong options, failures that do not
// stop the rest, and the exit statuses.
#include "BatchRunner.h"
#include "GuiTestSupport.h"
#include "TestDocument.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace guitest;

namespace {
// What one run leaves behind. The starting status of -1 is none of the statuses 0, 1 and 2 that
// the tests expect.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs the batch inside the test process. The two streams write straight into the strings of the
// result, so each test can check the output and the errors separately.
Run batch(const QStringList& args) {
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = BatchRunner::run(args, out, err);
    return r;
}
} // namespace

class TestBatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Makes the kind that the command lines below ask for with --new test; without it they
        // would end as an unknown kind.
        TestDocument::registerKind();
    }

    void wrongOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each row has a single mistake and the part of the error text that must name it. Apart
        // from the first and the unknown kind, the rows ask for a valid document, so that the lack
        // of one cannot be the reason.
        QTest::addRow("no documents") << QStringList{"--output", "x"} << "no documents";
        QTest::addRow("unknown option")
            << QStringList{"--colour", "--new", "test"} << "unknown option \"--colour\"";
        // The option stands last, so that nothing follows it that could be taken as its value.
        QTest::addRow("missing value")
            << QStringList{"--new", "test", "--output"} << "--output needs a folder";
        // One good format in the list does not excuse the other: only gif is named.
        QTest::addRow("unknown format")
            << QStringList{"--format", "png,gif", "--new", "test"} << "unknown format \"gif\"";
        QTest::addRow("bad size") << QStringList{"--size", "640", "--new", "test"}
                                  << "--size takes WIDTHxHEIGHT";
        // The form WIDTHxHEIGHT is right here, but the numbers are too large; the message begins
        // as for a malformed size.
        QTest::addRow("huge size") << QStringList{"--size", "90000x90000", "--new", "test"} << "--size takes";
        QTest::addRow("set without value")
            << QStringList{"--set", "count", "--new", "test"} << "--set takes NAME=VALUE";
        QTest::addRow("unknown kind") << QStringList{"--new", "plankton"} << "unknown kind \"plankton\"";
        QTest::addRow("unknown setting")
            << QStringList{"--setting", "colour=red", "--new", "test"} << "unknown setting \"colour\"";
        // The setting itself exists, so this row reaches the check of the value, which must be a
        // truth value.
        QTest::addRow("setting of the wrong type")
            << QStringList{"--setting", "popGeneticsStopOnFixationOrLoss=maybe", "--new", "test"}
            << "takes true or false";
    }

    void wrongOptions() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = batch(args);
        // Status 2 stands for a command line that cannot be run, as against 1 for a run in which
        // something failed.
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.err.contains("Usage: Orvane --batch"));
        QVERIFY(r.out.isEmpty());
    }

    void helpGoesToStandardOutput() {
        const Run r = batch({"--help"});
        // Help that was asked for is a success: status 0 and nothing among the errors, while the
        // same usage text after a mistake goes to the errors.
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("Usage: Orvane --batch"));
        QVERIFY(r.err.isEmpty());
    }

    void aSetNameNoDocumentHas() {
        QTemporaryDir dir;
        // The option is well formed, but the test document has no such parameter. The message
        // lists the names that would have worked.
        const Run r = batch({"--output", dir.path(), "--set", "generations=5", "--new", "test"});
        QCOMPARE(r.status, 2);
        QVERIFY2(
            r.err.contains("--set generations: no document of this run has a parameter \"generations\"; the "
                           "names are count, value, randomSeed"),
            qPrintable(r.err));
        // The run stops before any file is written, although the document itself could have been
        // calculated.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void writesEveryPlotAndReport() {
        QTemporaryDir dir;
        // Neither of the two folder levels exists yet, so the run has to create both.
        const QString out = dir.filePath("made/here");
        const Run r = batch({"--output", out, "--format", "png,svg", "--size", "320x240", "--set", "count=4",
                             "--new", "test", "--new", "test"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // One line for each plot: document, plot and caption. The table has no caption, so its
        // line ends after the colon and a space.
        QCOMPARE(r.out, QString("Untitled: Value/Time: Reached 4\nUntitled: Table: \n"
                                "Untitled 2: Value/Time: Reached 4\nUntitled 2: Table: \n"));
        QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
        // Seven files for each document: the plot in both formats, the table as text and four
        // reports. The slash in Value/Time becomes a hyphen, since it would otherwise name a
        // folder.
        QCOMPARE(files,
                 (QStringList{"Untitled - Table.txt", "Untitled - Value-Time.png",
                              "Untitled - Value-Time.svg", "Untitled 2 - Table.txt",
                              "Untitled 2 - Value-Time.png", "Untitled 2 - Value-Time.svg",
                              "Untitled 2 Analysis.txt", "Untitled 2 Parameters.txt",
                              "Untitled 2 Results.txt", "Untitled 2 Trials.txt", "Untitled Analysis.txt",
                              "Untitled Parameters.txt", "Untitled Results.txt", "Untitled Trials.txt"}));
        // The value given with --set has replaced the document's own count, in the analysis as
        // well as in the parameters.
        QCOMPARE(readFile(out + "/Untitled Analysis.txt"), QByteArray("Count: 4\n"));
        QCOMPARE(readFile(out + "/Untitled - Table.txt"), QByteArray("1\t2\n3\t4\n"));
        QCOMPARE(readFile(out + "/Untitled Parameters.txt"), QByteArray("Test:\n\nValue: 0.5\nCount: 4"));
        QVERIFY(readFile(out + "/Untitled Results.txt").startsWith("value: DBL 0.5\ncomment: Reached 4\n"));
        QVERIFY(readFile(out + "/Untitled Results.txt").endsWith("EXPERIMENT_DONE"));
    }

    void aDocumentFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("saved run.orvtest");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A whole record of 16 bytes, zero except for the first, from which the count is read as
        // 9.
        QByteArray record(16, '\0');
        record[0] = 9; // count
        f.write(record);
        f.close();
        // An argument without an option is a document to open. Its name without the suffix starts
        // the output lines and the file names.
        const Run r = batch({"--output", dir.path(), "--format", "pdf", path});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("saved run: Value/Time: Reached 9\n"));
        QVERIFY(QFile::exists(dir.filePath("saved run - Value-Time.pdf")));
    }

    void failuresAreReportedAndTheRestIsTried() {
        QTemporaryDir dir;
        const QString shortFile = dir.filePath("short.orvtest");
        QFile f(shortFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three bytes are fewer than a record holds, so this file fails while it is read.
        f.write("abc");
        f.close();
        const QString out = dir.filePath("out");
        // Three failures of different kinds in one run: a file that is too short, a file that was
        // not created, and a new document whose engine path leads nowhere. Only the last gets as
        // far as the engine.
        const Run r = batch({"--output", out, "--format", "png", "--set", "enginePath=/nowhere/Evaluator",
                             shortFile, dir.filePath("notes.txt"), "--new", "test"});
        QCOMPARE(r.status, 1);
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        // One line for each failure, in the order of the arguments. The count is checked first,
        // since the lines are then read by index.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("short.orvtest: The file is too short: it holds 3 bytes"));
        QVERIFY(lines[1].startsWith("notes.txt: There is no file"));
        QVERIFY2(lines[2].startsWith("Untitled: The simulation engine could not be found.") &&
                     lines[2].contains("/nowhere/Evaluator"),
                 qPrintable(lines[2]));
    }

    void aCalculationWithoutResult() {
        QTemporaryDir dir;
        // The same command without the script succeeds, so the failure below can only come from
        // the script.
        const Run good = batch({"--output", dir.path(), "--new", "test"});
        QCOMPARE(good.status, 0);
        // The doubled backslash puts a backslash and an n into the argument, not a line break. The
        // script gives the starting word but no end word.
        const Run r = batch(
            {"--output", dir.path(), "--set", "script=w:EXPERIMENT_STARTING\\nno-end", "--new", "test"});
        QCOMPARE(r.status, 1);
        // An engine that ends without its end word is named with how it ended.
        QCOMPARE(r.err,
                 QString("Untitled: The calculation ended without a result. The simulation engine ended "
                         "with status 0 before it finished.\n"));
    }
};

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
