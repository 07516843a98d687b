// The accumulator as the user meets it: curves sent from a results window and named in its sheet, the
// application's menu item, closing with and without the question, the highlighted selection, removing
// with the Delete key, the curves list panel and the saves.
#include "AccumulatorWindowController.h"
#include "Alerts.h"
#include "Curve.h"
#include "FileSaving.h"
#include "OrvaneController.h"
#include "PlotView.h"
#include "PlotWindowController.h"
#include "RecordKeys.h"
#include "UserSettings.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace orvane;

namespace {

// The exact wording matters: closingTheWindow compares this text with the message the answerer
// receives.
const QString kCloseQuestion = "Are you sure that you want to close the accumulator window?";

// Three points on a straight line that starts at 10, so slope 1 gives y = 10, 20, 30 at x = 0, 10,
// 20. Different slopes give the tests curves with different data. Without a title the shorter
// overload is used, which is how a test gets a curve whose proposed name must come from the plot.
DictionaryPtr curve(double slope, const Color& color, const char* title = nullptr) {
    const Value x = makeColumn({0, 10, 20});
    const Value y = makeColumn({10, 10 + 10 * slope, 10 + 20 * slope});
    return title ? Curve::curveWithX(x, y, color, title) : Curve::curveWithX(x, y, color);
}

// The list holds the given pointers themselves, not copies, so a test can later compare
// selectedCurve() with the record it passed in. An empty list gives a bare frame of titles, axis
// labels and ticks.
DictionaryPtr plotOf(const char* longTitle, const QList<DictionaryPtr>& curves) {
    auto plot = makeDictionary();
    plot->set(keys::longTitle, longTitle);
    plot->set(keys::shortTitle, longTitle);
    plot->set(keys::xAxisLabel, "Time Intervals");
    plot->set(keys::yAxisLabel, "Population");
    plot->set(keys::xTicks, 10);
    plot->set(keys::yTicks, 10);
    auto list = makeList();
    for (const DictionaryPtr& c : curves)
        list->push_back(c);
    plot->set(keys::curves, list);
    return plot;
}

// Keeps the order of the entries, and the tests compare that order as well as the names.
QStringList names(const AccumulatorWindowController* a) {
    QStringList n;
    for (const Accumulator::Entry& e : a->entries())
        n << QString::fromStdString(e.name);
    return n;
}

// Qt marks the mnemonic letter of a menu text with an ampersand; it is removed so that the visible
// wording alone is compared.
QString menuText(const OrvaneController& c) {
    return c.showHideAccumulatorMenuItem()->text().remove('&');
}

// A results window showing one plot.
struct ResultsWindow {
    PlotWindowController window;
    explicit ResultsWindow(const DictionaryPtr& plot) {
        window.setPlots({plot});
        window.show();
    }
    // Finds the button by its object name, so renaming it in the window breaks every test that
    // sends a plot.
    void sendToAccumulator() { window.findChild<QToolButton*>("addToAccumulatorButton")->click(); }
    bool asking() { return window.askForNamePanel()->isVisible(); }
    QString proposed() { return window.nameTextField()->text(); }
    // The field already holds the proposed name, so it is cleared before typing; otherwise the two
    // would run together. Return goes to the field and confirms as a user would.
    void answer(const QString& name) {
        window.nameTextField()->clear();
        QTest::keyClicks(window.nameTextField(), name);
        QTest::keyClick(window.nameTextField(), Qt::Key_Return);
    }
    // Escape declines only the curve being asked about; if another new curve is waiting, its
    // question follows at once.
    void cancel() { QTest::keyClick(window.askForNamePanel(), Qt::Key_Escape); }
};

// Answers the closing question and counts how often it was asked.
struct CloseAnswers {
    QStringList asked;
    bool close = false;
    // The answerer is installed globally and captures this object, so the object must stay in
    // place until its destructor takes the answerer out again. The answer is 1 for closing and 0
    // for keeping the window open, read from close at the moment of the question.
    CloseAnswers() {
        Questions::setAnswerer([this](const QString& message) {
            asked << message;
            return close ? 1 : 0;
        });
    }
    // Also drops the settings overrides that a test made. As a destructor it runs even when a
    // failed QVERIFY or QCOMPARE returns early, so the next data row starts clean.
    ~CloseAnswers() {
        Questions::setAnswerer({});
        UserSettings::clearOverrides();
    }
};

} // namespace

