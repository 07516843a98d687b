// The age-structure view: its controls follow the matrix and the moment, a playback steps through 600
// moments and lands on the last period, the pause is shared by every view, and the two texts are saved.
#include "AgeStructureView.h"
#include "FileSaving.h"
#include "LevelIndicatorDelegate.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace orvane;

namespace {

// Periods 0 ... periods of two groups: group 0 doubles each period from 1, group 1 stays at 0 until
// period 1; the total follows.
MatrixPtr matrix(int periods) {
    // Each row holds text, with the total in the last column.
    auto m = std::make_shared<Matrix>();
    // The bound is inclusive, so matrix(10) has 11 rows and its last period is 10, while matrix(0)
    // has the single row of period 0.
    for (int t = 0; t <= periods; ++t) {
        // Period 3 gives 8 and 3 with a total of 11; the expected shares and growth in the tests
        // below come from these numbers.
        const double a = std::pow(2.0, t), b = t == 0 ? 0.0 : 3.0;
        m->push_back({QString::number(a).toStdString(), QString::number(b).toStdString(),
                      QString::number(a + b).toStdString()});
    }
    return m;
}

// Reads a cell through the model, so a test sees the same text as the table; Qt::UserRole gives
// the number behind it, free of rounding.
QVariant shown(const AgeStructureView& view, int row, int column, int role = Qt::DisplayRole) {
    QAbstractItemModel* model = view.tableView()->model();
    return model->data(model->index(row, column), role);
}

// Plays from where the view is until the playback ends; returns the number of steps taken.
int playToTheEnd(AgeStructureView& view) {
    // The count includes the call that finds the playback over, even if that call moves nothing.
    int steps = 0;
    // The limit lies far above the 600 steps of a whole playback, so a playback that fails to end
    // fails a test instead of hanging it.
    while (view.isPlaying() && steps < 10000) {
        // Steps are taken by hand: no event loop runs here, so the view's timer cannot add steps
        // of its own.
        view.advancePlayback();
        ++steps;
    }
    return steps;
}

} // namespace

class TestAgeStructureView : public QObject {
    Q_OBJECT

private slots:
    void theControlsFollowTheMatrix() {
        AgeStructureView view;
        // Before any matrix is set there is no moment to choose, so the controls are disabled and
        // the table is empty.
        QVERIFY(!view.slider()->isEnabled());
        QVERIFY(!view.playPauseButton()->isEnabled());
        QCOMPARE(view.tableView()->model()->rowCount(), 0);

        view.setResultsMatrix(matrix(10));
        // The maximum is the index of the last period, 10, not the 11 rows of the matrix.
        QCOMPARE(view.stepper()->maximum(), 10);
        QCOMPARE(view.timeForSliderPosition(view.slider()->maximum()), 10.0);
        QVERIFY(view.slider()->isEnabled() && view.stepper()->isEnabled() &&
                view.playPauseButton()->isEnabled());
        QCOMPARE(view.tableView()->model()->rowCount(), 2);
        QCOMPARE(view.timePeriodsElapsedLabel()->text(), QString("0 time periods elapsed"));

        // The stepper moves to whole periods; the table shows that period.
        view.stepper()->setValue(3);
        QCOMPARE(view.time(), 3.0);
        // Column 1 is the size of the group: 2 to the power 3 is 8.
        QCOMPARE(shown(view, 0, 1).toString(), QString("8.00"));
        // Column 4 compares with the period before: 8 / 4 is 2.00.
        QCOMPARE(shown(view, 0, 4).toString(), QString("2.00"));
        // Column 2 is the share of the total: 3 / (8 + 3) is 27.3%.
        QCOMPARE(shown(view, 1, 2).toString(), QString("27.3%"));
        QCOMPARE(view.timePeriodsElapsedLabel()->text(), QString("3 time periods elapsed"));
        // The slider moves to moments between periods.
        view.slider()->setValue(view.sliderPositionForTime(2.5));
        // The stepper can only show 2 here, and its own change must not pull the moment back from
        // 2.5 to 2.0.
        QCOMPARE(view.time(), 2.5);
        // Between periods the sizes lie on a straight line: halfway from 4 at period 2 to 8 at
        // period 3 is 6.
        QCOMPARE(shown(view, 0, 1, Qt::UserRole).toDouble(), 6.0);
        // Stepper and label both round down to the last whole period reached.
        QCOMPARE(view.stepper()->value(), 2);
        QCOMPARE(view.timePeriodsElapsedLabel()->text(), QString("2 time periods elapsed"));

        // A shorter matrix brings the moment back to its last period; none disables the controls and
        // keeps the moment.
        view.slider()->setValue(view.sliderPositionForTime(8.0));
        view.setResultsMatrix(matrix(4));
        QCOMPARE(view.time(), 4.0);
        QCOMPARE(view.stepper()->value(), 4);
        view.setResultsMatrix(MatrixPtr());
        QVERIFY(!view.slider()->isEnabled() && !view.stepper()->isEnabled());
        QVERIFY(!view.playPauseButton()->isEnabled());
        QCOMPARE(view.time(), 4.0);
        // A single period has nothing to play.
        view.setResultsMatrix(matrix(0));
        QVERIFY(view.stepper()->isEnabled() && !view.playPauseButton()->isEnabled());
    }

