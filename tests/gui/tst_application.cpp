// The application as a user starts it: the welcome window offers every experiment and makes a document
// of the chosen kind, quitting asks about unsaved documents, and the settings are written once with
// their defaults and never overwritten.

#include "DocumentController.h"
#include "DocumentKind.h"
#include "GuiTestSupport.h"
#include "OrvaneController.h"
#include "Settings.h"
#include "StartupWindow.h"
#include "TestDocument.h"
#include "UserSettings.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace guitest;

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A QSettings made without arguments is found by these two names, so they must be set
        // before the clear below; otherwise it would not act on the test's own settings.
        QCoreApplication::setOrganizationName("OrvaneTest");
        QCoreApplication::setApplicationName("OrvaneTest");
        QSettings().clear();
        // Done once for all the tests: initTestCase runs before the other functions, including
        // those that supply data rows.
        registerDocumentClasses();
    }

    // Runs after each test and after each data row, so every row starts without documents.
    void cleanup() {
        // The answerer goes first, since it may hold a reference to a local of the test that has
        // just returned.
        Questions::setAnswerer({});
        DocumentController::shared()->closeAllDocuments();
        // Delivers the events that closing the documents has queued before the next test starts.
        QCoreApplication::processEvents();
    }

    void theWelcomeWindowMakesEachKind_data() {
        QTest::addColumn<QString>("typeName");
        // The rows come from the registered kinds themselves, so a newly registered kind is tested
        // without a change here.
        for (const DocumentKind& k : DocumentKinds::all())
            QTest::newRow(qPrintable(k.batchName)) << k.typeName;
    }

    void theWelcomeWindowMakesEachKind() {
        QFETCH(QString, typeName);
        OrvaneController controller;
        controller.applicationDidFinishLaunching();
        // Opening an untitled file brings up the welcome window and makes no document yet; the
        // document comes from the choice below.
        controller.applicationOpenUntitledFile();
        StartupWindow* welcome = controller.startupWindow();
        QVERIFY(welcome->isVisible());
        ExperimentButton* choice = welcome->choiceFor(typeName);
        QVERIFY(choice && choice->isEnabled());
        // Chosen with the keyboard: Tab to it, Return.
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Return);
        // The document may be made only after control returns to the event loop, so this waits for
        // it. The count of 1 also relies on cleanup having closed the document of the previous
        // row.
        QTRY_COMPARE(DocumentController::shared()->documents().size(), 1);
        const QList<Document*> documents = DocumentController::shared()->documents();
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.first()->typeName(), typeName);
        auto* d = qobject_cast<OrvaneDocument*>(documents.first());
        QVERIFY(d && d->parametersWindow()->isVisible());
        QCOMPARE(d->displayName(), QString("Untitled"));
    }

    void aNarrowWelcomeWindowShowsWholeDescriptions() {
        OrvaneController controller;
        controller.applicationOpenUntitledFile();
        StartupWindow* welcome = controller.startupWindow();
        QVERIFY(QTest::qWaitForWindowExposed(welcome));
        const ExperimentButton* choice = welcome->findChildren<ExperimentButton*>().value(0);
        QVERIFY(choice);
        // The height at the button's preferred width is the measure for text that has not been
        // squeezed.
        const int oneLine = choice->heightForWidth(choice->sizeHint().width());
        // At 260 pixels the description wraps and needs more height. Without this check the test
        // below could pass with a fixed height.
        QVERIFY(choice->heightForWidth(260) > oneLine);
        welcome->resize(560, welcome->height());
        // The layout follows the resize later, through events, so the test waits until the button
        // really is narrower than it would like.
        QTRY_VERIFY(choice->width() < choice->sizeHint().width());
        // Each button must be at least as tall as its text needs at the width it now has, or the
        // last lines would be cut off.
        for (const ExperimentButton* c : welcome->findChildren<ExperimentButton*>())
            QTRY_VERIFY2(c->height() >= c->heightForWidth(c->width()), qPrintable(c->text()));
    }

    void dontSaveHasItsKey() {
        QMainWindow window;
        window.show();
        // D in the prompt (with Alt or without, as in any message box) answers Don't Save.
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&press] {
            // The test has no pointer to the box, so it looks through the top-level windows every
            // 20 ms until a visible message box turns up.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // Stopped before the key is sent, so that a later tick cannot press it again.
                    press.stop();
                    QTest::keyClick(box, Qt::Key_D);
                    // With the box as context, this call is dropped if the box is destroyed first.
                    // Otherwise it closes the box after two seconds, so the test ends with a wrong
                    // answer and does not hang.
                    QTimer::singleShot(2000, box, &QMessageBox::reject); // a key that does nothing fails
                }
        });
        press.start(20);
        QCOMPARE(Questions::saveChanges(&window, "Untitled"), Questions::DontSave);
    }

    void quittingAsksAboutUnsavedDocuments() {
        OrvaneController controller;
        controller.applicationDidFinishLaunching();
        controller.newCompetition();
        controller.newPopGenetics();
        QList<Document*> documents = DocumentController::shared()->documents();
        QCOMPARE(documents.size(), 2);
        // Only the second document is changed, so exactly one question is due, and it must name
        // Untitled 2.
        documents.last()->setModified(true);

        QStringList asked;
        Questions::setAnswerer([&asked](const QString& message) {
            asked << message;
            // Cancel stops the whole quit: the unchanged document must stay open too, which the
            // count of 2 below confirms.
            return int(Questions::Cancel);
        });
        controller.quit();
        QCOMPARE(asked,
                 QStringList{"Do you want to save the changes made to the document \u201CUntitled 2\u201D?"});
        QCOMPARE(DocumentController::shared()->documents().size(), 2);

        // The same document is still unsaved, so the second quit asks again; Don't Save lets it go
        // on and close both.
        Questions::setAnswerer([](const QString&) { return int(Questions::DontSave); });
        controller.quit();
        QCoreApplication::processEvents();
        QVERIFY(DocumentController::shared()->documents().isEmpty());
    }

    void theWindowMenuBringsBackClosedWindows() {
        TestDocument::registerKind(); // after the welcome window's test, which offers every kind
        OrvaneController controller;
        controller.applicationDidFinishLaunching();
        auto* test = qobject_cast<OrvaneDocument*>(controller.newDocumentOfType("Test"));
        auto* growth = qobject_cast<OrvaneDocument*>(controller.newDocumentOfType("Growth"));
        QVERIFY(test && growth);
        bool delivered = false;
        // Only the test document gets a result; the growth document stays without one, which the
        // expected list and the disabled Show Results below rely on.
        calculate(*test, &delivered);
        QVERIFY(delivered);
        QWidget* results = test->plotWindowController();
        QVERIFY(results->isVisible());
        // Closing only hides the window: the pointer is used again below, and the menu must still
        // be able to show it.
        results->close();
        QWidget* trials = growth->multipleTrialsWindow();

        // Every document's windows, the results only once there are some.
        QList<QWidget*> listed;
        for (const auto& entry : OrvaneController::documentWindows())
            listed << entry.second;
        // Documents come in the order they were made, each with its parameters window first. The
        // closed results window and the trials window that was not yet shown are listed too; the
        // growth results are left out.
        QCOMPARE(listed,
                 (QList<QWidget*>{test->parametersWindow(), results, growth->parametersWindow(), trials}));

        // Chosen in the Window menu of another document's window, the closed results window comes back.
        QMenu* windowMenu = nullptr;
        for (QAction* a : growth->parametersWindow()->menuBar()->actions())
            if (a->text() == "&Window")
                windowMenu = a->menu();
        QVERIFY(windowMenu);
        // The menu fills itself when it is about to open. It is not opened here, so the signal is
        // emitted by hand.
        emit windowMenu->aboutToShow();
        emit windowMenu->aboutToShow(); // filled afresh, not twice
        QStringList titles;
        QAction* resultsItem = nullptr;
        for (QAction* a : windowMenu->actions())
            if (a->property("documentWindow").isValid() && !a->isSeparator()) {
                titles << a->text();
                if (a->text() == results->windowTitle())
                    resultsItem = a;
            }
        // One title for each of the four listed windows; entries kept from the first filling would
        // make it eight.
        QCOMPARE(titles.size(), 4);
        QVERIFY(resultsItem);
        resultsItem->trigger();
        QVERIFY(results->isVisible());

        // Show Trials and Show Results act on the document of the active window.
        auto* showTrials = controller.findChild<QAction*>("showTrials");
        auto* showResults = controller.findChild<QAction*>("showResults");
        QVERIFY(showTrials && showResults);
        // The enabled state of both actions follows the active window, so each check comes after a
        // change of window.
        QApplication::setActiveWindow(growth->parametersWindow());
        QVERIFY(showTrials->isEnabled());
        QVERIFY(!showResults->isEnabled()); // no result yet
        showTrials->trigger();
        QVERIFY(trials->isVisible());
        // Closed again, so that the last check proves that Show Results opens it and not the menu
        // entry chosen earlier.
        results->close();
        QApplication::setActiveWindow(test->parametersWindow());
        QVERIFY(showResults->isEnabled());
        QVERIFY(!showTrials->isEnabled()); // this kind runs no trials
        showResults->trigger();
        QVERIFY(results->isVisible());
    }

    void noControlTakesAMenusKey_data() {
        QTest::addColumn<QString>("typeName");
        // Kinds without an icon path get no row.
        for (const DocumentKind& k : DocumentKinds::all())
            if (!k.iconPath.isEmpty())
                QTest::newRow(qPrintable(k.batchName)) << k.typeName;
    }

    // Alt+F must open the File menu: a label or button whose mnemonic is a menu's takes the key instead.
    void noControlTakesAMenusKey() {
        QFETCH(QString, typeName);
        OrvaneController controller;
        auto* d = qobject_cast<OrvaneDocument*>(controller.newDocumentOfType(typeName));
        QVERIFY(d);
        QList<QMainWindow*> windows{d->parametersWindow(), d->plotWindowController()};
        // A kind that runs no trials gives a null pointer here, which must not get into the list.
        if (d->multipleTrialsWindow())
            windows << d->multipleTrialsWindow();
        for (QMainWindow* window : windows) {
            QStringList menuKeys;
            for (QAction* menu : window->menuBar()->actions())
                menuKeys << QKeySequence::mnemonic(menu->text()).toString();
            // Makes sure that the menu keys were really read; with an empty list every control
            // would pass.
            QVERIFY(menuKeys.contains("Alt+F"));
            // The search goes through all levels and also finds separate windows that have this
            // one as parent, which are skipped next.
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (w->window() != window)
                    continue; // a sheet blocks the window and its menus while it is open
                QString text;
                if (auto* label = qobject_cast<QLabel*>(w))
                    text = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(w))
                    text = button->text();
                else if (auto* box = qobject_cast<QGroupBox*>(w))
                    text = box->title();
                const QString key = QKeySequence::mnemonic(text).toString();
                // The empty key is let through first, since a control without a mnemonic takes
                // nothing, even if a menu without one has put an empty entry in the list.
                QVERIFY2(key.isEmpty() || !menuKeys.contains(key),
                         qPrintable(QString("%1 \u201C%2\u201D takes %3").arg(w->objectName(), text, key)));
            }
        }
    }

    void copyInATableGivesItsSelectedCells() {
        OrvaneController controller;
        QMainWindow window;
        controller.installMenus(&window);
        QStandardItemModel model(3, 3);
        model.setHorizontalHeaderLabels({"N(0)", "r", "N(t)"});
        // Each cell names its own row and column, so 1.2 in the copied text is row 1, column 2.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                model.setItem(row, column, new QStandardItem(QString("%1.%2").arg(row).arg(column)));
        model.item(1, 1)->setText("0.050\t±0.200"); // a tab inside a cell must not add a column
        auto* table = new QTableView(&window);
        table->setModel(&model);
        window.setCentralWidget(table);
        window.show();
        // The table must have the keyboard focus in an active window before Copy is used, so the
        // test waits for the window to become active.
        QApplication::setActiveWindow(&window);
        table->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* copy = controller.findChild<QAction*>("copy");

        // Columns 1 and 2 of rows 0 and 1, and a lone cell of row 2: a ragged block keeps its columns.
        QItemSelectionModel* selection = table->selectionModel();
        selection->select(QItemSelection(model.index(0, 1), model.index(1, 2)), QItemSelectionModel::Select);
        selection->select(model.index(2, 2), QItemSelectionModel::Select);
        // Emptied first, so that text left from before cannot pass for a copy.
        QApplication::clipboard()->clear();
        copy->trigger();
        // The first line holds the headers of the columns with a selected cell, so N(0) is
        // missing. In row 2 only column 2 is selected; the empty field before its tab keeps 2.2
        // under N(t).
        QCOMPARE(QApplication::clipboard()->text(), QString("r\tN(t)\n0.1\t0.2\n0.050 ±0.200\t1.2\n\t2.2\n"));

        // Shown in another order, the columns are copied as shown; the key does what the menu does.
        table->horizontalHeader()->moveSection(2, 0);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("N(t)\tr\n0.2\t0.1\n1.2\t0.050 ±0.200\n2.2\t\n"));

        // With nothing selected, Copy must leave the clipboard alone and not replace its text with
        // an empty one.
        selection->clear();
        QApplication::clipboard()->setText("kept");
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
    }

    void settingsAreWrittenOnceAndNeverOverwritten() {
        QSettings stored;
        // Emptied so that registerDefaults finds no stored value and has to write each default.
        stored.clear();
        UserSettings::registerDefaults();
        using S = orvane::Settings;
        QCOMPARE(stored.value(S::kPopGeneticsFixationLossThreshold).toDouble(), 0.0001);
        QCOMPARE(stored.value(S::kPopGeneticsStopOnFixationOrLoss).toBool(), true);
        QCOMPARE(stored.value(S::kVerifyClosingAccumulator).toBool(), true);
        QCOMPARE(stored.value(S::kPopGrowthCapacityOrExtinctionThreshold).toDouble(), 0.01);
        QCOMPARE(stored.value(S::kCompetitionStabilityThreshold).toDouble(), 0.01);

        // Both new values differ from the defaults, 0.01 and true, so a second writing would show.
        stored.setValue(S::kCompetitionStabilityThreshold, 0.25);
        // A stored false must count as a value that is present; a test for truth instead of
        // presence would turn it back to true.
        stored.setValue(S::kVerifyClosingAccumulator, false);
        UserSettings::registerDefaults();
        QCOMPARE(stored.value(S::kCompetitionStabilityThreshold).toDouble(), 0.25);
        QCOMPARE(stored.value(S::kVerifyClosingAccumulator).toBool(), false);
        // The settings handed to the program come from the stored values, not from the defaults.
        QCOMPARE(UserSettings::current().competitionStabilityThreshold, 0.25);
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
