// The population genetics document with its windows: the selection and drift boxes, reading the window,
// the 72-byte file through save and open, calculations through the real engine with the trials table and
// its exports, and the batch mode of the real application.
#include "Alerts.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "FileSaving.h"
#include "GuiTestSupport.h"
#include "PlotWindowController.h"
#include "PopGenDocument.h"
#include "RecordKeys.h"
#include "UserSettings.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <memory>

using namespace guitest;

namespace {

using PopGenUnderTest = WithEngineOfThisBuild<PopGenDocument>;

// Makes a document ready for use, windows included, and hands it to the caller. The kind is looked
// up in the registry and set before the windows are made, so initTestCase must have registered the
// document classes first.
std::unique_ptr<PopGenUnderTest> makeDocument() {
    auto d = std::make_unique<PopGenUnderTest>();
    d->setKind(*DocumentKinds::byTypeName(QStringLiteral("Orvane Genetics")));
    d->makeWindowControllers();
    return d;
}

// Finds a text field by its object name. It takes the base class, so it also serves documents that
// the controller opened.
QLineEdit* field(OrvaneDocument& d, const char* name) {
    return child<QLineEdit>(d, name);
}

// Replaces a field's text by key presses, as a user would. Selecting all and pressing Backspace
// clears the field even when the new text is empty and sends no keys. A disabled field ends the
// helper before any key is sent, so the check box that enables it has to be on first, such as
// drift for the population size.
void type(OrvaneDocument& d, const char* name, const QString& text) {
    QLineEdit* f = field(d, name);
    QVERIFY2(f->isEnabled(), name);
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
}

// Accepts the next file dialog once it shows, noting the file it proposed.
// The next save dialog is accepted with the file it proposes.
void acceptNextFileDialog(QString* proposed) {
    // The chooser works for one dialog only. The string behind the pointer must live until the
    // dialog has been answered, and it stays empty if no dialog comes.
    FileSaving::setChooser([proposed](QWidget*, const FileSaving::Request& r) {
        const QString path = QDir(r.preferredFolder).filePath(r.proposedName);
        *proposed = path;
        // The reset replaces the function that is running, so it comes after the captured pointer
        // has been used; from here on only the local path is needed.
        FileSaving::setChooser({});
        return path;
    });
}

} // namespace