    void aZeroTotalShowsPlainText() {
        AgeStructureView view;
        // One period in which both groups and the total are zero, so a share would be 0 / 0 and
        // has no value.
        view.setResultsMatrix(std::make_shared<Matrix>(Matrix{{"0", "0", "0"}}));
        QCOMPARE(shown(view, 0, 2).toString(), QString("Undefined"));
        QCOMPARE(shown(view, 0, 3).toString(), QString("Undefined (total population is zero)"));
        QModelIndex proportion = view.tableView()->model()->index(0, 3);
        QVERIFY(LevelIndicatorDelegate::levelOf(proportion) < 0); // no level: a plain text cell
        // The moment is still 0, where matrix(2) holds 1 and 0: group 0 is the whole total, hence
        // a level of 1.0.
        view.setResultsMatrix(matrix(2));
        // The index is fetched again because a model index must not be kept across a change of its
        // model.
        proportion = view.tableView()->model()->index(0, 3);
        QCOMPARE(LevelIndicatorDelegate::levelOf(proportion), 1.0);
    }

    void aPlaybackTakes600Steps() {
        AgeStructureView view;
        view.setResultsMatrix(matrix(10));
        view.playPauseButton()->click();
        QVERIFY(view.isPlaying());
        QCOMPARE(view.playPauseButton()->text(), QString("Pause"));
        QCOMPARE(view.playbackTimer().interval(), AgeStructureView::kPlaybackIntervalMs);
        // One step is a 600th of the whole run, here 10 / 600 of a period, so a playback takes the
        // same number of steps whatever the number of periods.
        view.advancePlayback();
        QCOMPARE(view.time(), 10.0 / 600);

        const int steps = playToTheEnd(view);
        // One step was taken above, which leaves 599; the margin allows for rounding in the summed
        // steps and for a last call that only ends the playback.
        QVERIFY2(steps >= 599 && steps <= 601, qPrintable(QString::number(steps)));
        QCOMPARE(view.time(), 10.0); // lands exactly on the last period
        QCOMPARE(view.playPauseButton()->text(), QString("Play"));
        QCOMPARE(view.timePeriodsElapsedLabel()->text(), QString("10 time periods elapsed"));

        // Play at the last period starts again from period 0.
        view.playPauseButton()->click();
        // The moment goes back as soon as the button is clicked, before any step is taken.
        QCOMPARE(view.time(), 0.0);
        QVERIFY(view.isPlaying());
        view.playPauseButton()->click(); // Pause
        // After the pause the next step ends the playback without moving, so the moment stays at 0
        // instead of running to 10.
        playToTheEnd(view);
        QCOMPARE(view.time(), 0.0);
    }

    void onePauseStopsEveryView() {
        AgeStructureView first, second;
        first.setResultsMatrix(matrix(10));
        second.setResultsMatrix(matrix(5));
        first.playPauseButton()->click();
        second.playPauseButton()->click();
        // Thirty steps bring the second view to 30 * 5 / 600 = 0.25 and the first, with twice the
        // periods, to 0.5.
        for (int i = 0; i < 30; ++i) {
            first.advancePlayback();
            second.advancePlayback();
        }
        const double reached = second.time();
        QVERIFY(reached > 0.2 && reached < 0.3);

        first.playPauseButton()->click(); // pauses both
        QCOMPARE(first.playPauseButton()->text(), QString("Play"));
        // The second view is asked only after one more step, since a step is where a playing view
        // acts on the shared pause.
        second.advancePlayback();
        QVERIFY(!second.isPlaying());
        QCOMPARE(second.time(), reached); // paused early, it keeps its moment
        QCOMPARE(second.playPauseButton()->text(), QString("Play"));
        // The view whose button was clicked also takes a step before it is asked.
        first.advancePlayback();
        QVERIFY(!first.isPlaying());
    }

    void theSliderPausesAPlayback() {
        AgeStructureView view;
        view.setResultsMatrix(matrix(10));
        view.playPauseButton()->click();
        view.advancePlayback();
        // Moving the slider during a playback counts as a pause: the button changes at once, and
        // the next step ends the playback at 4.5 instead of adding to it.
        view.slider()->setValue(view.sliderPositionForTime(4.5));
        QCOMPARE(view.playPauseButton()->text(), QString("Play"));
        view.advancePlayback();
        QVERIFY(!view.isPlaying());
        QCOMPARE(view.time(), 4.5);
    }

    void savingTheTexts() {
        QTemporaryDir dir;
        QString proposed;
        QString target = dir.filePath("params.txt");
        // The chooser stands in for the file dialog. It holds references to the locals here, so a
        // new value of target answers the next request, and it must be removed before they go out
        // of scope.
        FileSaving::setChooser([&](QWidget*, const FileSaving::Request& r) {
            proposed = r.proposedName;
            return target;
        });
        QStringList alerts;
        AgeStructureView view;
        // Each alert adds two entries, the message and then its details, which are read below as
        // items 0 and 1.
        view.setAlertHandler([&](QWidget*, const QString& m, const QString& i) { alerts << m << i; });
        view.setParametersString("P é");
        view.setResultsString("R");

        view.popUpButton()->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it.
        emit view.popUpButton()->activated(1);
        QCOMPARE(proposed, QString("Untitled Parameters.txt"));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The accented letter takes two bytes in UTF-8, so another encoding of the file would show
        // here.
        QCOMPARE(QString::fromUtf8(saved.readAll()), QString("P é"));
        // After the save the pop-up is back at its first entry.
        QCOMPARE(view.popUpButton()->currentIndex(), 0);

        // The folder does not exist, so the file cannot be opened for writing and the save has to
        // fail.
        target = dir.filePath("no-such-folder/results.txt");
        emit view.popUpButton()->activated(2);
        QCOMPARE(proposed, QString("Untitled Results.txt"));
        QCOMPARE(alerts.value(0), QString("An error occurred while saving."));
        QVERIFY(alerts.value(1).startsWith("An error occurred while attempting to save the results: "));
        FileSaving::setChooser({});
    }
};

QTEST_MAIN(TestAgeStructureView)
#include "tst_agestructureview.moc"