// The first three tests go through an OrvaneController, which owns the menu item and creates the
// accumulator on demand; the others build an AccumulatorWindowController directly. Each test makes
// its own objects, but the answerer, file chooser, alert sink and settings overrides are shared by
// the whole process and have to be reset before the next test.
class TestAccumulatorWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and points the writable standard locations at separate test
    // directories, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Of three curves one is collected already: two names are asked, one after the other, each proposing
    // the curve's title or else the plot's long title; the first is cancelled, the second confirmed.
    void sendingAPlotAsksForEachNewCurveInTurn() {
        OrvaneController controller;
        const DictionaryPtr prey = curve(1, Color{0, 0, 1}, "Prey");
        const DictionaryPtr untitled = curve(2, Color{0, 1, 0});
        const DictionaryPtr predators = curve(3, Color{1, 0, 1}, "Predators");
        // A copy is collected, not prey itself: the window must recognise a collected curve by its
        // content, or it would ask for prey first.
        controller.addCurveToAccumulator(std::make_shared<Dictionary>(*prey), "collected before");
        ResultsWindow results(plotOf("Population v. Time", {prey, untitled, predators}));

        results.sendToAccumulator();
        QVERIFY(results.asking());
        QCOMPARE(results.window.selectedCurve(), untitled);
        QCOMPARE(results.proposed(), QString("Population v. Time"));
        results.cancel();
        QVERIFY(results.asking());
        QCOMPARE(results.window.selectedCurve(), predators);
        QCOMPARE(results.proposed(), QString("Predators"));
        results.answer("Lynx");
        QVERIFY(!results.asking());

        AccumulatorWindowController* accumulator = controller.accumulatorWindowController();
        // The cancelled curve left no entry, and the confirmed one carries the typed name instead
        // of its title.
        QCOMPARE(names(accumulator), (QStringList{"collected before", "Lynx"}));
        QVERIFY(accumulator->isVisible());
        QCOMPARE(menuText(controller), QString("Hide Accumulator"));
        // The frame came from this plot, and the view draws the two collected curves.
        QCOMPARE(accumulator->plotView()->plotTitle(), QString("Population v. Time"));
        QCOMPARE(accumulator->plotView()->geometry().curves()->size(), std::size_t(2));

        // Sent again, every curve is collected or was declined just now: only the untitled one is asked.
        results.sendToAccumulator();
        // The predators curve was collected as "Lynx" and is still recognised, so the name plays
        // no part in the match.
        QCOMPARE(results.window.selectedCurve(), untitled);
        results.cancel();
        QVERIFY(!results.asking());
        QCOMPARE(accumulator->entries().size(), std::size_t(2));
    }

    // Adding a curve creates the accumulator and shows it; hiding keeps its curves; the menu item follows.
    void theMenuItemFollowsTheWindow() {
        OrvaneController controller;
        QCOMPARE(menuText(controller), QString("Show Accumulator"));
        QVERIFY(controller.showHideAccumulatorMenuItem()->isEnabled());
        QVERIFY(!controller.accumulatorHasPlot());
        QVERIFY(!controller.accumulatorHasCurve(*curve(1, Color{})));

        controller.addCurveToAccumulator(curve(1, Color{}), "one");
        AccumulatorWindowController* accumulator = controller.accumulatorWindowController();
        QVERIFY(accumulator && accumulator->isVisible());
        QCOMPARE(menuText(controller), QString("Hide Accumulator"));

        controller.showHideAccumulatorMenuItem()->trigger();
        QVERIFY(!accumulator->isVisible());
        QCOMPARE(names(accumulator), QStringList{"one"});
        QCOMPARE(menuText(controller), QString("Show Accumulator"));
        controller.showHideAccumulatorMenuItem()->trigger();
        QVERIFY(accumulator->isVisible());
        // Hiding must keep the window object: a new one would have lost the curve and left this
        // pointer dangling.
        QCOMPARE(controller.accumulatorWindowController(), accumulator);
        QCOMPARE(menuText(controller), QString("Hide Accumulator"));
    }

    // The window closes when the setting is off or the answer is Close. The last row leaves the
    // answer at Don't close on purpose: if the question were asked after all, the window would
    // stay open and the row would fail.
    void closingTheWindow_data() {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<bool>("answerClose");
        QTest::addColumn<bool>("closed");
        QTest::addRow("asked, Don't close") << true << false << false;
        QTest::addRow("asked, Close") << true << true << true;
        QTest::addRow("not asked with the setting off") << false << false << true;
    }

    // Closing empties the list only when it really closes; the frame of the first plot stays for the curves
    // sent afterwards, whichever plot they come from.
    void closingTheWindow() {
        QFETCH(bool, verify);
        QFETCH(bool, answerClose);
        QFETCH(bool, closed);
        // Declared before the controller, so it is destroyed after it: the answerer and the
        // override are still in place while the controller goes away.
        CloseAnswers answers;
        answers.close = answerClose;
        QVERIFY(UserSettings::setOverride("verifyClosingAccumulator", verify ? "true" : "false", nullptr));
        OrvaneController controller;
        controller.setAccumulatorPlot(plotOf("Growth at r = 0.05", {}));
        controller.addCurveToAccumulator(curve(1, Color{}), "one");
        controller.addCurveToAccumulator(curve(2, Color{}), "two");
        AccumulatorWindowController* accumulator = controller.accumulatorWindowController();

        QCOMPARE(accumulator->close(), closed);
        // Comparing the whole list also catches a question that is asked twice.
        QCOMPARE(answers.asked, verify ? QStringList{kCloseQuestion} : QStringList());
        QCOMPARE(accumulator->isVisible(), !closed);
        QCOMPARE(accumulator->entries().size(), std::size_t(closed ? 0 : 2));
        QCOMPARE(accumulator->plotView()->geometry().curves()->size(), std::size_t(closed ? 0 : 2));
        QCOMPARE(menuText(controller), closed ? QString("Show Accumulator") : QString("Hide Accumulator"));

        // Slope 4 differs from the collected slopes 1 and 2, so the name is asked in every row,
        // including the one where the old curves are still there.
        ResultsWindow results(plotOf("Growth at r = 0.2", {curve(4, Color{}, "fast")}));
        results.sendToAccumulator();
        results.answer("fast");
        QVERIFY(accumulator->isVisible());
        QCOMPARE(accumulator->plotView()->plotTitle(), QString("Growth at r = 0.05"));
        QCOMPARE(names(accumulator).last(), QString("fast"));
    }

    // Selected rows are drawn in red, over the curves' own colours, and lose it with the selection.
    void selectedCurvesAreDrawnInRed() {
        AccumulatorWindowController accumulator;
        accumulator.resize(500, 350);
        accumulator.show();
        accumulator.setPlot(plotOf("Growth", {}));
        const Color blue{0, 0, 1};
        for (int i = 0; i < 3; ++i)
            accumulator.addCurve(curve(i + 1, blue), QString("r%1").arg(i));
        // Counts strongly red pixels in the rendered image. The limits leave out pale edge pixels:
        // an even blend of red and white, about (255, 128, 128), has too much green and blue to
        // count.
        auto redPixels = [&] {
            const QImage image = accumulator.plotView()->renderImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80 &&
                         qBlue(image.pixel(x, y)) < 80;
            return n;
        };
        // Taken once and read again after each change of selection, so it has to refer to the
        // view's live geometry and not to a copy.
        const PlotGeometry& g = accumulator.plotView()->geometry();
        QCOMPARE(redPixels(), 0);

        QTableView* table = accumulator.plotTable();
        // The Select flag adds to the selection, so the second call keeps row 0. Choosing rows 0
        // and 2 leaves a gap, which shows that row 1 keeps its own colour.
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->select(table->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(g.colorForCurveAtIndex(0), (Color{1, 0, 0}));
        QCOMPARE(g.colorForCurveAtIndex(1), blue);
        QCOMPARE(g.colorForCurveAtIndex(2), (Color{1, 0, 0}));
        // The colour lookup alone would not prove that the drawing uses it; the limit is loose
        // because the exact number depends on line width and image size.
        QVERIFY(redPixels() > 100);

        table->clearSelection();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(g.colorForCurveAtIndex(i), blue);
        QCOMPARE(redPixels(), 0);
    }

    // The Delete key removes the selected rows, with their curves; the list and the drawing stay in step.
    void theDeleteKeyRemovesTheSelectedCurves() {
        AccumulatorWindowController accumulator;
        accumulator.show();
        // The table can only get real keyboard focus in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&accumulator));
        accumulator.setPlot(plotOf("Growth", {}));
        for (const char* name : {"a", "b", "c", "d"})
            accumulator.addCurve(curve(1, Color{}), name);
        QVERIFY(!accumulator.removeSelectedCurvesButton()->isEnabled());
        QTableView* table = accumulator.plotTable();
        table->setFocus();
        // Row 1 is "b"; Shift+Down extends the selection to row 2, "c", so "a" and "d" must
        // remain.
        table->selectRow(1);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(accumulator.removeSelectedCurvesButton()->isEnabled());
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(names(&accumulator), (QStringList{"a", "d"}));
        const List& drawn = *accumulator.plotView()->geometry().curves();
        QCOMPARE(drawn.size(), std::size_t(2));
        // Matching sizes are not enough: the second drawn curve must be the very record of the
        // second entry, "d".
        QCOMPARE(drawn[1].dictionaryPtr(), accumulator.entries()[1].curve);
        QVERIFY(!accumulator.removeSelectedCurvesButton()->isEnabled());

        // removeCurve takes the collected record itself, not an equal one.
        accumulator.removeCurve(std::make_shared<Dictionary>(*accumulator.entries()[0].curve));
        QCOMPARE(accumulator.entries().size(), std::size_t(2));
        accumulator.removeCurve(accumulator.entries()[0].curve);
        QCOMPARE(names(&accumulator), QStringList{"d"});
    }

    void theCurvesListOpensAndCloses() {
        AccumulatorWindowController accumulator;
        accumulator.show();
        // Ctrl+L further down is a shortcut, and Qt delivers window shortcuts only in the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&accumulator));
        // The button's text names what a click will do, so it reads Hide while the list is
        // showing.
        QPushButton* button = accumulator.plotShowHideButton();
        QCOMPARE(button->text(), QString("Hide Curves List"));
        QVERIFY(accumulator.plotDrawer()->isVisible());
        button->click();
        QCOMPARE(button->text(), QString("Show Curves List"));
        QVERIFY(!accumulator.plotDrawer()->isVisible());
        QTest::keyClick(&accumulator, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(button->text(), QString("Hide Curves List"));
        QVERIFY(accumulator.plotDrawer()->isVisible());
    }

    // Each row gives the action's object name, the file name to be proposed and the first bytes of
    // the file.
    void theSaveMenu_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QByteArray>("start");
        // The text starts with the curve's name, then the plot's axis labels as headings, then
        // tab-separated points: slope 1 gives 10 at x = 0 and 20 at x = 10.
        QTest::addRow("curves as text")
            << "saveCurvesAsTextMenuItem"
            << "Growth Curves.txt" << QByteArray("slow\nTime Intervals\tPopulation\n0\t10\n10\t20\n");
        // The hex escape ends before the P, which is no hex digit, so this is one byte followed by
        // three letters.
        QTest::addRow("PNG") << "savePlotAsPNGMenuItem"
                             << "Growth Plot.png" << QByteArray("\x89PNG");
        QTest::addRow("PDF") << "savePlotAsPDFMenuItem"
                             << "Growth Plot.pdf" << QByteArray("%PDF");
        QTest::addRow("SVG") << "savePlotAsSVGMenuItem"
                             << "Growth Plot.svg" << QByteArray("<?xml");
        QTest::addRow("TIFF") << "savePlotAsTIFFMenuItem"
                              << "Growth Plot.tif" << QByteArray("II*");
    }

    void theSaveMenu() {
        QFETCH(QString, item);
        QFETCH(QString, proposed);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        QStringList asked;
        // Stands in for the file dialog: records the proposed name and accepts it inside the
        // temporary folder. It captures local variables by reference, so it is removed as soon as
        // the action has run.
        FileSaving::setChooser([&](QWidget*, const FileSaving::Request& r) {
            asked << r.proposedName;
            return dir.filePath(r.proposedName);
        });
        AccumulatorWindowController accumulator;
        accumulator.resize(600, 400);
        accumulator.setPlot(plotOf("Growth", {}));
        accumulator.addCurve(curve(1, Color{}), "slow");
        accumulator.addCurve(curve(2, Color{}), "fast");
        auto* action = accumulator.findChild<QAction*>(item);
        // Finding the action by name is not enough; it must also be in the menu that the user
        // opens.
        QVERIFY(action && accumulator.saveOptionsPopUpButton()->menu()->actions().contains(action));
        action->trigger();
        FileSaving::setChooser({});
        QCOMPARE(asked, QStringList{proposed});
        QFile file(dir.filePath(proposed));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().startsWith(start), qPrintable(proposed));
    }

    void aCurvesFileThatCannotBeWritten() {
        QStringList alerts;
        // Each alert adds two strings, the message and then its details, so the first alert is at
        // indexes 0 and 1.
        Alerts::setSink([&](const QString& m, const QString& i) { alerts << m << i; });
        FileSaving::setChooser([](QWidget*, const FileSaving::Request&) {
            return QStringLiteral("/nonexistent-folder/curves.txt");
        });
        AccumulatorWindowController accumulator;
        accumulator.addCurve(curve(1, Color{}), "slow");
        accumulator.findChild<QAction*>("saveCurvesAsTextMenuItem")->trigger();
        FileSaving::setChooser({});
        Alerts::setSink({});
        // value() gives an empty string when no alert came, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(alerts.value(0), QString("An error occurred while saving."));
        // Only the fixed beginning is compared; the reason after the colon is left open.
        QVERIFY(alerts.value(1).startsWith("An error occurred while attempting to save the curves: "));
    }
};

// Supplies main with the application object and runs the slots. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAccumulatorWindow)
#include "tst_accumulatorwindow.moc"
