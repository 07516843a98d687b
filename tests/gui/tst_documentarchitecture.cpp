// The document architecture with the test document: save and reopen, refused files, one window per
// file, Save As, untitled names, the modified flag and the question on close.
#include "Alerts.h"
#include "DocumentController.h"
#include "GuiTestSupport.h"
#include "TestDocument.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <unistd.h>

using namespace guitest;

namespace {

// While an object of this type lives, questions get a fixed answer instead of a dialog, and their
// texts are collected. The handler keeps a pointer to the object, so it must stay where it was
// built and not be copied.
struct Answers {
    QStringList asked;
    explicit Answers(int answer) {
        Questions::setAnswerer([this, answer](const QString& message) {
            asked << message;
            return answer;
        });
    }
    // An empty function takes the handler away again. Otherwise the next question would write into
    // an object that is gone.
    ~Answers() { Questions::setAnswerer({}); }
};

DocumentController* controller() {
    return DocumentController::shared();
}

// The document belongs to the controller, so callers must not delete it. The cast relies on the
// kind "Test" making TestDocument objects, as set up by registerKind.
TestDocument* newTestDocument() {
    return static_cast<TestDocument*>(controller()->newDocument("Test"));
}

// The count is at 0, the seed at 4 and the value at 8, little-endian. The parameter types decide
// how many bytes are written, so record(1, 1, 1) still stores its last 1 as an eight-byte double.
QByteArray record(qint32 count, qint32 seed, double value) {
    QByteArray data(16, '\0');
    qToLittleEndian(count, data.data());
    qToLittleEndian(seed, data.data() + 4);
    qToLittleEndian(value, data.data() + 8);
    return data;
}

} // namespace

