// The population growth document with its windows: the enabled states and noise columns that follow the
// model, the run kind and the distributions; reading the window (with the integrator sheet); the 120-byte
// file through save and open; calculations through the real engine with the plot and the trials table;
// and the batch mode of the real application.
#include "Alerts.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "FineTunePanel.h"
#include "GuiTestSupport.h"
#include "PlotWindowController.h"
#include "PopGrowthDocument.h"
#include "RecordKeys.h"
#include "UserSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <memory>

using namespace guitest;

namespace {

using GrowthUnderTest = WithEngineOfThisBuild<PopGrowthDocument>;

// Builds a document the way the tests need it: the kind is set first, then the windows, without
// which child() would find no controls. The kind pointer is used unchecked, so "Growth" must
// already be registered, which initTestCase sees to.
std::unique_ptr<GrowthUnderTest> makeDocument() {
    auto d = std::make_unique<GrowthUnderTest>();
    d->setKind(*DocumentKinds::byTypeName(QStringLiteral("Growth")));
    d->makeWindowControllers();
    return d;
}

using guitest::click;

// The using-declaration above is needed because this overload, declared in the unnamed namespace,
// would otherwise hide guitest::click from the code here.
void click(OrvaneDocument& d, const char* name) {
    click(child<QAbstractButton>(d, name));
}

// Selecting first makes the first key replace the old text. Key events pass through the field's
// validator and send textEdited, which setText would not do. An empty text sends no keys and so
// leaves the old contents in place.
void type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

void type(OrvaneDocument& d, const char* name, const QString& text) {
    type(child<QLineEdit>(d, name), text);
}

// Chooses an item of a pop-up as a user does (the activation is what re-shows the record).
void choose(OrvaneDocument& d, const char* name, int index) {
    auto* popUp = child<QComboBox>(d, name);
    popUp->setCurrentIndex(index);
    // setCurrentIndex does not send activated, which Qt keeps for choices made by a user. Sending
    // it by hand also covers the case where the index was already current.
    emit popUp->activated(index);
}

// Copies the bits with memcpy, as a double may not be read through an integer pointer, and stores
// them lowest byte first on any host. For example 0.125 is 0x3FC0000000000000, so at offset 16 the
// six bytes 16 to 21 are zero, byte 22 is C0 and byte 23 is 3F. The caller must leave eight bytes
// from the offset on; nothing checks it.
void putDouble(QByteArray& b, int offset, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    qToLittleEndian<quint64>(bits, b.data() + offset);
}

// The same for four bytes in two's complement: -42 is stored as D6 FF FF FF.
void putInt(QByteArray& b, int offset, qint32 v) {
    qToLittleEndian<qint32>(v, b.data() + offset);
}

// A record written out by hand from the file layout, with non-zero padding as another program may leave it.
QByteArray handWrittenRecord() {
    // The size is fixed here and each later step overwrites bytes in place, so the array stays at
    // 120. The offsets must not overlap: doubles take eight bytes and start at multiples of eight,
    // integers take four.
    QByteArray b(120, '\0');
    putDouble(b, 0, 150.0);  // timeIntervals
    putDouble(b, 8, 4.5);    // initialPopulation
    putDouble(b, 16, 0.125); // rateOfIncrease
    putDouble(b, 24, 0.02);  // rateOfIncreaseErrorSize
    putInt(b, 32, 2);        // rateOfIncreaseErrorDistributionType
    // The integer at 32 ends at 36 and the next double starts at 40, which leaves these four bytes
    // unused. Replacing four bytes by four keeps the later offsets right.
    b.replace(36, 4, "\x11\x22\x33\x44", 4);
    putDouble(b, 40, 3.0);   // growthTimeLag
    putDouble(b, 48, 250.0); // carryingCapacity
    putDouble(b, 56, 12.5);  // carryingCapacityErrorSize
    putInt(b, 64, 1);        // carryingCapacityErrorDistributionType
    putInt(b, 68, 7);        // numberOfTrials
    putInt(b, 72, 1);        // differenceEquation
    putInt(b, 76, 1);        // timeToK
    // This flag has to agree with the seven trials above. Reading the window sets it to 1 for
    // several trials and to 0 for one, so a mismatch would break the byte-for-byte comparison
    // after an unchanged save.
    putInt(b, 80, 1);        // multipleTrials
    putInt(b, 84, 1);        // modelType
    putInt(b, 88, 1);        // integratorType
    // Seven integers run from 64 to 91, and the next double needs offset 96.
    b.replace(92, 4, "\x55\x66\x77\x88", 4);
    putDouble(b, 96, 0.25); // pointStep
    putDouble(b, 104, 0.5); // epsilon
    putInt(b, 112, -42);    // randomSeed
    // Fills the record up to 120, the next multiple of eight after the seed ends at 116.
    b.replace(116, 4, "\x99\xaa\xbb\xcc", 4);
    return b;
}

} // namespace

