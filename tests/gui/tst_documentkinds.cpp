// Every experiment kind through the same table: its registration and window, the files it refuses or
// survives (short, long, random, extreme values, special files), absurd work refused before the engine
// starts, and the batch mode's refusals and outputs with the engine of this build, its analysis file
// beside what the results window's pane shows.

#include "CompetitionDocument.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "GuiTestSupport.h"
#include "LifeTableDocument.h"
#include "PlotWindowController.h"
#include "PopGenDocument.h"
#include "PopGrowthDocument.h"
#include "PredatorPreyDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <sys/stat.h>

using namespace guitest;

namespace {

const char* const kKinds[] = {"growth", "predatorprey", "genetics", "lifetable", "competition"};

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run batch(const QStringList& args) {
    QProcess p;
    p.start(kOrvane, QStringList{"--batch"} + args);
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

const DocumentKind& kindNamed(const QString& batchName) {
    const DocumentKind* k = DocumentKinds::byBatchName(batchName);
    if (!k)
        qFatal("no kind %s", qPrintable(batchName));
    return *k;
}

// A new document's file, as the application saves it.
QByteArray newDocumentFile(const DocumentKind& kind) {
    std::unique_ptr<OrvaneDocument> d(kind.create());
    d->makeWindowControllers();
    return d->dataOfType(kind.typeName);
}

// Opens a file as the application does; the document (null when refused) and the refusal's text.
std::unique_ptr<OrvaneDocument> open(const QString& path, QString* informative) {
    QString message;
    return std::unique_ptr<OrvaneDocument>(
        DocumentController::shared()->makeDocumentWithContentsOfFile(path, &message, informative));
}

// A document of the kind that runs the engine of this build in this process.
std::unique_ptr<OrvaneDocument> withEngineOfThisBuild(const QString& kind) {
    if (kind == "growth")
        return std::make_unique<WithEngineOfThisBuild<PopGrowthDocument>>();
    if (kind == "predatorprey")
        return std::make_unique<WithEngineOfThisBuild<PredatorPreyDocument>>();
    if (kind == "genetics")
        return std::make_unique<WithEngineOfThisBuild<PopGenDocument>>();
    if (kind == "lifetable")
        return std::make_unique<WithEngineOfThisBuild<LifeTableDocument>>();
    return std::make_unique<WithEngineOfThisBuild<CompetitionDocument>>();
}

void addKindRows() {
    for (const char* kind : kKinds)
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace

class TestDocumentKinds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        registerDocumentClasses();
        QVERIFY(QFileInfo(kOrvane).isExecutable());
    }

    void registrationAndWindow_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }

    // Each kind makes its document, knows itself by extension and MIME type, and has the outlets the
    // base needs in a window that fits the screen of a small laptop.
    void registrationAndWindow() {
        QFETCH(QString, kind);
        const DocumentKind& k = kindNamed(kind);
        QVERIFY(k.isAvailable());
        QCOMPARE(DocumentKinds::byExtension(k.extension), &k);
        QCOMPARE(k.mimeType, "application/x-orvane-" + k.extension);
        std::unique_ptr<OrvaneDocument> d(k.create());
        QCOMPARE(d->kind().typeName, k.typeName);
        d->makeWindowControllers();
        QCOMPARE(d->parametersWindow()->objectName(), k.layoutName);
        QVERIFY(d->calculateButton());
        QVERIFY(d->progressIndicator());
        QVERIFY(d->parametersWindow()->findChild<QAbstractButton*>("helpButton"));
        QCOMPARE(d->calculateButton()->text(), QString("Calculate"));
        const QSize size = d->parametersWindow()->sizeHint();
        QVERIFY2(size.width() <= 1280 && size.height() <= 760,
                 qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
        QCOMPARE(d->titleForPlotWindow(), k.plotWindowTitle.arg(d->displayName()));
        // A new document's file reads back as itself.
        QTemporaryDir dir;
        const QString path = dir.filePath("new." + k.extension);
        const QByteArray file = newDocumentFile(k);
        QVERIFY(writeFile(path, file));
        QString why;
        auto reopened = open(path, &why);
        QVERIFY2(reopened, qPrintable(why));
        reopened->makeWindowControllers();
        QCOMPARE(reopened->dataOfType(k.typeName), file);
    }

    void hostileFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("why"); // part of the refusal
        for (const char* kind : kKinds) {
            // A fixed record reads its first bytes; the life table's table says how long it is.
            const bool fixed = QString(kind) != "lifetable";
            QTest::addRow("%s: empty", kind) << kind << "empty" << false << "too short";
            QTest::addRow("%s: short by one", kind) << kind << "short" << false << "";
            QTest::addRow("%s: trailing bytes", kind) << kind << "trailing" << true << "";
            QTest::addRow("%s: random bytes", kind) << kind << "random" << fixed << "";
            QTest::addRow("%s: every byte 0xff", kind) << kind << "ones" << fixed << "";
            QTest::addRow("%s: a folder", kind) << kind << "folder" << false << "is a folder";
            QTest::addRow("%s: a pipe", kind) << kind << "fifo" << false << "not a regular file";
            QTest::addRow("%s: a link to /dev/zero", kind)
                << kind << "device" << false << "not a regular file";
        }
    }