// The tests work on the one shared controller, so open documents would carry over from test to
// test. cleanup, which QtTest calls after each test and each data row, empties it.
class TestDocumentArchitecture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        TestDocument::registerKind();
    }

    void cleanup() {
        controller()->closeAllDocuments();
        // Closed documents and windows may still be waiting for deletion. Carrying it out for all
        // receivers now keeps them out of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void saveAndReopen() {
        QTemporaryDir dir;
        const QString path = dir.filePath("run one.orvtest");
        TestDocument* d = newTestDocument();
        // The field starts with 0.5 and the typed 5 is added to it, which gives the 0.55 in the
        // saved record. The count 3 and the seed 7 are the defaults.
        QTest::keyClicks(d->valueTextField, "5");
        QVERIFY(d->isModified());
        QVERIFY(d->parametersWindow()->isWindowModified());
        QVERIFY(d->saveToFile(path));
        QVERIFY(!d->isModified());
        QCOMPARE(d->displayName(), QString("run one"));
        // "[*]" is Qt's placeholder: the title bar shows an asterisk there while the window is
        // modified, and windowTitle() returns it as written.
        QCOMPARE(d->parametersWindow()->windowTitle(), QString("run one[*]"));
        QCOMPARE(readFile(path), record(3, 7, 0.55));
        QCOMPARE(controller()->recentDocuments().value(0), QFileInfo(path).absoluteFilePath());
        // The document must be closed first. openDocument returns a document that is already open,
        // and the file would not be read again.
        d->close();

        auto* reopened = static_cast<TestDocument*>(controller()->openDocument(path));
        QVERIFY(reopened);
        QCOMPARE(reopened->params.value, 0.55);
        QCOMPARE(reopened->valueTextField->text(), QString("0.55"));
        QVERIFY(!reopened->isModified());
        QCOMPARE(reopened->fileName(), QFileInfo(path).absoluteFilePath());
    }

    void refusedFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: do not create
        QTest::addColumn<QString>("reason");

        QTest::addRow("shorter than the record")
            << "short.orvtest" << QByteArray("abc")
            << "The file is too short: it holds 3 bytes, and a Test document holds at least 16.";
        QTest::addRow("empty")
            << "empty.orvtest" << QByteArray("")
            << "The file is too short: it holds 0 bytes, and a Test document holds at least 16.";
        // 32 bytes would be enough for a Test record, so the extension alone is the reason for the
        // refusal.
        QTest::addRow("unknown extension")
            << "notes.txt" << QByteArray(32, 'x') << "Files ending in .txt are not Orvane documents.";
        QTest::addRow("no extension") << "plain" << QByteArray(32, 'x') << "The file has no extension";
        QTest::addRow("kind not available yet")
            << "table.lifetable" << QByteArray(400, '\0')
            << "Life Table experiments are not available in this version of Orvane yet.";
        QTest::addRow("missing") << "gone.orvtest" << QByteArray() << "There is no file";
    }

    void refusedFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // QByteArray("") is empty but not null, so that row does create a file, of 0 bytes. Only
        // the row with QByteArray() leaves the file missing.
        if (!content.isNull())
            QVERIFY(writeFile(path, content));
        AlertCatcher alerts;
        QCOMPARE(controller()->openDocument(path), nullptr);
        QCOMPARE(alerts.messages,
                 QStringList{QString("The document \u201C%1\u201D could not be opened.").arg(name)});
        QVERIFY2(alerts.informatives.first().contains(reason), qPrintable(alerts.informatives.first()));
        QVERIFY(controller()->documents().isEmpty());
    }

    void unreadableFile() {
        // File permissions do not stop root, so the file would open and the test would fail for no
        // good reason.
        if (geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir dir;
        const QString path = dir.filePath("locked.orvtest");
        QVERIFY(writeFile(path, record(1, 1, 1)));
        // The content is a complete record, and only the missing right to read can make the
        // opening fail.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        AlertCatcher alerts;
        QCOMPARE(controller()->openDocument(path), nullptr);
        QVERIFY(alerts.informatives.first().startsWith("Orvane cannot read"));
    }

    void aLongerFileIsReadFromItsRecord() {
        QTemporaryDir dir;
        const QString path = dir.filePath("long.orvtest");
        QVERIFY(writeFile(path, record(4, 9, 2.5) + QByteArray("tail")));
        auto* d = static_cast<TestDocument*>(controller()->openDocument(path));
        QVERIFY(d);
        QCOMPARE(d->params.count, 4);
        QCOMPARE(d->params.value, 2.5);
    }

    void oneWindowPerFile() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("sub");
        const QString path = dir.filePath("a.orvtest");
        QVERIFY(writeFile(path, record(1, 2, 3)));
        Document* first = controller()->openDocument(path);
        QVERIFY(first);
        // The detour through "sub" names the same file in other words, so the controller has to
        // compare resolved paths and not the texts. The folder exists so that the path can be
        // followed.
        QCOMPARE(controller()->openDocument(dir.filePath("sub/../a.orvtest")), first);
        QCOMPARE(controller()->documents().size(), 1);
    }

    void saveAsOfAnOpenFile() {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.orvtest");
        const QString b = dir.filePath("b.orvtest");
        QVERIFY(writeFile(a, record(1, 2, 3)));
        auto* opened = static_cast<TestDocument*>(controller()->openDocument(a));
        TestDocument* untitled = newTestDocument();

        // Another document may not be saved over a file that is open.
        AlertCatcher alerts;
        QVERIFY(!untitled->saveToFile(a));
        QCOMPARE(alerts.informatives.value(0),
                 QString("That file is open in another window. Close it first, or choose another name."));
        QCOMPARE(readFile(a), record(1, 2, 3));
        QVERIFY(untitled->isUntitled());

        // Save As moves the open document to the new file and leaves the old one as it was.
        opened->valueTextField->setText("8");
        QVERIFY(opened->saveToFile(b));
        QCOMPARE(opened->displayName(), QString("b"));
        QCOMPARE(readFile(b), record(1, 2, 8));
        QCOMPARE(readFile(a), record(1, 2, 3));
        // The first document has moved to b, so a is free again and opens as a new document.
        Document* again = controller()->openDocument(a);
        QVERIFY(again && again != opened);
        QCOMPARE(controller()->documentForFile(b), opened);
    }

    void aFailedSaveKeepsTheDocumentAsItWas() {
        QTemporaryDir dir;
        TestDocument* d = newTestDocument();
        QTest::keyClicks(d->valueTextField, "1");
        AlertCatcher alerts;
        // The folder does not exist, so the file cannot be created. The document must not take on
        // the new name or lose its modified mark.
        QVERIFY(!d->saveToFile(dir.filePath("no such folder/x.orvtest")));
        QCOMPARE(alerts.messages, QStringList{"The document \u201CUntitled\u201D could not be saved."});
        QVERIFY(d->isUntitled());
        QVERIFY(d->isModified());
    }

    void untitledNames() {
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << newTestDocument()->displayName();
        QCOMPARE(names, (QStringList{"Untitled", "Untitled 2", "Untitled 3"}));
        QCOMPARE(
            static_cast<TestDocument*>(controller()->documents().at(1))->parametersWindow()->windowTitle(),
            QString("Untitled 2[*]"));
        // With no document left the numbering starts over, and the next one is plain "Untitled"
        // again.
        controller()->closeAllDocuments();
        QCOMPARE(newTestDocument()->displayName(), QString("Untitled"));
    }

    void closingAModifiedDocument_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addRow("cancel") << int(Questions::Cancel) << false;
        QTest::addRow("don't save") << int(Questions::DontSave) << true;
    }

    void closingAModifiedDocument() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        TestDocument* d = newTestDocument();
        TestDocument* unmodified = newTestDocument();
        QTest::keyClicks(d->countTextField, "4");
        Answers answers(answer);
        d->parametersWindow()->close();
        QCOMPARE(answers.asked,
                 QStringList{"Do you want to save the changes made to the document \u201CUntitled\u201D?"});
        QCOMPARE(controller()->documents().contains(d), !closes);
        // Quitting asks about the modified documents only.
        answers.asked.clear();
        // After Cancel the first document is still open and modified, so quitting asks once more
        // and is stopped: false, one question. After "don't save" only the unmodified one is left:
        // true, no question. The column "closes" therefore serves for both results.
        QCOMPARE(controller()->reviewUnsavedDocuments(), closes);
        QCOMPARE(answers.asked.size(), closes ? 0 : 1);
        unmodified->parametersWindow()->close();
        QVERIFY(!controller()->documents().contains(unmodified));
    }

    void revertReadsTheFileAgain() {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.orvtest");
        QVERIFY(writeFile(path, record(2, 2, 1.5)));
        auto* d = static_cast<TestDocument*>(controller()->openDocument(path));
        // The field shows 1.5 from the file. Without clearing it, the typed 9 would make it 1.59.
        d->valueTextField->clear();
        QTest::keyClicks(d->valueTextField, "9");
        // Reverting asks first, and this answer lets it go ahead.
        Answers yes(1);
        d->revertToSaved();
        QCOMPARE(d->valueTextField->text(), QString("1.5"));
        QVERIFY(!d->isModified());
    }
};

QTEST_MAIN(TestDocumentArchitecture)
#include "tst_documentarchitecture.moc"
