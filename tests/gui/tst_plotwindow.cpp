// The results window: the plot menu's position across recalculations, custom-view plots, reports, and
// the analysis pane.
#include "AgeStructureView.h"
#include "Alerts.h"
#include "FileSaving.h"
#include "GeometryTestOutput.h"
#include "PlotView.h"
#include "PlotViewZoomTool.h"
#include "PlotWindowController.h"
#include "SimpleTableView.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Builds plot-list text in the form setPlotCode reads, with the index in title and comment so that
// a test can tell which plot the window shows. The default customAt of -1 matches no index.
// plots(2, 1) gives P0 as an ordinary plot and P1 with a one-row matrix of 1 and 2; plots(0) gives
// a list without entries.
std::string plots(int n, int customAt = -1) {
    QString code = "plots: LIST\n";
    for (int i = 0; i < n; ++i) {
        code += QString("DICTIONARY\nshort-title: P%1\ncomment: C%1\n").arg(i);
        if (i == customAt)
            code += "custom-view: Simple Table View\ndata-matrix: MATRIX\n1\t2\nEND MATRIX\n";
        code += "END DICTIONARY\n";
    }
    return (code + "END LIST\n").toStdString();
}
} // namespace

// Each test builds its own window, so plots and ranges do not carry over. What outlives a window
// is process-wide: the settings key, the save chooser and the alert sink. A chooser or sink is
// taken out again after its call, because its lambda refers to the test's local variables.
class TestPlotWindow : public QObject {
    Q_OBJECT

private slots:
    void thePlotPositionIsKept_data() {
        QTest::addColumn<int>("secondCount");
        QTest::addColumn<int>("expected");
        QTest::addRow("same length") << 3 << 2;
        // Index 2 does not exist among two plots, and the selection then goes to 0, not to the
        // nearest index 1.
        QTest::addRow("shorter list falls back to the first") << 2 << 0;
        QTest::addRow("no plots") << 0 << -1;
    }

    void thePlotPositionIsKept() {
        QFETCH(int, secondCount);
        QFETCH(int, expected);
        PlotWindowController w;
        w.setPlotCode({"output", "", plots(3)});
        // The last plot is chosen because a window that simply went back to the first one would
        // otherwise pass the row with the same length.
        w.selectPlotAtIndex(2);
        w.setPlotCode({"output 2", "", plots(secondCount)});
        QCOMPARE(w.selectedIndex(), expected);
        QCOMPARE(w.plotsPopUpButton()->count(), secondCount);
        // The comment shows that the plot itself followed the index: C2 for a kept position, C0
        // after the fallback, and an empty text when there is no plot.
        QCOMPARE(w.commentTextField()->text(), expected < 0 ? QString() : QString("C%1").arg(expected));
        for (QWidget* tool : w.plotTools())
            QCOMPARE(tool->isEnabled(), expected >= 0);
    }

    // The window's zoom buttons reach the zoom tool, which moves the view's visible range.
    void theZoomButtonsMoveTheVisibleRange() {
        PlotWindowController w;
        w.resize(640, 480);
        w.show();
        // Without animation the new range is in place when click() returns, so it can be compared
        // at once.
        w.zoomTool()->setAnimateZooming(false);
        w.setPlotCode({"", "",
                       "plots: LIST\nDICTIONARY\nshort-title: P\nx-min: INT 0\nx-max: INT 10\n"
                       "y-min: INT 0\ny-max: INT 4\nEND DICTIONARY\nEND LIST\n"});
        const orvane::Rect all = w.plotView()->viewRect();
        QCOMPARE(all, orvane::Rect(0, 0, 10, 4));
        auto* zoomOut = w.findChild<QToolButton*>("zoomOutButton");
        auto* showAll = w.findChild<QToolButton*>("zoomAllTheWayOutButton");
        // No zoom step has been taken yet, so there is no earlier range to go back to.
        QVERIFY(!zoomOut->isEnabled());

        w.findChild<QToolButton*>("halfXButton")->click();
        QCOMPARE(w.plotView()->viewRect().width(), 5.0);
        // The axes zoom independently: x has gone from 10 to 5, and now y goes from 4 to 8 while x
        // stays at 5.
        w.findChild<QToolButton*>("twoYButton")->click();
        QCOMPARE(w.plotView()->viewRect().height(), 8.0);
        QVERIFY(zoomOut->isEnabled());
        // One click takes back one step only. The height returns from 8 to 4, but the width keeps
        // the 5 of the step before it.
        zoomOut->click();
        QCOMPARE(w.plotView()->viewRect().width(), 5.0);
        QCOMPARE(w.plotView()->viewRect().height(), 4.0);
        // Doubling 5 gives a width of 10 again, so the width alone would not show what the last
        // click did. The whole rectangle is compared, origin included.
        w.findChild<QToolButton*>("twoXButton")->click();
        showAll->click();
        QCOMPARE(w.plotView()->viewRect(), all);
    }