    // Whatever the bytes, a file opens or is refused with a reason; nothing blocks, crashes or reads on
    // without end. A file that opens can be shown and saved again.
    void hostileFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, damage);
        QFETCH(bool, opens);
        QFETCH(QString, why);
        const DocumentKind& k = kindNamed(kind);
        const QByteArray good = newDocumentFile(k);
        QTemporaryDir dir;
        const QString path = dir.filePath("hostile." + k.extension);
        QByteArray bytes;
        if (damage == "short")
            bytes = good.left(good.size() - 1);
        else if (damage == "trailing")
            bytes = good + QByteArray(100, 'z');
        else if (damage == "random") {
            bytes.resize(good.size());
            QRandomGenerator generator(7);
            for (char& c : bytes)
                c = char(generator.bounded(256));
        } else if (damage == "ones")
            bytes = QByteArray(good.size(), char(0xff));
        if (damage == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (damage == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (damage == "device")
            QVERIFY(QFile::link("/dev/zero", path));
        else
            QVERIFY(writeFile(path, bytes));

        QString informative;
        auto d = open(path, &informative);
        QCOMPARE(bool(d), opens);
        if (!opens) {
            QVERIFY(!informative.isEmpty());
            QVERIFY2(informative.contains(why), qPrintable(informative));
            return;
        }
        d->makeWindowControllers();
        const QString copy = dir.filePath("copy." + k.extension);
        QVERIFY(d->saveToFile(copy));
        QVERIFY(QFileInfo(copy).size() >= good.size() - 8);
    }

    void absurdWork_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<QString>("names"); // part of the refusal naming what to lower
        QTest::addRow("genetics") << "genetics" << QStringList{"generations=2147483647"} << "generations";
        QTest::addRow("genetics trials")
            << "genetics" << QStringList{"drift=1", "numberOfTrials=2000000", "generations=100"}
            << "number of trials";
        QTest::addRow("growth") << "growth" << QStringList{"timeIntervals=1e12"} << "time intervals";
        QTest::addRow("growth tiny step") << "growth" << QStringList{"pointStep=1e-300"} << "point step";
        QTest::addRow("competition") << "competition" << QStringList{"pointStep=1e-9"} << "point step";
        QTest::addRow("predator-prey")
            << "predatorprey" << QStringList{"timeIntervals=1e15"} << "time intervals";
        QTest::addRow("life table") << "lifetable" << QStringList{"timePeriods=2147483647"} << "time periods";
    }

    // Work that would not fit in memory is refused before the engine starts, naming what to lower.
    void absurdWork() {
        QFETCH(QString, kind);
        QFETCH(QStringList, sets);
        QFETCH(QString, names);
        QStringList args{"--output", QDir::tempPath()};
        for (const QString& s : sets)
            args << "--set" << s;
        QElapsedTimer timer;
        timer.start();
        const Run r = batch(args << "--new" << kind);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("This calculation is too large.") && r.err.contains(names),
                 qPrintable(r.err));
        QVERIFY(timer.elapsed() < 60000);
    }

    void analysisInPaneAndFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<QString>("firstLine");
        QTest::addRow("growth") << "growth"
                                << QStringList{"modelType=1", "differenceEquation=1", "rateOfIncrease=2.2"}
                                << "Exact N(T): 100";
        QTest::addRow("predatorprey") << "predatorprey" << QStringList{"integratorType=0"}
                                      << "Equilibrium: prey = 83.3333, predator = 3.3333";
        QTest::addRow("genetics") << "genetics"
                                  << QStringList{"simulateGeneticSelection=1", "genotypeAaFitness=1.1",
                                                 "drift=1", "numberOfTrials=20", "populationSize=20"}
                                  << "Selection: overdominance";
        QTest::addRow("lifetable") << "lifetable" << QStringList{"lifeTable=100,1,0;50,0.5,1;25,0.25,1"}
                                   << "Dominant eigenvalue (lambda): 0.884646";
        QTest::addRow("competition") << "competition" << QStringList{}
                                     << "Outcome (theory): stable coexistence";
    }

    // The batch mode's "D Analysis.txt" holds, line for line, what the results window's pane shows after
    // the same calculation in the application.
    void analysisInPaneAndFile() {
        QFETCH(QString, kind);
        QFETCH(QStringList, sets);
        QFETCH(QString, firstLine);
        sets << "randomSeed=5";
        QTemporaryDir dir;
        QStringList args{"--output", dir.path(), "--format", "png", "--size", "200x150"};
        for (const QString& set : sets)
            args << "--set" << set;
        const Run r = batch(args << "--new" << kind);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QString file = QString::fromUtf8(readFile(dir.filePath("Untitled Analysis.txt")));
        QVERIFY2(file.startsWith(firstLine + '\n') && file.endsWith('\n'), qPrintable(file));

        std::unique_ptr<OrvaneDocument> d = withEngineOfThisBuild(kind);
        d->makeWindowControllers();
        for (const QString& set : sets) {
            const QStringList nameAndValue = set.split('=');
            QVERIFY(d->setBatchParameter(nameAndValue[0], nameAndValue[1], nullptr));
        }
        d->synchronizeUserInterfaceToParams();
        bool delivered = false;
        calculate(*d, &delivered);
        QVERIFY(delivered);
        PlotWindowController* w = d->plotWindowController();
        QVERIFY(!w->analysisPane()->isHidden());
        QCOMPARE(w->analysisTextField()->text() + '\n', file);
    }

    void batchRunsEveryKind_data() {
        QTest::addColumn<QString>("kind");
        addKindRows();
    }

    // A new document of each kind calculates through the real engine and writes its plots, reports and
    // (with --plot-code, for the kinds that generate it) its plot code; a --set value of the wrong kind is
    // refused with the field's name.
    void batchRunsEveryKind() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const Run r = batch(
            {"--output", dir.path(), "--format", "png", "--size", "200x150", "--plot-code", "--new", kind});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(!r.out.isEmpty());
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QVERIFY(files.contains("Untitled Parameters.txt"));
        QVERIFY(files.contains("Untitled Results.txt"));
        QVERIFY(files.contains("Untitled Analysis.txt"));
        QVERIFY(!files.filter(QRegularExpression("^Untitled - .*\\.(png|txt)$")).isEmpty());
        const bool generates = !kindNamed(kind).plotTemplate.isEmpty();
        QCOMPARE(files.contains("Untitled Plot Code.txt"), generates);
        for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith("Untitled: "), qPrintable(line));

        const Run bad = batch({"--output", dir.path(), "--set", "randomSeed=x", "--new", kind});
        QCOMPARE(bad.status, 1);
        QVERIFY2(bad.err.contains("randomSeed"), qPrintable(bad.err));
        const Run unknown = batch({"--output", dir.path(), "--set", "noSuchParameter=1", "--new", kind});
        QCOMPARE(unknown.status, 2);
        QVERIFY(unknown.err.contains("noSuchParameter"));
    }
};

QTEST_MAIN(TestDocumentKinds)
#include "tst_documentkinds.moc"
