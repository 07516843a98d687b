/*
 * Displays an age-structure result as a table for one moment, with a slider, a stepper and timed
 * playback to change that moment. _time is the shared state: slider, stepper and playback write it
 * and then call synchronizeAgeStructureResultsControlsToTimeElapsed(), which sets the controls and
 * has the table read its cells again. Playback runs on a timer that checks a stop flag at each
 * tick, so a pause takes full effect at the next one. The pop-up saves the parameter and result
 * texts to files.
 */
#include "AgeStructureView.h"

#include "FileSaving.h"
#include "LevelIndicatorDelegate.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

// Static, so shared by all views: a pause in one can also end a playback running in another at its
// next tick.
std::atomic<bool> AgeStructureView::doPlayAgeStructureResultsShouldDie{false};

// One row per age group at the view's moment; the five columns of AgeStructure::tableValue.
class AgeStructureModel : public QAbstractTableModel {
public:
    // Holds no data of its own: cells are read from the view's structure and time, so a change
    // there needs only reset() or refresh().
    explicit AgeStructureModel(AgeStructureView* view) : QAbstractTableModel(view), _view(view) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : _view->ageStructure().ageGroups();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const orvane::Value v = _view->ageStructure().tableValue(index.column(), index.row(), _view->time());
        const std::string* text = v.string();
        const double* number = v.real();
        switch (role) {
        case Qt::DisplayRole:
            if (text)
                return QString::fromStdString(*text);
            if (number && index.column() == orvane::AgeStructure::kPopulation)
                return QString::asprintf("%.2f", *number);
            return number ? QVariant(*number) : QVariant();
        case Qt::UserRole: // the value itself, number or text
            if (text)
                return QString::fromStdString(*text);
            return number ? QVariant(*number) : QVariant();
        case Qt::ToolTipRole:
            if (number && index.column() == orvane::AgeStructure::kProportion)
                return QString::asprintf("%.3f", *number);
            return {};
        case Qt::TextAlignmentRole: {
            // rfind() from position 0 tests only the start of the text. Such texts are aligned
            // left, while numbers and other texts line up on the right.
            const bool undefined = text && text->rfind("Undefined", 0) == 0;
            return QVariant::fromValue(Qt::AlignVCenter | (undefined ? Qt::AlignLeft : Qt::AlignRight));
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The order must match the column numbers that tableValue() takes.
        static const char* const titles[] = {"Age Group", "Population", "Percentage", "Proportion",
                                             "Growth Factor"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return QString::fromLatin1(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // For a new structure, whose number of age groups may differ from the last one.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // For a new moment in the same structure: the rows stay and only the cells are read again,
    // which keeps the scroll position during playback. With no rows there is no valid index to
    // report.
    void refresh() {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    AgeStructureView* _view;
};

AgeStructureView::AgeStructureView(QWidget* parent) : QWidget(parent) {
    _tableView = new QTableView(this);
    _tableView->setObjectName(QStringLiteral("tableView"));
    _model = new AgeStructureModel(this);
    _tableView->setModel(_model);
    _tableView->setItemDelegateForColumn(orvane::AgeStructure::kProportion, new LevelIndicatorDelegate(this));
    _tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tableView->setSelectionMode(QAbstractItemView::NoSelection);
    _tableView->verticalHeader()->hide();
    _tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    _playPauseButton = new QPushButton(QStringLiteral("Play"), this);
    _playPauseButton->setObjectName(QStringLiteral("playPauseButton"));
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setObjectName(QStringLiteral("slider"));
    _stepper = new QSpinBox(this);
    _stepper->setObjectName(QStringLiteral("stepper"));
    _timePeriodsElapsedLabel = new QLabel(this);
    _timePeriodsElapsedLabel->setObjectName(QStringLiteral("timePeriodsElapsedLabel"));
    // Room for four digits, so the controls do not shift as the number grows during playback.
    _timePeriodsElapsedLabel->setMinimumWidth(_timePeriodsElapsedLabel->fontMetrics().horizontalAdvance(
        QStringLiteral("0000 time periods elapsed")));
    _popUpButton = new QComboBox(this);
    _popUpButton->setObjectName(QStringLiteral("popUpButton"));
    // The first entry serves as the button's title; saveMenuChosen() saves nothing for it and
    // selects it again after each choice.
    _popUpButton->addItems({QStringLiteral("Save"), QStringLiteral("Save Parameters as Text…"),
                            QStringLiteral("Save Results as Text…")});

    auto* controls = new QHBoxLayout;
    controls->addWidget(_playPauseButton);
    controls->addWidget(_slider, 1);
    controls->addWidget(_stepper);
    controls->addWidget(_timePeriodsElapsedLabel);
    controls->addWidget(_popUpButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_tableView, 1);
    layout->addLayout(controls);

    _playbackTimer.setInterval(kPlaybackIntervalMs);
    _playbackTimer.setTimerType(Qt::PreciseTimer);
    connect(&_playbackTimer, &QTimer::timeout, this, &AgeStructureView::advancePlayback);
    connect(_slider, &QSlider::valueChanged, this, &AgeStructureView::setTimeInAgeStructureResults);
    connect(_stepper, &QSpinBox::valueChanged, this, &AgeStructureView::stepThroughAgeStructureResults);
    connect(_playPauseButton, &QPushButton::clicked, this, [this] {
        // The button's text doubles as the playing state, so it must match the texts that play and
        // pause set.
        if (_playPauseButton->text() == QLatin1String("Pause"))
            pauseAgeStructureResults();
        else
            playAgeStructureResults();
    });
    // activated is sent for the user's choices only, so setting the index back to 0 does not call
    // the slot again.
    connect(_popUpButton, &QComboBox::activated, this, &AgeStructureView::saveMenuChosen);

    setResultsMatrix(orvane::MatrixPtr());
}

AgeStructureView::~AgeStructureView() {
    // The table asks its model for data while the widget base closes it, after this class's members are
    // gone: the table goes first.
    delete _tableView;
}

void AgeStructureView::setResultsMatrix(const orvane::MatrixPtr& matrix) {
    if (matrix) {
        setResultsMatrix(orvane::AgeStructure(*matrix));
    } else {
        // The other overload sets _hasMatrix to true, so it is cleared afterwards.
        setResultsMatrix(orvane::AgeStructure());
        _hasMatrix = false;
    }
}

void AgeStructureView::setResultsMatrix(const orvane::AgeStructure& structure) {
    // A playback of the old matrix does not go on into the new one.
    stopOwnPlayback();
    _structure = structure;
    _hasMatrix = true;
    const int last = std::max(0, _structure.lastPeriod());
    // An empty structure leaves _time alone, so the next matrix with rows starts from the same
    // moment, clamped to its range.
    if (!_structure.empty())
        _time = _structure.clampedTime(_time);
    // The slider works in fractions of a period, but its maximum must fit an int: for a last
    // period of 1,000,000,000 the scale is at most 2. A last period of 0 takes the full scale,
    // avoiding a division by zero.
    _sliderScale = last > 0 ? std::clamp(INT_MAX / last, 1, int(kSliderPositionsPerPeriod))
                            : int(kSliderPositionsPerPeriod);
    {
        // setRange() can change the value and send valueChanged, whose slots would overwrite
        // _time.
        const QSignalBlocker sliderBlocker(_slider);
        const QSignalBlocker stepperBlocker(_stepper);
        _slider->setRange(0, last * _sliderScale);
        _slider->setPageStep(_sliderScale);
        _stepper->setRange(0, last);
    }
    const bool hasRows = !_structure.empty();
    _slider->setEnabled(hasRows);
    _stepper->setEnabled(hasRows);
    // With a last period of 0 there is nothing to play, though slider and stepper stay enabled if
    // there are rows.
    _playPauseButton->setEnabled(_structure.lastPeriod() > 0);
    _model->reset();
    synchronizeAgeStructureResultsControlsToTimeElapsed();
}

int AgeStructureView::sliderPositionForTime(double time) const {
    // Clamped before rounding, so that a large time cannot overflow the int. With a scale of 100,
    // time 2.5 becomes position 250.
    const double position = time * _sliderScale;
    return std::clamp(static_cast<int>(std::lround(std::clamp(position, 0.0, double(INT_MAX)))), 0,
                      _slider->maximum());
}

double AgeStructureView::timeForSliderPosition(int position) const {
    return std::min(static_cast<double>(position) / _sliderScale,
                    static_cast<double>(std::max(0, _structure.lastPeriod())));
}

void AgeStructureView::synchronizeAgeStructureResultsControlsToTimeElapsed() {
    {
        // Without the blockers, a playback step would run the controls' own slots, which pause the
        // playback and replace _time by the control's coarser value.
        const QSignalBlocker sliderBlocker(_slider);
        const QSignalBlocker stepperBlocker(_stepper);
        _slider->setValue(sliderPositionForTime(_time));
        _stepper->setValue(orvane::truncatedInt(_time));
    }
    _timePeriodsElapsedLabel->setText(QString::fromStdString(orvane::AgeStructure::elapsedLabel(_time)));
    _model->refresh();
    _slider->update();
    _timePeriodsElapsedLabel->update();
}

void AgeStructureView::setTimeInAgeStructureResults() {
    pauseAgeStructureResults();
    _time = timeForSliderPosition(_slider->value());
    synchronizeAgeStructureResultsControlsToTimeElapsed();
}

void AgeStructureView::stepThroughAgeStructureResults() {
    pauseAgeStructureResults();
    // Steps are whole periods, so a fraction reached by slider or playback is dropped.
    _time = _stepper->value();
    synchronizeAgeStructureResultsControlsToTimeElapsed();
}

void AgeStructureView::playAgeStructureResults() {
    // Lowered first: a flag left by an earlier pause would end this playback at its first tick.
    doPlayAgeStructureResultsShouldDie.store(false);
    _time = _structure.playbackStartTime(_time);
    _playPauseButton->setText(QStringLiteral("Pause"));
    synchronizeAgeStructureResultsControlsToTimeElapsed();
    _playbackTimer.start();
}

void AgeStructureView::pauseAgeStructureResults() {
    // A running timer is left alone; its next tick sees the flag and calls finishPlayback(), which
    // stops it and settles _time.
    doPlayAgeStructureResultsShouldDie.store(true);
    _playPauseButton->setText(QStringLiteral("Play"));
}

void AgeStructureView::advancePlayback() {
    if (doPlayAgeStructureResultsShouldDie.load() || !_structure.playbackContinues(_time)) {
        finishPlayback();
        return;
    }
    _time += _structure.playbackStep();
    synchronizeAgeStructureResultsControlsToTimeElapsed();
}

// Both a pause and the natural end arrive here. The closing call to pauseAgeStructureResults()
// sets the button back to "Play", which matters when the end was reached or another view raised
// the flag.
void AgeStructureView::finishPlayback() {
    _playbackTimer.stop();
    _time = _structure.playbackEndTime(_time);
    synchronizeAgeStructureResultsControlsToTimeElapsed();
    pauseAgeStructureResults();
}

// Leaves the shared flag alone, so that a new matrix here does not end another view's playback.
void AgeStructureView::stopOwnPlayback() {
    _playbackTimer.stop();
    _playPauseButton->setText(QStringLiteral("Play"));
}

// ---- Saving the two texts ----------------------------------------------------------------------------

void AgeStructureView::saveMenuChosen(int index) {
    if (index == 1)
        saveParametersAsText();
    else if (index == 2)
        saveResultsAsText();
    _popUpButton->setCurrentIndex(0);
}

void AgeStructureView::saveParametersAsText() {
    saveText(_parametersString, QStringLiteral("Untitled Parameters"), QStringLiteral("parameters"));
    _popUpButton->setCurrentIndex(0);
}

void AgeStructureView::saveResultsAsText() {
    saveText(_resultsString, QStringLiteral("Untitled Results"), QStringLiteral("results"));
    _popUpButton->setCurrentIndex(0);
}

void AgeStructureView::saveText(const QString& text, const QString& defaultName, const QString& report) {
    FileSaving::Request request;
    request.proposedName = defaultName + QStringLiteral(".txt");
    request.filter = QStringLiteral("Text (*.txt)");
    request.defaultSuffix = QStringLiteral("txt");
    const QString path = FileSaving::askForSaveLocation(window(), request);
    if (path.isEmpty())
        return;
    const FileSaving::Result saved = FileSaving::saveAtomically(path, text.toUtf8());
    if (saved.ok)
        return;
    const QString message = QStringLiteral("An error occurred while saving.");
    const QString informative =
        QStringLiteral("An error occurred while attempting to save the %1: %2").arg(report, saved.error);
    if (_alertHandler) {
        _alertHandler(window(), message, informative);
        return;
    }
    // open() returns at once, so the box must outlive this function: it is on the heap and deletes
    // itself when closed.
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::Ok, window());
    alert->setInformativeText(informative);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}