    // At its smallest the window still has room for every tool: none is drawn over another.
    void theToolsFitTheSmallestWindow() {
        PlotWindowController w;
        w.setPlotCode({"", "", plots(2)});
        auto* toolBar = w.findChild<QWidget*>("toolBar");
        QVERIFY(toolBar);
        // The size hint is the least width at which the tool bar's layout can place its contents
        // side by side. If the check fails, the message gives the width needed.
        QVERIFY2(toolBar->minimumSizeHint().width() <= w.minimumWidth(),
                 qPrintable(QString::number(toolBar->minimumSizeHint().width())));
    }

    void aCustomViewPlot() {
        PlotWindowController w;
        w.show();
        w.setPlotCode({"the output", "", plots(2, 1)});
        w.selectPlotAtIndex(1);
        QVERIFY(w.plotView()->isHidden());
        // shownView() returns a plain widget, and the cast gives null when the plot brought up any
        // other kind of view.
        auto* table = qobject_cast<SimpleTableView*>(w.shownView());
        QVERIFY(table);
        QVERIFY(table->isVisible());
        QCOMPARE(table->objectName(), QString("lifeTableResultsView"));
        QCOMPARE(table->numberOfRows(), 1);
        QCOMPARE(table->tableView()->model()->data(table->tableView()->model()->index(0, 1)).toString(),
                 QString("2"));
        // The tools work on the plot view, which is hidden here, so they are off until an ordinary
        // plot is selected again.
        for (QWidget* tool : w.plotTools())
            QVERIFY(!tool->isEnabled());
        w.selectPlotAtIndex(0);
        QVERIFY(!w.plotView()->isHidden());
        QCOMPARE(w.shownView(), static_cast<QWidget*>(w.plotView()));
        QVERIFY(w.plotTools().first()->isEnabled());
        // A plot without a results report gets the engine's framed output.
        QCOMPARE(QString::fromStdString(*orvane::readString(*w.plots().first(), "results-report")),
                 QString("the output"));
    }

    // The age-structure view gets the plot's matrix and its two reports; an unknown view shows nothing.
    void theAgeStructureView() {
        PlotWindowController w;
        w.show();
        w.setPlotCode({"", "",
                       "plots: LIST\nDICTIONARY\nshort-title: A\ncustom-view: Age Structure View\n"
                       "parameters-report: P\nresults-report: R\ndata-matrix: MATRIX\n1\t1\n2\t2\n4\t4\n"
                       "END MATRIX\nEND DICTIONARY\nDICTIONARY\nshort-title: B\ncustom-view: Other View\n"
                       "END DICTIONARY\nEND LIST\n"});
        // The first plot is selected without a call, so its view is already up.
        auto* ages = qobject_cast<AgeStructureView*>(w.shownView());
        QVERIFY(ages);
        QVERIFY(ages->isVisible());
        QCOMPARE(ages->stepper()->maximum(), 2);
        QCOMPARE(ages->parametersString(), QString("P"));
        QCOMPARE(ages->resultsString(), QString("R"));
        w.selectPlotAtIndex(1);
        QCOMPARE(w.shownView(), nullptr);
        // The pointer is used after the switch, so the window has to hide the old view and not
        // delete it at that moment.
        QVERIFY(ages->isHidden());
        QVERIFY(w.plotView()->isHidden());
    }

    // A plot that asks for a logarithmic axis gets one, and the tool shows it; one that asks for a linear
    // axis gets that back.
    void aPlotChoosesItsAxis() {
        PlotWindowController w;
        w.setPlotCode(
            {"", "",
             "plots: LIST\nDICTIONARY\nshort-title: Log\ny-axis-logarithmic: INT 1\nEND DICTIONARY\n"
             "DICTIONARY\nshort-title: Linear\ny-axis-logarithmic: INT 0\nEND DICTIONARY\nEND LIST\n"});
        auto* logLinear = w.findChild<QToolButton*>("logLinearButton");
        QVERIFY(w.plotView()->yAxisIsLogarithmic());
        QVERIFY(logLinear->isChecked());
        // Both plots are drawn in the same plot view, so the axis has to be set at each switch;
        // otherwise the linear plot would inherit the logarithmic axis of the one before it.
        w.selectPlotAtIndex(1);
        QVERIFY(!w.plotView()->yAxisIsLogarithmic());
        QVERIFY(!logLinear->isChecked());
    }

