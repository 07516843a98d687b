// A save that meets a full disk fails, says why, and leaves the file that was there as it was: for a
// document and for every kind of file the batch mode writes. Runs on a small file system of its own
// (small_disk.sh), which the test fills; where none can be mounted, a file size limit makes the writes
// fail in the same way (the save meets the limit part way, as it would meet the end of the disk).

#include "DocumentKind.h"
#include "GuiTestSupport.h"
#include "PopGenDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <csignal>
#include <sys/resource.h>

using namespace guitest;

namespace {

QString smallDisk() {
    return qEnvironmentVariable("ORVANE_SMALL_DISK");
}

// Lowers the file size limit of this process and of what it starts; writes past it fail with EFBIG.
void limitFileSizes(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Fills the file system with one file until the system refuses more; returns the file's path.
QString fillDisk(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral(".filler"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        qFatal("cannot make the filler");
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size()) {
    }
    // The last partial block, byte by byte.
    while (f.write("x", 1) == 1) {
    }
    return path;
}

// Every file of a folder (the filler excepted) with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".filler")))
            files.insert(QFileInfo(path).fileName(), readFile(path));
    }
    return files;
}

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run batch(const QStringList& args) {
    QProcess p;
    p.start(kOrvane, QStringList{"--batch"} + args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

    QTemporaryDir _ownFolder;
    rlimit _limit{};

    QString folder() const { return smallDisk().isEmpty() ? _ownFolder.path() : smallDisk(); }

    // Fills the small disk, or else limits file sizes below any file the test saves.
    void refuseWrites() {
        if (!smallDisk().isEmpty())
            fillDisk(smallDisk());
        else
            limitFileSizes(16);
    }

    static QString systemReason() {
        return smallDisk().isEmpty() ? QStringLiteral("File too large")
                                     : QStringLiteral("No space left on device");
    }

    QStringList filesLeft() const {
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(_ownFolder.isValid());
        // A write past the limit fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_limit);
        registerDocumentClasses();
    }

    void cleanup() {
        setrlimit(RLIMIT_FSIZE, &_limit);
        // Each test starts on an empty folder.
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(folder()).filePath(name));
    }

    void aDocumentSaveKeepsTheOldFile() {
        auto d = std::make_unique<WithEngineOfThisBuild<PopGenDocument>>();
        d->setKind(*DocumentKinds::byTypeName(QStringLiteral("Orvane Genetics")));
        d->makeWindowControllers();
        const QString path = QDir(folder()).filePath(QStringLiteral("mine.popgen"));
        QVERIFY(d->saveToFile(path));
        const QByteArray before = readFile(path);
        QCOMPARE(before.size(), 72);

        refuseWrites();
        d->params.generations = 77;
        d->synchronizeUserInterfaceToParams();
        AlertCatcher alerts;
        QVERIFY(!d->saveToFile(path));
        QCOMPARE(alerts.messages, QStringList{"The document \u201Cmine\u201D could not be saved."});
        QVERIFY2(alerts.informatives.value(0).contains(systemReason()),
                 qPrintable(alerts.informatives.value(0)));
        QCOMPARE(readFile(path), before);
        // No half-written temporary file is left beside it.
        QCOMPARE(filesLeft(), QStringList{"mine.popgen"});
    }

    // Every kind of output (the four picture formats, the reports, the trial tables, the plot code) meets
    // the full disk: the run fails with the system's reason and the earlier run's files stay as they were.
    void batchOutputsKeepTheOldFiles() {
        const QString out = folder();
        const QStringList args{
            "--output",       out,     "--format", "pdf,png,svg,tif", "--size",           "160x120",
            "--plot-code",    "--set", "drift=1",  "--set",           "numberOfTrials=3", "--set",
            "generations=20", "--new", "genetics", "--new",           "competition"};
        const Run first = batch(args + QStringList{"--set", "randomSeed=1"});
        QCOMPARE(first.status, 0);
        const QMap<QString, QByteArray> before = snapshot(out);
        for (const char* suffix : {".pdf", ".png", ".svg", ".tif", " Parameters.txt", " Results.txt",
                                   " Trials.txt", " Trials.tex", " Plot Code.txt"}) {
            bool found = false;
            for (const QString& name : before.keys())
                found = found || name.endsWith(QLatin1String(suffix));
            QVERIFY2(found, suffix);
        }

        refuseWrites();
        const Run second = batch(args + QStringList{"--set", "randomSeed=2"});
        QCOMPARE(second.status, 1);
        QVERIFY2(second.err.contains(systemReason()), qPrintable(second.err));
        QCOMPARE(snapshot(out), before);
    }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