// The tests build their own documents and so do not depend on each other's edits. What they share
// is the table of document kinds and the settings override, both prepared in initTestCase. A slot
// whose name ends in _data supplies the rows for the test of the same name.
class TestPopGrowthDocument : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, and a failure here keeps them from running.
    void initTestCase() {
        // Sends the standard paths to test locations, so that the user's own files are left alone.
        // It comes first so that nothing below looks up a path before the switch.
        QStandardPaths::setTestModeEnabled(true);
        registerDocumentClasses();
        // Replaces the registered factory, so that documents made by DocumentController are
        // GrowthUnderTest as well. saveAndOpen casts to that type without a check and relies on
        // this. It must follow the registration, which supplies the kind being changed.
        DocumentKinds::setFactory(QStringLiteral("Growth"),
                                  [] { return static_cast<OrvaneDocument*>(new GrowthUnderTest); });
        // The calculations start the real engine, so a missing one is reported here and not as a
        // puzzling failure in a later test.
        QVERIFY(QFileInfo(kEvaluator).isExecutable());
        QString why;
        // Fixes the threshold at a known value; calculationsThroughTheEngine expects 0.01000000 at
        // index 15 of the engine's arguments.
        QVERIFY(UserSettings::setOverride("popGrowthCapacityOrExtinctionThreshold", "0.01", &why));
    }

    void theKind() {
        // Registering again brings back the application's own factory, so that create() below is
        // tested as the application uses it and not with the test's subclass.
        registerDocumentClasses();
        const DocumentKind* kind = DocumentKinds::byBatchName("growth");
        QVERIFY(kind && kind->isAvailable());
        QCOMPARE(kind->typeName, QString("Growth"));
        // Compares pointers: both lookups must lead to the same kind object, not merely to equal
        // ones.
        QCOMPARE(DocumentKinds::byExtension("growth"), kind);
        std::unique_ptr<OrvaneDocument> d(kind->create());
        QVERIFY(qobject_cast<PopGrowthDocument*>(d.get()));
        QCOMPARE(d->windowNibName(), QString("PopGrowthDocument"));
        // Puts the test's subclass back, because the table of kinds outlives this test and
        // saveAndOpen needs documents of that type.
        DocumentKinds::setFactory(QStringLiteral("Growth"),
                                  [] { return static_cast<OrvaneDocument*>(new GrowthUnderTest); });
    }

    // The distribution columns hold the pop-up index, which is also the code in the record: 0 is
    // no noise, 1 uniform and 2 normal, as the texts expected in the trials tables show.
    void windowFollowsTheChoices_data() {
        QTest::addColumn<bool>("logistic");
        QTest::addColumn<bool>("stochastic");
        QTest::addColumn<int>("rDistribution");
        QTest::addColumn<int>("kDistribution");

        QTest::addRow("new: exponential, deterministic") << false << false << 0 << 0;
        QTest::addRow("logistic, deterministic") << true << false << 0 << 0;
        QTest::addRow("logistic, stochastic, noise on r") << true << true << 2 << 0;
        QTest::addRow("logistic, stochastic, noise on K") << true << true << 0 << 1;
        // K has a distribution here although the model does not use K, so its size field must stay
        // disabled in spite of the non-zero code.
        QTest::addRow("exponential, stochastic, noise on both") << false << true << 1 << 2;
    }

    void windowFollowsTheChoices() {
        QFETCH(bool, logistic);
        QFETCH(bool, stochastic);
        QFETCH(int, rDistribution);
        QFETCH(int, kDistribution);

        auto d = makeDocument();
        QMainWindow* window = d->parametersWindow();
        // The window has to be on screen, since isVisible() below is false for any child of a
        // hidden window.
        window->show();
        // Taken before any click, while the new document is still deterministic; this is the width
        // that the last step expects to get back.
        const int narrow = window->width();
        const QPoint origin = window->pos();

        if (logistic)
            click(*d, "logisiticButton");
        if (stochastic)
            click(*d, "stochasticButton");
        choose(*d, "rateOfIncreaseErrorDistributionPopUpButton", rDistribution);
        if (logistic)
            choose(*d, "carryingCapacityErrorDistributionPopUpButton", kDistribution);
        else
            d->params.carryingCapacityErrorDistributionType = kDistribution;
        d->synchronizeUserInterfaceToParams();

        QCOMPARE(d->params.modelType, logistic ? 1 : 0);
        QCOMPARE(d->isStochastic(), stochastic);
        QCOMPARE(d->modelSelectionMatrix()->checkedId(), logistic ? 1 : 0);
        for (const char* name :
             {"growthTimeLagTextField", "growthTimeLagLabel", "carryingCapacityTextField",
              "carryingCapacityLabel", "timeToKCheckBox", "carryingCapacityErrorDistributionPopUpButton"})
            QVERIFY2(child<QWidget>(*d, name)->isEnabled() == logistic, name);
        // Only the distribution decides here. The field is enabled by a non-zero code even in a
        // deterministic run, where its column is hidden.
        QCOMPARE(child<QWidget>(*d, "rateOfIncreaseErrorTextField")->isEnabled(), rDistribution != 0);
        // K needs both conditions: the logistic model and a distribution other than 0. In the last
        // row the code is 2 but the model is exponential, so the field is disabled.
        QCOMPARE(child<QWidget>(*d, "carryingCapacityErrorTextField")->isEnabled(),
                 logistic && kDistribution != 0);
        for (const char* name :
             {"timeIntervalsTextField", "initialPopulationTextField", "rateOfIncreaseTextField",
              "numberOfTrialsTextField", "differenceEquationCheckBox"})
            QVERIFY2(child<QWidget>(*d, name)->isEnabled(), name);

        // The noise columns show only for a stochastic run, and the window grows to hold them in place.
        for (const char* name :
             {"rateOfIncreaseErrorTextField", "rateOfIncreaseErrorDistributionPopUpButton",
              "carryingCapacityErrorTextField", "carryingCapacityErrorDistributionPopUpButton"})
            QVERIFY2(child<QWidget>(*d, name)->isVisible() == stochastic, name);
        // Both sides are bool, so this also checks that a deterministic run does not widen the
        // window.
        QCOMPARE(window->width() > narrow, stochastic);
        // Growing must move only the far edge; the top left corner stays where the user put it.
        QCOMPARE(window->pos(), origin);
        const QWidget* content = window->centralWidget();
        for (const char* name : {"rateOfIncreaseErrorDistributionPopUpButton", "calculateButton"}) {
            const QWidget* w = child<QWidget>(*d, name);
            // Maps the control's right edge into the content's coordinates. An edge beyond the
            // content's width would mean that the window grew too little and cuts the control off.
            QVERIFY2(w->mapTo(content, QPoint(w->width(), 0)).x() <= content->width(), name);
        }

        // And back: deterministic gives the narrow window again.
        if (stochastic) {
            click(*d, "deterministicButton");
            QCOMPARE(window->width(), narrow);
            QVERIFY(!child<QWidget>(*d, "rateOfIncreaseErrorTextField")->isVisible());
        }
    }

    // A record may hold codes that no control stands for. They must survive a pass through the
    // window, so that opening and saving such a file does not change them.
    void unknownCodesShowNothingAndStay() {
        auto d = makeDocument();
        d->params.modelType = 5;
        d->params.rateOfIncreaseErrorDistributionType = 7;
        d->params.integratorType = 3;
        d->synchronizeUserInterfaceToParams();
        QVERIFY(!child<QRadioButton>(*d, "exponentialButton")->isChecked());
        QVERIFY(!child<QRadioButton>(*d, "logisiticButton")->isChecked());
        // The K controls are enabled by the logistic code 1 alone, so an unknown model leaves them
        // disabled.
        QVERIFY(!child<QWidget>(*d, "carryingCapacityLabel")->isEnabled());
        QCOMPARE(child<QComboBox>(*d, "rateOfIncreaseErrorDistributionPopUpButton")->currentIndex(), -1);
        // Any code other than 0 counts as noise, so 7 enables the size field although the pop-up
        // shows no choice.
        QVERIFY(child<QWidget>(*d, "rateOfIncreaseErrorTextField")->isEnabled());
        // With no button checked and no item chosen the window has nothing to say about these
        // codes, so reading it must leave 5, 7 and 3 as they were.
        d->synchronizeParamsToUserInterface();
        QCOMPARE(d->params.modelType, 5);
        QCOMPARE(d->params.rateOfIncreaseErrorDistributionType, 7);
        QCOMPARE(d->params.integratorType, 3);
    }

    // The two error columns hold the texts expected in the engine's arguments, not those in the
    // record: the record keeps the typed sizes in each row. Arguments are counted from 1 here, so
    // argument 5 is index 4 in the list.
    void readingTheWindow_data() {
        QTest::addColumn<bool>("stochastic");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<QString>("rErrorArgument"); // argument 5
        QTest::addColumn<QString>("kErrorArgument"); // argument 10
        QTest::addColumn<int>("expectedTrials");
        QTest::addColumn<int>("expectedMultiple");

        QTest::addRow("stochastic, several trials") << true << "4"
                                                    << "0.200000"
                                                    << "7.500000" << 4 << 1;
        // The sizes typed are still 0.2 and 7.5, but a deterministic run passes zeros to the
        // engine. The trial count is not silenced and keeps its flag.
        QTest::addRow("deterministic silences the sizes") << false << "4"
                                                          << "0.000000"
                                                          << "0.000000" << 4 << 1;
        QTest::addRow("one trial") << true << "1"
                                   << "0.200000"
                                   << "7.500000" << 1 << 0;
        // Text that is no number is read as 0 trials, and 0, like 1, does not count as multiple.
        QTest::addRow("trials not a number") << true << "many"
                                             << "0.200000"
                                             << "7.500000" << 0 << 0;
    }

    void readingTheWindow() {
        QFETCH(bool, stochastic);
        QFETCH(QString, trials);
        QFETCH(QString, rErrorArgument);
        QFETCH(QString, kErrorArgument);
        QFETCH(int, expectedTrials);
        QFETCH(int, expectedMultiple);

        auto d = makeDocument();
        d->parametersWindow()->show();
        click(*d, "logisiticButton");
        click(*d, stochastic ? "stochasticButton" : "deterministicButton");
        type(*d, "timeIntervalsTextField", "75");
        type(*d, "initialPopulationTextField", "2.5");
        type(*d, "rateOfIncreaseTextField", "-0.03");
        choose(*d, "rateOfIncreaseErrorDistributionPopUpButton", 1);
        choose(*d, "carryingCapacityErrorDistributionPopUpButton", 2);
        d->setStochastic(true); // the sizes are typed where a user sees them
        type(*d, "rateOfIncreaseErrorTextField", "0.2");
        type(*d, "carryingCapacityErrorTextField", "7.5");
        // Restores the run kind of the row after the typing. Without this the deterministic row
        // would be read as stochastic and would pass the sizes on.
        d->setStochastic(stochastic);
        type(*d, "growthTimeLagTextField", "2");
        // Exponent notation is accepted: 1e3 is read as 1000.
        type(*d, "carryingCapacityTextField", "1e3");
        type(*d, "numberOfTrialsTextField", trials);
        click(*d, "differenceEquationCheckBox");
        click(*d, "timeToKCheckBox");
        // The integrator through its sheet, opened by the window's button.
        click(*d, "integratorSettingsButton");
        FineTunePanel* sheet = d->fineTunePanel();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->parentWidget(), d->parametersWindow());
        click(sheet->rungeKuttaButton());
        type(sheet->pointStepTextField(), "0.05");
        // OK closes the sheet and hands its values over; Cancel, used in whatModifiesTheDocument,
        // leaves the document unmodified.
        sheet->fineTunePanelOk();
        QVERIFY(!sheet->isVisible());

        // Building the arguments passes on the present seed and then adds one. The first call
        // gives 11 and leaves 12; the second gives 12 and leaves 13, as checked at the end.
        // Reading the window in between does not touch the seed.
        d->params.randomSeed = 11;
        const QStringList args = d->argumentsForEvaluator(); // reads nothing: the base reads the window first
        QCOMPARE(args.value(18), QString("11"));
        d->synchronizeParamsToUserInterface();
        // A reference, so the checks see the record itself and not a copy of it.
        const orvane::PopGrowthParameters& p = d->params;
        QCOMPARE(p.timeIntervals, 75.0);
        QCOMPARE(p.initialPopulation, 2.5);
        QCOMPARE(p.rateOfIncrease, -0.03);
        QCOMPARE(p.rateOfIncreaseErrorSize, 0.2);
        QCOMPARE(p.rateOfIncreaseErrorDistributionType, 1);
        QCOMPARE(p.growthTimeLag, 2.0);
        QCOMPARE(p.carryingCapacity, 1000.0);
        QCOMPARE(p.carryingCapacityErrorSize, 7.5);
        QCOMPARE(p.carryingCapacityErrorDistributionType, 2);
        QCOMPARE(p.numberOfTrials, expectedTrials);
        QCOMPARE(p.multipleTrials, expectedMultiple);
        QCOMPARE(p.differenceEquation, 1);
        QCOMPARE(p.timeToK, 1);
        QCOMPARE(p.modelType, 1);
        QCOMPARE(p.integratorType, 1);
        QCOMPARE(p.pointStep, 0.05);

        const QStringList next = d->argumentsForEvaluator();
        QCOMPARE(next.size(), 19);
        QCOMPARE(next[4], rErrorArgument);
        QCOMPARE(next[9], kErrorArgument);
        // The distribution codes are passed even when the run is deterministic; it is the zero
        // sizes that take the noise away.
        QCOMPARE(next[5], QString("1"));
        QCOMPARE(next[10], QString("2"));
        QCOMPARE(next[16], QString("1"));
        QCOMPARE(next[17], QString("0.050000"));
        QCOMPARE(next[18], QString("12"));
        QCOMPARE(d->params.randomSeed, 13);
    }

    void aFieldThatIsNotANumber() {
        // "0,05" is the rate a user of a decimal-comma locale types; "0.05/yr" used to run as 0.
        auto d = makeDocument();
        d->parametersWindow()->show();
        QLineEdit* rate = child<QLineEdit>(*d, "rateOfIncreaseTextField");
        type(rate, "0,05");
        QVERIFY(rate->hasAcceptableInput());
        type(rate, "0.05/yr");
        QVERIFY(!rate->hasAcceptableInput());
        // A field with unacceptable text is marked by a background that differs from the window's;
        // correcting the text must bring the normal colour back, as tested further down.
        QVERIFY(rate->palette().color(QPalette::Base) !=
                d->parametersWindow()->palette().color(QPalette::Base));
        {
            AlertCatcher alerts;
            // Starts as true, so that finding false afterwards shows that the calculation reported
            // it. The second calculation starts from false for the same reason.
            bool delivered = true;
            // An empty list means that the bad field stopped the calculation before any arguments
            // were built, which is also why the seed stays at 1.
            QVERIFY(calculate(*d, &delivered).isEmpty());
            QVERIFY(!delivered);
            QCOMPARE(alerts.messages, QStringList{"\u201CRate of increase (r)\u201D is not a number."});
            QCOMPARE(d->params.randomSeed, 1); // no seed used up
        }
        type(rate, "0,05");
        QCOMPARE(rate->palette().color(QPalette::Base),
                 d->parametersWindow()->palette().color(QPalette::Base));
        bool delivered = false;
        // Index 3 is the rate. The comma typed by the user arrives as a point with six decimals,
        // the form in which the engine gets its numbers.
        QCOMPARE(calculate(*d, &delivered).value(3), QString("0.050000"));
        QVERIFY(delivered);
        // The integrator sheet reads its step the same way.
        click(*d, "integratorSettingsButton");
        type(d->fineTunePanel()->pointStepTextField(), "0,25");
        d->fineTunePanel()->fineTunePanelOk();
        QCOMPARE(d->fineTunePanel()->pointStep(), 0.25);
    }

    // Only a change to what the file stores may mark the document as modified, since otherwise the
    // user would be asked to save for nothing.
    void whatModifiesTheDocument() {
        auto d = makeDocument();
        d->parametersWindow()->show();
        click(*d, "stochasticButton"); // not saved in the file
        click(*d, "deterministicButton");
        QVERIFY(!d->isModified());
        click(*d, "integratorSettingsButton");
        d->fineTunePanel()->fineTunePanelCancel();
        QVERIFY(!d->isModified());
        click(*d, "integratorSettingsButton");
        // A new document has a step of 1, so 0.5 is a real change once OK is pressed.
        type(d->fineTunePanel()->pointStepTextField(), "0.5");
        d->fineTunePanel()->fineTunePanelOk();
        QVERIFY(d->isModified());
    }

    void saveAndOpen() {
        QTemporaryDir dir;
        const QString original = dir.filePath("hand.growth");
        QVERIFY(writeFile(original, handWrittenRecord()));

        // Opened: the window and the sheet show the file's record.
        QString message, informative;
        std::unique_ptr<OrvaneDocument> opened(
            DocumentController::shared()->makeDocumentWithContentsOfFile(original, &message, &informative));
        QVERIFY2(opened, qPrintable(informative));
        // Valid without a check only because initTestCase made the factory create this subclass.
        auto* d = static_cast<GrowthUnderTest*>(opened.get());
        // The controller returns a document that has its record but, here, no windows yet; they
        // are made now and must show the values already read.
        d->makeWindowControllers();
        QCOMPARE(child<QLineEdit>(*d, "timeIntervalsTextField")->text(), QString("150"));
        QCOMPARE(child<QLineEdit>(*d, "rateOfIncreaseTextField")->text(), QString("0.125"));
        // The run kind is not in the file, so this column is hidden in the opened document, yet
        // its field must be filled all the same.
        QCOMPARE(child<QLineEdit>(*d, "carryingCapacityErrorTextField")->text(), QString("12.5"));
        QCOMPARE(child<QLineEdit>(*d, "numberOfTrialsTextField")->text(), QString("7"));
        QCOMPARE(child<QComboBox>(*d, "rateOfIncreaseErrorDistributionPopUpButton")->currentIndex(), 2);
        QCOMPARE(child<QComboBox>(*d, "carryingCapacityErrorDistributionPopUpButton")->currentIndex(), 1);
        QVERIFY(child<QRadioButton>(*d, "logisiticButton")->isChecked());
        QVERIFY(child<QCheckBox>(*d, "differenceEquationCheckBox")->isChecked());
        QVERIFY(child<QCheckBox>(*d, "timeToKCheckBox")->isChecked());
        QCOMPARE(d->fineTunePanel()->integratorType(), 1);
        QCOMPARE(d->fineTunePanel()->pointStep(), 0.25);
        QVERIFY(d->fineTunePanel()->rungeKuttaButton()->isChecked());

        // Saved through the window unchanged: the same bytes, padding and unused epsilon included.
        const QString copy = dir.filePath("copy.growth");
        // Saving reads the controls back into the record first, so equal bytes prove that no field
        // is lost or rounded on its way through the window.
        QVERIFY(d->saveToFile(copy));
        QCOMPARE(readFile(copy), handWrittenRecord());
        QCOMPARE(d->multipleTrialsWindow()->windowTitle(), QString("copy Data"));
        QCOMPARE(d->plotWindowController()->windowTitle(), QString("Growth Graphics: copy"));

        // A calculation uses up the seed, and the next save stores the following one.
        d->forcedArguments = {"0"}; // the engine refuses: no need to run the model here
        // Takes the alert about the missing data, which would otherwise wait for a user.
        AlertCatcher alerts;
        bool delivered = false;
        calculate(*d, &delivered);
        QVERIFY(d->saveToFile(copy));
        QByteArray expected = handWrittenRecord();
        // The seed goes from -42 to -41 even though the engine refused the run. The rest of the
        // record, padding included, must be as before.
        putInt(expected, 112, -41);
        QCOMPARE(readFile(copy), expected);

        // A longer file is read from its first 120 bytes; a shorter one is refused, naming the sizes.
        QVERIFY(writeFile(dir.filePath("long.growth"), handWrittenRecord() + QByteArray(30, 'x')));
        std::unique_ptr<OrvaneDocument> longer(DocumentController::shared()->makeDocumentWithContentsOfFile(
            dir.filePath("long.growth"), &message, &informative));
        QVERIFY(longer);
        QCOMPARE(static_cast<PopGrowthDocument*>(longer.get())->params.randomSeed, -42);
        // One byte short is enough to be refused; the message has to give both the size found and
        // the size needed.
        QVERIFY(writeFile(dir.filePath("short.growth"), handWrittenRecord().left(119)));
        QVERIFY(!DocumentController::shared()->makeDocumentWithContentsOfFile(dir.filePath("short.growth"),
                                                                              &message, &informative));
        QVERIFY2(informative.contains("119") && informative.contains("120"), qPrintable(informative));
    }

    void calculationsThroughTheEngine() {
        auto d = makeDocument();
        d->parametersWindow()->show();

        // The new document's run: deterministic exponential growth, one trial.
        bool delivered = false;
        const QStringList args = calculate(*d, &delivered);
        QVERIFY(delivered);
        // The complete argument list of a new document, in the engine's order; the seed comes
        // last. A changed default or a moved argument shows up here first.
        QCOMPARE(args, QStringList({"0", "200.000000", "10.000000", "0.050000", "0.000000", "0", "0",
                                    "0.000000", "100.000000", "0.000000", "0", "1", "0", "1", "0",
                                    "0.01000000", "0", "1.000000", "1"}));
        const orvane::DictionaryPtr plot = d->populationResults();
        QVERIFY(plot);
        QCOMPARE(d->plotWindowController()->plots().size(), 1);
        QCOMPARE(d->plotWindowController()->plots().first(), plot);
        QCOMPARE(d->plotWindowController()->windowTitle(), QString("Growth Graphics: Untitled"));
        // Growth from 10 at rate 0.05 over 200 intervals gives 10·e^10 = 220264.658, rounded to
        // 220265 here and given with three decimals at the end of the report. The doubling time is
        // ln 2 / 0.05 = 13.862944.
        QCOMPARE(QString::fromStdString(*orvane::readString(*plot, orvane::keys::comment)),
                 QString("Final population size = 220265, doubling time = 13.862944"));
        QCOMPARE(d->plotWindowController()->commentTextField()->text(),
                 QString("Final population size = 220265, doubling time = 13.862944"));
        QCOMPARE(orvane::readInt(*plot, orvane::keys::xMax), 210);
        QVERIFY(d->lastResultsReport().startsWith(d->lastParametersReport() +
                                                  "\nTime Intervals v. Population\n"));
        QVERIFY(d->lastResultsReport().endsWith("200.000 220264.658\n"));
        QVERIFY(d->hasPlotData());
        // A run of one trial fills the plot but not the trials table.
        QVERIFY(d->trials().empty());
        QCOMPARE(d->params.randomSeed, 2);

        // Several noisy logistic trials: a row each, kept across calculations until the window closes.
        click(*d, "logisiticButton");
        click(*d, "stochasticButton");
        // Choosing a distribution is what enables the size field, so this must come before the
        // typing below.
        choose(*d, "rateOfIncreaseErrorDistributionPopUpButton", 1);
        type(*d, "rateOfIncreaseErrorTextField", "0.1");
        type(*d, "numberOfTrialsTextField", "3");
        type(*d, "timeIntervalsTextField", "50");
        for (int run = 1; run <= 2; ++run) {
            const QStringList noisy = calculate(*d, &delivered);
            QVERIFY(delivered);
            QCOMPARE(noisy.value(4), QString("0.100000"));
            // The first calculation used seed 1, so these two runs use 2 and 3. The table grows to
            // 3 and then 6 rows, because a new run adds to it and does not clear it.
            QCOMPARE(noisy.value(18), QString::number(run + 1));
            QCOMPARE(d->multipleTrialsResultsTable()->model()->rowCount(), 3 * run);
        }
        QVERIFY(d->multipleTrialsWindow()->isVisible());
        QVERIFY(d->ownsWindow(d->multipleTrialsWindow())); // the menus' Save and Print act here too
        QCOMPARE(d->multipleTrialsWindow()->windowTitle(), QString("Untitled Data"));
        QCOMPARE(cell(*d, 0, 0), QString("10"));
        QCOMPARE(cell(*d, 0, 1), QString("0.050±0.100 (Uniformly distributed)"));
        QCOMPARE(cell(*d, 0, 2), QString("100"));
        // Row 5 is the last trial of the second run, and column 4 is the time t, in the order of
        // the header checked below.
        QCOMPARE(cell(*d, 5, 4), QString("50"));
        // The trials differ (noise), and the plot shows the last one.
        QVERIFY(cell(*d, 0, 5) != cell(*d, 1, 5));
        // Reading the displayed text back must give the stored number exactly, so the cell may not
        // show a rounded value.
        QCOMPARE(cell(*d, 5, 5).toDouble(), d->finalPopulationInTrialIndex(5));

        // The table saved as text; a place that cannot be written is an alert on the trials window.
        QTemporaryDir dir;
        QVERIFY(d->writeMultipleTrialsTable(dir.filePath("table.txt")));
        const QStringList rows =
            QString::fromUtf8(readFile(dir.filePath("table.txt"))).split('\n', Qt::SkipEmptyParts);
        // One header line and the six trials; the empty part after the last line break is skipped.
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[0], QString("N(0)\tr\tK\tTime Lag\tt\tN(t)"));
        // The file writes plain numbers with six decimals, where the table on screen shows 10, 100
        // and 50.
        QVERIFY2(rows[1].startsWith(
                     "10.000000\t0.050±0.100 (Uniformly distributed)\t100.000000\t0.000000\t50.000000\t"),
                 qPrintable(rows[1]));
        {
            AlertCatcher alerts;
            // The folder does not exist, so the file cannot be opened for writing.
            QVERIFY(!d->writeMultipleTrialsTable(dir.filePath("missing/folder/table.txt")));
            QCOMPARE(alerts.messages, QStringList{"An error occurred while saving."});
            QVERIFY(alerts.informatives.value(0).startsWith(
                "An error occurred while attempting to save the table: "));
        }

        // Closing the trials window empties the table; a one-trial run afterwards adds no row.
        d->multipleTrialsWindow()->close();
        QCOMPARE(d->multipleTrialsResultsTable()->model()->rowCount(), 0);
        type(*d, "numberOfTrialsTextField", "1");
        calculate(*d, &delivered);
        QVERIFY(delivered);
        QCOMPARE(d->multipleTrialsResultsTable()->model()->rowCount(), 0);
    }

    void refusedArgumentsAreMissingData() {
        auto d = makeDocument();
        // Two arguments in place of the usual nineteen make the engine refuse, so the results that
        // the document looks for are not there.
        d->forcedArguments = {"0", "200"};
        AlertCatcher alerts;
        bool delivered = false;
        calculate(*d, &delivered);
        QCOMPARE(alerts.messages, QStringList{"Data are missing."});
        QCOMPARE(alerts.informatives,
                 QStringList{
                     "An error has occurred.  The evaluator did not return all of the data required by the "
                     "experiment."});
        // A failed run must leave nothing behind that could be plotted or saved as a result.
        QVERIFY(!d->hasPlotData());
        QVERIFY(d->plotWindowController()->plots().isEmpty());
    }

    void batch_data() {
        QTest::addColumn<QStringList>("arguments"); // %1 stands for the temporary folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line"); // the plot's line on standard output; a prefix
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("trialRows"); // lines of "D Trials.txt" after the header; -1: no file

        QTest::addRow("new document")
            << QStringList{"--format", "png,pdf", "--new", "growth"} << 0
            << "Untitled: Population v. Time: Final population size = 220265, doubling time = 13.862944"
            << QStringList{"Untitled - Population v. Time.png", "Untitled - Population v. Time.pdf",
                           "Untitled Parameters.txt", "Untitled Results.txt"}
            << -1;
        QTest::addRow("stochastic with several trials")
            << QStringList{"--set",    "stochastic=1",
                           "--set",    "numberOfTrials=4",
                           "--set",    "rateOfIncreaseErrorSize=0.1",
                           "--set",    "rateOfIncreaseErrorDistributionType=2",
                           "--set",    "timeIntervals=30",
                           "--format", "svg",
                           "--new",    "growth"}
            << 0 << "Untitled: Population v. Time: Final population size = "
            << QStringList{"Untitled - Population v. Time.svg", "Untitled Results.txt"} << 4;
        // The file holds a logistic model, saved by batch() before the run; the options then
        // change the record read from it. With a single trial no trials file is expected.
        QTest::addRow("a saved file, reaching K")
            << QStringList{"--set",    "timeToK=1", "--set",          "rateOfIncrease=0.2",
                           "--format", "png",       "%1/saved.growth"}
            << 0 << "saved: Population v. Time: Reached K after "
            << QStringList{"saved - Population v. Time.png", "saved Parameters.txt"} << -1;
        // A failing row needs only its status: batch() returns before it looks at the remaining
        // columns.
        QTest::addRow("stochastic takes 0 or 1 only")
            << QStringList{"--set", "stochastic=yes", "--new", "growth"} << 1 << QString() << QStringList{}
            << -1;
    }

    void batch() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, line);
        QFETCH(QStringList, files);
        QFETCH(int, trialRows);

        QTemporaryDir dir;
        {
            // Written for each row, though only one opens it. The logistic model is chosen because
            // a new document is exponential and has no K to reach. The block ends the document
            // before the application starts.
            auto d = makeDocument();
            click(*d, "logisiticButton");
            QVERIFY(d->saveToFile(dir.filePath("saved.growth")));
        }
        const BatchRun run = runBatch(arguments, dir);
        QVERIFY(run.finished);
        const QString& out = run.out;
        const QString& err = run.err;
        QVERIFY2(run.exitCode == status, qPrintable(err));
        if (status != 0) {
            // Expects this one message for any non-zero status, so a row that fails for another
            // reason would need its own text.
            QVERIFY2(err.contains("stochastic needs 0 (deterministic) or 1 (stochastic)"), qPrintable(err));
            return;
        }
        QVERIFY2(out.startsWith(line), qPrintable(out));
        // Standard output carries exactly one line, for the document's single plot.
        QCOMPARE(out.count('\n'), 1);

        // The part before the first colon is the document's name, "Untitled" or "saved", and the
        // output files begin with it.
        const QString name = out.section(':', 0, 0);
        const QDir outDir(dir.filePath("out"));
        for (const QString& f : files)
            QVERIFY2(QFileInfo(outDir.filePath(f)).size() > 0, qPrintable(f));
        // The size is 0 for a missing file too, so the loop above checks for existence and
        // contents at once. The trials file is handled apart, as some rows require that it is
        // absent.
        const QString trialsPath = outDir.filePath(name + " Trials.txt");
        if (trialRows < 0) {
            QVERIFY(!QFileInfo::exists(trialsPath));
        } else {
            const QStringList rows = QString::fromUtf8(readFile(trialsPath)).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(rows.size(), trialRows + 1);
            // 0.050 is the default rate, which the row leaves alone, and distribution code 2 is
            // written out as normal. A further row with trials would have to keep both.
            QVERIFY2(rows[1].contains("0.050±0.100 (Normally distributed)"), qPrintable(rows[1]));
        }
    }
};

// Provides the application object that widgets need and runs the slots. The .moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPopGrowthDocument)
#include "tst_popgrowthdocument.moc"