    // The pane shows the run's lines as selectable text, hides without any, and "Analysis as Text" saves
    // them one per line.
    void theAnalysisPane() {
        QStandardPaths::setTestModeEnabled(true);
        // Removed before the window is built, so that a folded state stored by an earlier run or
        // test cannot hide the text.
        QSettings().remove(PlotWindowController::kAnalysisShownKey);
        QTemporaryDir dir;
        PlotWindowController w;
        w.show();
        QAction* save = nullptr;
        // The action is found by its visible text. If the text changes, save stays null and the
        // check below stops the test before it is used.
        for (QAction* a : w.saveOptionsPopUpButton()->menu()->actions())
            if (a->text() == "Analysis as Text…")
                save = a;
        QVERIFY(save);
        QVERIFY(w.analysisPane()->isHidden());
        QVERIFY(!save->isEnabled());

        w.setAnalysis({"Selection: none", "Fixation probability (theory): 0.5000"});
        QVERIFY(w.analysisPane()->isVisible() && w.analysisTextField()->isVisible());
        QCOMPARE(w.analysisTextField()->text(),
                 QString("Selection: none\nFixation probability (theory): 0.5000"));
        QVERIFY(w.analysisTextField()->textInteractionFlags() & Qt::TextSelectableByMouse);

        const QString path = dir.filePath("a.txt");
        // Stands in for the file dialog. The path is handed out only for the expected proposed
        // name; for another name nothing is written there and opening the file below fails.
        FileSaving::setChooser([&](QWidget*, const FileSaving::Request& r) {
            return r.proposedName == "Untitled Analysis.txt" ? path : QString();
        });
        save->trigger();
        FileSaving::setChooser({});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // In the file the last line ends with a newline too, unlike the text in the label.
        QCOMPARE(f.readAll(), QByteArray("Selection: none\nFixation probability (theory): 0.5000\n"));

        w.setAnalysis({});
        QVERIFY(w.analysisPane()->isHidden());
        QVERIFY(!save->isEnabled());
    }

    // Folding the pane folds it in the next results window too, also after the application restarts.
    void theAnalysisPaneRemembersItsState() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings().remove(PlotWindowController::kAnalysisShownKey);
        {
            // The block destroys this window before the next one is built, so the folded state can
            // reach that one only through the settings.
            PlotWindowController w;
            w.setAnalysis({"Selection: none"});
            w.show();
            QCOMPARE(w.analysisToggleButton()->arrowType(), Qt::DownArrow);
            // Folding hides the text but leaves the pane, since the pane holds the button that
            // unfolds it.
            w.analysisToggleButton()->click();
            QVERIFY(w.analysisTextField()->isHidden());
            QVERIFY(!w.analysisPane()->isHidden());
        }
        // A missing key reads as false as well. That the state was stored is shown by the next
        // window, which opens folded where this one, without a key, opened unfolded.
        QCOMPARE(QSettings().value(PlotWindowController::kAnalysisShownKey).toBool(), false);
        PlotWindowController next;
        next.setAnalysis({"Selection: none"});
        next.show();
        QCOMPARE(next.analysisToggleButton()->arrowType(), Qt::RightArrow);
        QVERIFY(next.analysisTextField()->isHidden());
        next.analysisToggleButton()->click();
        QVERIFY(next.analysisTextField()->isVisible());
        QCOMPARE(QSettings().value(PlotWindowController::kAnalysisShownKey).toBool(), true);
    }

    void aReportThatCannotBeWritten() {
        QStringList alerts;
        // Message and explanation go into one flat list, so the first alert takes positions 0 and
        // 1. value() gives an empty string if no alert came, and the comparison then fails in the
        // ordinary way.
        Alerts::setSink([&](const QString& m, const QString& i) { alerts << m << i; });
        PlotWindowController w;
        QVERIFY(!w.writeReport("text", "/nonexistent-folder/x.txt", "results"));
        Alerts::setSink({});
        QCOMPARE(alerts.value(0), QString("An error occurred while saving."));
        // Only the start is compared, because the rest is the reason for the failure. The word
        // "results" is the third argument of writeReport.
        QVERIFY(alerts.value(1).startsWith("An error occurred while attempting to save the results: "));
    }
};

QTEST_MAIN(TestPlotWindow)
#include "tst_plotwindow.moc"