// Each test works on a document of its own, while the registered kinds and the setting overrides
// from initTestCase apply to all of them. The record in params and the fields in the window are
// separate copies: a test that changes one side calls the matching synchronize method, or an
// operation that does so, before it looks at the other.
class TestPopGenDocument : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. If a check fails here, Qt Test runs none of them, so a missing
    // engine shows up as one clear failure.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        registerDocumentClasses();
        QVERIFY(QFileInfo(kEvaluator).isExecutable());
        QString why;
        // The overrides make the engine's arguments independent of the settings on the machine.
        // The threshold comes back as 0.00010000 in the vector checked in
        // calculationsThroughTheEngine.
        QVERIFY(UserSettings::setOverride("popGeneticsFixationLossThreshold", "0.0001", &why));
        QVERIFY(UserSettings::setOverride("popGeneticsStopOnFixationOrLoss", "true", &why));
    }

    void theKind() {
        const DocumentKind* kind = DocumentKinds::byBatchName("genetics");
        QVERIFY(kind && kind->isAvailable());
        QCOMPARE(kind->typeName, QString("Orvane Genetics"));
        // The pointers are compared, so the batch name and the file extension must lead to the
        // same registered object, not just to equal ones.
        QCOMPARE(DocumentKinds::byExtension("popgen"), kind);
        // The caller owns what create() returns, hence the unique_ptr around it.
        std::unique_ptr<OrvaneDocument> d(kind->create());
        QVERIFY(qobject_cast<PopGenDocument*>(d.get()));
    }

    void toggles_data() {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("drift");
        QTest::addColumn<bool>("byClick");
        QTest::addRow("shown: both off") << false << false << false;
        QTest::addRow("shown: selection only") << true << false << false;
        QTest::addRow("shown: drift only") << false << true << false;
        QTest::addRow("shown: both on") << true << true << false;
        QTest::addRow("clicked: both off") << false << false << true;
        QTest::addRow("clicked: selection only") << true << false << true;
        QTest::addRow("clicked: drift only") << false << true << true;
        QTest::addRow("clicked: both on") << true << true << true;
    }

    void toggles() {
        QFETCH(bool, selection);
        QFETCH(bool, drift);
        QFETCH(bool, byClick);
        auto d = makeDocument();
        auto* selectionBox = child<QCheckBox>(*d, "selectionCheckBox");
        auto* driftBox = child<QCheckBox>(*d, "driftCheckBox");
        // Shown from the record, or shown the other way round and then clicked.
        d->params.simulateGeneticSelection = (selection != byClick) ? 1 : 0;
        // Comparing two booleans with != flips the first when the second is true. For "clicked:
        // drift only" drift and byClick are both true, so the record starts at 0 and the click
        // turns the box on. For "shown: drift only" byClick is false and the record starts at 1.
        d->params.drift = (drift != byClick) ? 1 : 0;
        // The record was changed directly, so the window has to be brought up to date before the
        // boxes are shown or clicked.
        d->synchronizeUserInterfaceToParams();
        d->parametersWindow()->show();
        if (byClick) {
            // The click goes near the left edge, where the box itself is drawn. The middle of a
            // wide check box can lie beyond its label, where a click has no effect.
            QTest::mouseClick(selectionBox, Qt::LeftButton, {}, QPoint(8, selectionBox->height() / 2));
            QTest::mouseClick(driftBox, Qt::LeftButton, {}, QPoint(8, driftBox->height() / 2));
        }
        QCOMPARE(selectionBox->isChecked(), selection);
        QCOMPARE(driftBox->isChecked(), drift);
        // These names differ only in the case of AA, Aa and aa, so the lookup depends on exact
        // spelling. Labels and fields have to follow the selection box together, whether it was
        // set from the record or clicked.
        for (const char* name :
             {"genotypeAAFitnessLabel", "genotypeAaFitnessLabel", "genotypeaaFitnessLabel",
              "genotypeAAFitnessTextField", "genotypeAaFitnessTextField", "genotypeaaFitnessTextField"})
            QVERIFY2(child<QWidget>(*d, name)->isEnabled() == selection, name);
        for (const char* name : {"populationSizeLabel", "numberOfTrialsLabel", "populationSizeTextField",
                                 "numberOfTrialsTextField"})
            QVERIFY2(child<QWidget>(*d, name)->isEnabled() == drift, name);
        // These two apply with or without selection and drift, so they stay enabled in all eight
        // rows.
        for (const char* name : {"generationsTextField", "alleleAFrequencyTextField"})
            QVERIFY2(child<QWidget>(*d, name)->isEnabled(), name);

        // Reads the boxes back into the record. In the clicked rows this must turn both flags
        // round from the values set above.
        d->synchronizeParamsToUserInterface();
        QCOMPARE(d->params.simulateGeneticSelection, selection ? 1 : 0);
        QCOMPARE(d->params.drift, drift ? 1 : 0);
    }

    void readingTheWindow_data() {
        QTest::addColumn<QString>("generations");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<int>("expectedGenerations");
        QTest::addColumn<double>("expectedFrequency");
        QTest::addColumn<int>("expectedTrials");
        QTest::addColumn<int>("expectedMultiple");
        // Five trials are more than one, so the multiple-trials flag is derived as 1.
        QTest::addRow("plain") << "250"
                               << "0.25"
                               << "5" << 250 << 0.25 << 5 << 1;
        // Leading blanks are skipped and reading stops at the first character that does not belong
        // to the number: " 12abc" gives 12 and "1e-2x" gives 0.01. A single trial leaves the
        // multiple-trials flag at 0.
        QTest::addRow("leading number of the text") << " 12abc"
                                                    << "1e-2x"
                                                    << "1" << 12 << 0.01 << 1 << 0;
        QTest::addRow("not a number reads as 0") << "abc"
                                                 << ""
                                                 << "many" << 0 << 0.0 << 0 << 0;
        // Negative numbers reach the record unchanged; reading the window does not clamp them.
        // Minus two trials do not count as several, so the flag is 0.
        QTest::addRow("negative") << "-3"
                                  << "-0.5"
                                  << "-2" << -3 << -0.5 << -2 << 0;
    }

    void readingTheWindow() {
        QFETCH(QString, generations);
        QFETCH(QString, frequency);
        QFETCH(QString, trials);
        auto d = makeDocument();
        // The trials field is enabled only with drift on, and type() refuses a disabled field.
        child<QCheckBox>(*d, "driftCheckBox")->setChecked(true);
        type(*d, "generationsTextField", generations);
        type(*d, "alleleAFrequencyTextField", frequency);
        type(*d, "numberOfTrialsTextField", trials);
        d->synchronizeParamsToUserInterface();
        // QTEST compares with the named column of the current row and needs both sides to have the
        // same type, hence the conversion to int.
        QTEST(int(d->params.generations), "expectedGenerations");
        QTEST(d->params.alleleAFrequency, "expectedFrequency");
        QTEST(int(d->params.numberOfTrials), "expectedTrials");
        QTEST(int(d->params.multipleTrials), "expectedMultiple");
    }

    void saveAndOpen() {
        QTemporaryDir dir;
        auto d = makeDocument();
        type(*d, "generationsTextField", "120");
        type(*d, "alleleAFrequencyTextField", "0.3");
        child<QCheckBox>(*d, "selectionCheckBox")->setChecked(true);
        type(*d, "genotypeAAFitnessTextField", "0.9");
        type(*d, "genotypeaaFitnessTextField", "0.75");
        // Typed with drift on, then drift switched off: the record keeps what was typed.
        child<QCheckBox>(*d, "driftCheckBox")->setChecked(true);
        type(*d, "populationSizeTextField", "37");
        type(*d, "numberOfTrialsTextField", "6");
        child<QCheckBox>(*d, "driftCheckBox")->setChecked(false);
        // A negative seed shows that the sign survives in the file.
        d->params.randomSeed = -123456;
        const QString path = dir.filePath("saved.popgen");
        // The test does not synchronize the record itself, so saving has to read the typed values
        // from the window first.
        QVERIFY(d->saveToFile(path));

        // The layout, written out independently of the record's own code.
        QByteArray expected(72, '\0');
        char* p = expected.data();
        // Numbers are little-endian whatever the machine. Integers take 4 bytes and doubles 8, and
        // the doubles begin at multiples of 8: 8 to 39 for the frequency and the three fitness
        // values, and 56 to 63. Moving a field would make existing files unreadable.
        qToLittleEndian<qint32>(120, p + 0);
        qToLittleEndian<qint32>(37, p + 4);
        qToLittleEndian<double>(0.3, p + 8);
        qToLittleEndian<double>(0.9, p + 16);
        // The Aa fitness was not typed, so this is the value a new document starts with.
        qToLittleEndian<double>(1.0, p + 24);
        qToLittleEndian<double>(0.75, p + 32);
        qToLittleEndian<qint32>(6, p + 40);
        qToLittleEndian<qint32>(1, p + 44);
        qToLittleEndian<qint32>(1, p + 48);
        // This is the drift flag, 0 because the box was switched off last. The 37 and the 6 above
        // are still saved, although their fields were disabled by then.
        qToLittleEndian<qint32>(0, p + 52);
        qToLittleEndian<double>(0.0, p + 56);
        qToLittleEndian<qint32>(-123456, p + 64);
        QCOMPARE(readFile(path), expected);

        // A file written elsewhere, with something in the padding and a longer tail: read from its first 72
        // bytes, shown in the window, and written back with the same padding.
        QByteArray foreign = expected;
        // The first and the last of the four padding bytes are marked, so a copy that keeps only
        // part of them would show.
        foreign[68] = char(0xde);
        foreign[71] = char(0x7f);
        qToLittleEndian<double>(0.5, foreign.data() + 56); // the unused epsilon comes back too
        const QString foreignPath = dir.filePath("foreign.popgen");
        QVERIFY(writeFile(foreignPath, foreign + QByteArray("trailing bytes")));
        QString message, informative;
        // Opens the file through the shared controller, as the application does, and takes
        // ownership of the result. A null result stands for a refused file, with the reason in the
        // two strings.
        std::unique_ptr<OrvaneDocument> opened(DocumentController::shared()->makeDocumentWithContentsOfFile(
            foreignPath, &message, &informative));
        QVERIFY2(opened, qPrintable(informative));
        // The fields exist only once the windows have been made, so this comes before any lookup.
        opened->makeWindowControllers();
        QCOMPARE(field(*opened, "generationsTextField")->text(), QString("120"));
        QCOMPARE(field(*opened, "alleleAFrequencyTextField")->text(), QString("0.3"));
        QCOMPARE(field(*opened, "genotypeaaFitnessTextField")->text(), QString("0.75"));
        QCOMPARE(field(*opened, "numberOfTrialsTextField")->text(), QString("6"));
        QVERIFY(child<QCheckBox>(*opened, "selectionCheckBox")->isChecked());
        QVERIFY(!child<QCheckBox>(*opened, "driftCheckBox")->isChecked());
        QVERIFY(!field(*opened, "populationSizeTextField")->isEnabled());
        const QString resaved = dir.filePath("resaved.popgen");
        QVERIFY(opened->saveToFile(resaved));
        // The resaved file equals the 72 foreign bytes without the tail. The numbers have been
        // through the text fields in between, so their display must not cost any precision here:
        // 0.3 has to come back bit for bit.
        QCOMPARE(readFile(resaved), foreign);

        // One byte short: refused, naming the file and the sizes.
        const QString shortPath = dir.filePath("short.popgen");
        QVERIFY(writeFile(shortPath, expected.left(71)));
        QVERIFY(
            !DocumentController::shared()->makeDocumentWithContentsOfFile(shortPath, &message, &informative));
        QVERIFY2(message.contains("short.popgen"), qPrintable(message));
        QVERIFY2(informative.contains("71") && informative.contains("72"), qPrintable(informative));
    }

    // One user's session: calculations with drift and several trials, a single trial, the trials window
    // closed, the exports, and the seed sequence carried through a save.
    void calculationsThroughTheEngine() {
        QTemporaryDir dir;
        auto d = makeDocument();
        // Saving first gives the document a folder and a name for the exports. The name contains
        // an underscore and a number sign because both need escaping in the TeX caption.
        QVERIFY(d->saveToFile(dir.filePath("my_run #2.popgen")));
        d->params.randomSeed = 1000;
        child<QCheckBox>(*d, "driftCheckBox")->setChecked(true);
        type(*d, "populationSizeTextField", "2");
        type(*d, "numberOfTrialsTextField", "5");

        bool delivered = false;
        d->parametersWindow()->show();
        d->parametersWindow()->activateWindow();
        // Activation takes effect only after the window system has answered, and a field gets the
        // keyboard focus only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(d->parametersWindow()));
        // calculate returns the argument vector the engine was given. Position 1 holds the
        // generations, 2 the population size, 3 the allele frequency, 4 to 6 the fitness values, 7
        // the trials, 10 the threshold and 11 the seed. Later calls look at position 11 alone.
        QCOMPARE(calculate(*d, &delivered, field(*d, "numberOfTrialsTextField")),
                 QStringList({"2", "500", "2", "0.500000", "1.000000", "1.000000", "1.000000", "5", "1", "1",
                              "0.00010000", "1000"}));
        QVERIFY(delivered);
        // The seed goes up by one for each calculation, not for each trial: five trials took it
        // from 1000 to 1001.
        QCOMPARE(d->params.randomSeed, 1001);

        PlotWindowController* plots = d->plotWindowController();
        QCOMPARE(plots->windowTitle(), QString("Genetics Graphics: my_run #2"));
        QCOMPARE(plots->plots().size(), 3);
        QVERIFY(plots->isVisible());
        // A missing key reads as "(none)", which keeps it apart from a comment that is there but
        // empty, as the third plot has.
        auto text = [](const orvane::DictionaryPtr& plot, const char* key) {
            const std::string* s = orvane::readString(*plot, key);
            return s ? QString::fromStdString(*s) : QString("(none)");
        };
        QCOMPARE(text(plots->plots()[0], orvane::keys::shortTitle), QString("Allele Frequency v. Time"));
        QCOMPARE(text(plots->plots()[1], orvane::keys::shortTitle), QString("Mean Fitness v. Time"));
        QCOMPARE(text(plots->plots()[2], orvane::keys::shortTitle),
                 QString("Mean Fitness v. Allele Frequency"));

        // Five rows, the window in front. With two individuals drift ends every trial long before
        // generation 500, so the plots' comment is the last trial's outcome at its last generation.
        QTableView* table = d->multipleTrialsResultsTable();
        QCOMPARE(table->model()->rowCount(), 5);
        QVERIFY(d->multipleTrialsWindow()->isVisible());
        QVERIFY(d->ownsWindow(d->multipleTrialsWindow())); // the menus' Save and Print act here too
        QCOMPARE(d->multipleTrialsWindow()->windowTitle(), QString("my_run #2 Data"));
        // Row 4 is the last of the five trials. Column 6 holds its outcome and column 5 the
        // generation at which it was reached.
        const QString outcome = cell(*d, 4, 6);
        const int lastGeneration = cell(*d, 4, 5).toInt();
        QVERIFY2(outcome == "Fixation" || outcome == "Loss", qPrintable(outcome));
        QVERIFY(lastGeneration > 0 && lastGeneration < 500);
        const QString comment = QString("%1 after %2 generations").arg(outcome).arg(lastGeneration);
        QCOMPARE(text(plots->plots()[0], orvane::keys::comment), comment);
        QCOMPARE(text(plots->plots()[1], orvane::keys::comment), comment);
        // This plot has no time axis, so the outcome after a number of generations is not repeated
        // on it.
        QCOMPARE(text(plots->plots()[2], orvane::keys::comment), QString());
        QCOMPARE(plots->commentTextField()->text(), comment);
        // The time axis ends where the last trial ended and not at the 500 generations asked for.
        QCOMPARE(orvane::readInt(*plots->plots()[0], orvane::keys::xMax), lastGeneration);
        // The table shows the frequency with four decimals, while the engine was given six.
        QCOMPARE(cell(*d, 0, 0), QString("0.5000"));
        QCOMPARE(cell(*d, 0, 1), QString("2"));

        // A second multiple-trials calculation adds its rows with their own parameters.
        type(*d, "numberOfTrialsTextField", "3");
        type(*d, "populationSizeTextField", "4");
        QCOMPARE(calculate(*d, &delivered).value(11), QString("1001"));
        QVERIFY(delivered);
        QCOMPARE(table->model()->rowCount(), 8);
        // Row 4 still belongs to the first calculation and row 5 starts the second, so each row
        // keeps the population size it was calculated with.
        QCOMPARE(cell(*d, 4, 1), QString("2"));
        QCOMPARE(cell(*d, 5, 1), QString("4"));

        // The analysis judged this run's trials on their whole course (each ends at its fixation or
        // loss), and only then were the rows kept for the table cut down to their final values: repeated
        // calculations pile up no columns. The last trial's columns stay with its plots.
        int fixed = 0, totalTime = 0;
        // Rows 5 to 7 are the three trials of the second calculation. The analysis covers this run
        // alone, so the first five rows must stay out of the sums.
        for (int row = 5; row < 8; ++row) {
            fixed += cell(*d, row, 6) == "Fixation";
            totalTime += cell(*d, row, 5).toInt();
        }
        // Gives the first analysis line with this beginning, or "(none)", so that a missing line
        // fails as a readable comparison.
        const auto line = [&](std::string_view start) {
            for (const std::string& l : plots->analysis())
                if (l.starts_with(start))
                    return QString::fromStdString(l);
            return QString("(none)");
        };
        // The lost trials are the rest of the three, which holds because none is undetermined.
        QCOMPARE(line("Trials: "),
                 QString("Trials: 3 (fixed %1, lost %2, undetermined 0)").arg(fixed).arg(3 - fixed));
        // The mean has one decimal. Times of 4, 7 and 9 would add up to 20 and give 6.7; dividing
        // by 3.0 avoids integer division.
        QCOMPARE(line("Mean time to fixation or loss (trials)"),
                 QString("Mean time to fixation or loss (trials): %1 generations")
                     .arg(totalTime / 3.0, 0, 'f', 1));
        // The last trial is left out because its full columns are still in use. Writing i + 1 <
        // size() also keeps the loop from running when there are no trials, where size() - 1 would
        // wrap round. The capacity is checked and not the size, since a shortened column can go on
        // holding its old memory.
        for (std::size_t i = 0; i + 1 < d->trials().size(); ++i)
            for (const orvane::Value& set : *d->trials()[i].dictionary()->get("dataSets").list())
                QVERIFY2(set.dictionary()->get("data").column()->capacity() <= 1,
                         qPrintable(QString::number(i)));

        // A single trial replaces the plots but leaves the table; closing the window then keeps the rows.
        type(*d, "numberOfTrialsTextField", "1");
        // Single trials use up a seed as well, so the sequence runs on from 1001 to 1002.
        QCOMPARE(calculate(*d, &delivered).value(11), QString("1002"));
        QVERIFY(delivered);
        QCOMPARE(table->model()->rowCount(), 8);
        // What closing does depends on the latest calculation. That was a single trial, so the
        // rows stay.
        QVERIFY(d->multipleTrialsWindow()->close());
        QCOMPARE(table->model()->rowCount(), 8);

        // After a multiple-trials calculation, closing the window empties the table.
        type(*d, "numberOfTrialsTextField", "2");
        QCOMPARE(calculate(*d, &delivered).value(11), QString("1003"));
        // The two new trials join the eight rows that survived the last closing.
        QCOMPARE(table->model()->rowCount(), 10);
        // The window was closed a moment ago, so the calculation itself must have brought it back.
        QVERIFY(d->multipleTrialsWindow()->isVisible());

        // The exports, proposed in the document's folder under the document's name.
        struct Export {
            int index; // in the Save pop-up
            QString fileName;
            QString firstLine;
            QString caption;
        };
        // The two formats share one loop. An empty caption marks the tab-separated text, and a
        // caption marks the TeX table; it selects the row pattern and the caption check below.
        for (const Export& e :
             {Export{0,
                     "my_run #2 Trials.txt",
                     "Allele A Freq\tPopulation Size\tAA Fitness\tAa Fitness\taa Fitness\t"
                     "Time to Fix/Loss\tFixation/Loss",
                     {}},
              Export{1, "my_run #2 Trials.tex", "\\begin{table}[htbp]", "\\caption{my\\_run \\#2 Trials}"}}) {
            QString proposed;
            acceptNextFileDialog(&proposed);
            d->saveMultipleTrialsTable(e.index);
            // Compares folder and name together. The string is still empty if saving did not ask
            // for a file.
            QCOMPARE(proposed, dir.filePath(e.fileName));
            const QStringList lines = QString::fromUtf8(readFile(proposed)).split('\n');
            QCOMPARE(lines.value(0), e.firstLine);
            // Counts the lines that end in an outcome. In the text file a tab must come right
            // before the outcome, so the header, which ends in "Fixation/Loss", is not counted. In
            // the TeX file the outcome is followed by two backslashes and a space; the eight
            // backslashes in the source are four in the pattern, which match two.
            const int rows = lines
                                 .filter(QRegularExpression(e.caption.isEmpty()
                                                                ? "\t(Fixation|Loss|Undetermined)$"
                                                                : " (Fixation|Loss|Undetermined) \\\\\\\\ $"))
                                 .size();
            QCOMPARE(rows, 10);
            if (!e.caption.isEmpty())
                QVERIFY(lines.contains(e.caption));
        }
        {
            AlertCatcher alerts;
            // The folder does not exist, so the file cannot be created. The method reports that by
            // its result as well as by an alert.
            QVERIFY(!d->writeMultipleTrialsTable(dir.filePath("no such folder/t.txt")));
            QCOMPARE(alerts.messages, QStringList{"An error occurred while saving."});
            QVERIFY2(alerts.informatives.value(0).startsWith(
                         "An error occurred while attempting to save the table: "),
                     qPrintable(alerts.informatives.value(0)));
        }

        // The latest calculation had two trials, so this closing does empty the table. The exports
        // have to come before it.
        QVERIFY(d->multipleTrialsWindow()->close());
        QCOMPARE(table->model()->rowCount(), 0);
        // The stored trials go together with the rows, so the next calculation would start a fresh
        // table.
        QCOMPARE(d->trials().size(), std::size_t{0});

        // The seed goes on from the saved one in the reopened document.
        QVERIFY(d->save());
        // The seed is the 4-byte integer at offset 64. Four calculations used 1000 to 1003, so the
        // next one to use is 1004.
        QCOMPARE(qFromLittleEndian<qint32>(readFile(d->fileName()).constData() + 64), 1004);
        QString message, informative;
        // Built directly and not through the controller, so that this document too is of the class
        // under test. As in makeDocument the kind is set before the windows are made, and here the
        // file is read in between.
        std::unique_ptr<PopGenUnderTest> reopened(new PopGenUnderTest);
        reopened->setKind(d->kind());
        QVERIFY(reopened->readFromFile(d->fileName(), &message, &informative));
        reopened->makeWindowControllers();
        QCOMPARE(calculate(*reopened, &delivered).value(11), QString("1004"));
        QVERIFY(delivered);
    }

    void noPlotsWithoutData() {
        auto d = makeDocument();
        AlertCatcher alerts;
        // The engine refuses a vector without parameters, and its message is all the document gets.
        d->forcedArguments = QStringList{"2"};
        bool delivered = false;
        calculate(*d, &delivered);
        // An answer counts as delivered even when it carries no data, so the wait ends and the
        // alert can be checked.
        QVERIFY(delivered);
        QCOMPARE(alerts.messages, QStringList{"Data are missing."});
        QCOMPARE(alerts.informatives,
                 QStringList{
                     "An error has occurred.  The evaluator did not return all of the data required by the "
                     "experiment."});
        // With no data the document keeps no plots and does not bring up the results window.
        QVERIFY(!d->hasPlotData());
        QVERIFY(d->plotWindowController()->plots().isEmpty());
        QVERIFY(!d->plotWindowController()->isVisible());
    }

    void batch_data() {
        QTest::addColumn<QStringList>("arguments"); // %1 stands for the temporary folder
        QTest::addColumn<int>("status");
        // The first group in the pattern captures the comment and is optional, because the third
        // plot's line ends after its title.
        QTest::addColumn<QString>("linePattern"); // of each of the three plot lines on standard output
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("parametersLine"); // a line of "D Parameters.txt"
        QTest::addColumn<int>("trialRows");          // lines of "D Trials.txt" after the header; -1: no file

        QTest::addRow("new, drift with several trials")
            << QStringList{"--set",    "drift=1",          "--set", "numberOfTrials=4",
                           "--set",    "populationSize=3", "--set", "randomSeed=99",
                           "--format", "png,pdf",          "--new", "genetics"}
            << 0 << "^Untitled: [A-Za-z. ]+: ((Fixation|Loss) after \\d+ generations)?$"
            << QStringList{"Untitled - Allele Frequency v. Time.png", "Untitled - Mean Fitness v. Time.pdf",
                           "Untitled - Mean Fitness v. Allele Frequency.png", "Untitled Results.txt",
                           "Untitled Trials.tex"}
            << "Simulate stochastic drift?: Yes" << 4;
        // Without drift there are no separate trials, so no trials file is expected. The selection
        // settings come from the file, and only the generations are changed on the command line.
        QTest::addRow("file, selection without drift")
            << QStringList{"--set", "generations=50", "--format", "svg", "%1/selection.popgen"} << 0
            << "^selection: [A-Za-z. ]+: (No fixation or loss)?$"
            << QStringList{"selection - Allele Frequency v. Time.svg", "selection Results.txt"}
            << "Generations: 50" << -1;
        // The run has to stop with status 1. The remaining columns are placeholders, since the
        // test returns before it reads them.
        QTest::addRow("a check box takes 0 or 1 only") << QStringList{"--set", "drift=2", "--new", "genetics"}
                                                       << 1 << QString() << QStringList{} << QString() << -1;
    }

    void batch() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, linePattern);
        QFETCH(QStringList, files);
        QFETCH(QString, parametersLine);
        QFETCH(int, trialRows);

        QTemporaryDir dir;
        // A document with selection on, as a user would have saved it.
        {
            // The block destroys this document before the batch run opens its file. The selection
            // box comes first, because it enables the fitness fields typed into below.
            auto d = makeDocument();
            child<QCheckBox>(*d, "selectionCheckBox")->setChecked(true);
            type(*d, "genotypeAaFitnessTextField", "0.9");
            type(*d, "genotypeaaFitnessTextField", "0.8");
            QVERIFY(d->saveToFile(dir.filePath("selection.popgen")));
        }
        const BatchRun run = runBatch(arguments, dir);
        QVERIFY(run.finished);
        const QString& out = run.out;
        const QString& err = run.err;
        // On a wrong exit code the failure message is what the run wrote to standard error.
        QVERIFY2(run.exitCode == status, qPrintable(err));
        if (status != 0) {
            // The message has to name the parameter and the values it accepts.
            QVERIFY2(err.contains("drift needs 0 or 1"), qPrintable(err));
            return;
        }

        // The output ends with a newline, which would otherwise add an empty fourth line to the
        // three plot lines.
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        const QRegularExpression pattern(linePattern);
        for (const QString& line : lines)
            QVERIFY2(pattern.match(line).hasMatch(), qPrintable(line));
        // The two plots over generations carry the comment, the third none.
        QCOMPARE(pattern.match(lines[0]).captured(1).isEmpty(),
                 pattern.match(lines[1]).captured(1).isEmpty());
        // The line must stop right after the colon and the space that follow the title, so even a
        // comment allowed by the pattern fails here.
        QVERIFY2(lines[2].endsWith("Mean Fitness v. Allele Frequency: "), qPrintable(lines[2]));

        // The text before the first colon is the document's name, "Untitled" or "selection", with
        // which its output files begin.
        const QString name = lines[0].section(':', 0, 0);
        const QDir outDir(dir.filePath("out"));
        // The size of a missing file is 0, so this checks both that the file exists and that it
        // has content.
        for (const QString& f : files)
            QVERIFY2(QFileInfo(outDir.filePath(f)).size() > 0, qPrintable(f));
        const QStringList parameters =
            QString::fromUtf8(readFile(outDir.filePath(name + " Parameters.txt"))).split('\n');
        QVERIFY2(parameters.contains(parametersLine), qPrintable(parameters.join('|')));
        const QString trialsPath = outDir.filePath(name + " Trials.txt");
        if (trialRows < 0) {
            QVERIFY(!QFileInfo::exists(trialsPath));
        } else {
            const QStringList rows = QString::fromUtf8(readFile(trialsPath)).split('\n', Qt::SkipEmptyParts);
            // The header is one line more than the trials: four trials make five lines.
            QCOMPARE(rows.size(), trialRows + 1);
        }
    }
};

QTEST_MAIN(TestPopGenDocument)
#include "tst_popgendocument.moc"
