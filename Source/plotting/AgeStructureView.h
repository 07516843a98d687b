// The projected age structure of a life table run, as a table with one row per age group at a chosen
// moment. A slider, a stepper and a play/pause button move through time; between two periods the table
// shows values interpolated linearly, so a playback changes it smoothly. The arithmetic is the core's
// AgeStructure; this view holds the moment and the controls.
//
// Playback takes 600 steps of 1/60 s from period 0 to the last, whatever the number of periods. It is
// paced by a timer on the UI thread, so the moment and the controls are only ever touched there. One
// stop flag is shared by every age-structure view: pausing any of them stops every playback at its next
// step.
#pragma once

#include "AgeStructure.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>

class AgeStructureModel;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableView;

class AgeStructureView : public QWidget {
    Q_OBJECT

public:
    // The pause between two playback steps.
    static constexpr int kPlaybackIntervalMs = 17;
    // Slider positions per time period (fewer for a very long projection).
    static constexpr int kSliderPositionsPerPeriod = 60;

    explicit AgeStructureView(QWidget* parent = nullptr);
    ~AgeStructureView() override;

    // The "Age Structure Matrix" of a run: one row per time period, the age groups then the total.
    // None clears it and disables the controls. The moment shown is kept, or moved back to the last
    // period of a shorter matrix; a playback of this view stops.
    void setResultsMatrix(const orvane::MatrixPtr& matrix);
    void setResultsMatrix(const orvane::AgeStructure& structure);
    const orvane::AgeStructure& ageStructure() const { return _structure; }
    bool hasResultsMatrix() const { return _hasMatrix; }

    // The texts the save menu writes.
    void setParametersString(const QString& text) { _parametersString = text; }
    void setResultsString(const QString& text) { _resultsString = text; }
    const QString& parametersString() const { return _parametersString; }
    const QString& resultsString() const { return _resultsString; }

    double time() const { return _time; }
    double populationInAgeGroup(int group, double time) const {
        return _structure.populationInAgeGroup(group, time);
    }
    double totalPopulationAtTime(double time) const { return _structure.totalPopulationAtTime(time); }

    // The slider, the stepper, the label and the table show the current moment.
    void synchronizeAgeStructureResultsControlsToTimeElapsed();

    // ---- Actions ----
    // The slider's: pauses, then moves to the slider's (fractional) moment.
    void setTimeInAgeStructureResults();
    // The stepper's: pauses, then moves to the stepper's period.
    void stepThroughAgeStructureResults();
    // The play button's: starts a playback (from period 0 when at the last period); the button pauses.
    void playAgeStructureResults();
    // The pause button's: stops every playback at its next step; the button plays again.
    void pauseAgeStructureResults();
    void saveParametersAsText();
    void saveResultsAsText();

    // One playback step, as the timer takes it: the next moment, or the end of the playback.
    void advancePlayback();
    bool isPlaying() const { return _playbackTimer.isActive(); }
    QTimer& playbackTimer() { return _playbackTimer; }
    static bool playbackShouldStop() { return doPlayAgeStructureResultsShouldDie.load(); }

    // The outlets.
    QTableView* tableView() const { return _tableView; }
    QSlider* slider() const { return _slider; }
    QSpinBox* stepper() const { return _stepper; }
    QPushButton* playPauseButton() const { return _playPauseButton; }
    QLabel* timePeriodsElapsedLabel() const { return _timePeriodsElapsedLabel; }
    QComboBox* popUpButton() const { return _popUpButton; }

    // The slider's position for a moment and the moment of a position.
    int sliderPositionForTime(double time) const;
    double timeForSliderPosition(int position) const;

    // How a failed save is told (window, message, informative text); a warning box when none is set.
    using AlertHandler =
        std::function<void(QWidget* window, const QString& message, const QString& informative)>;
    void setAlertHandler(AlertHandler handler) { _alertHandler = std::move(handler); }

private:
    void finishPlayback();
    void stopOwnPlayback();
    void saveText(const QString& text, const QString& defaultName, const QString& report);
    void saveMenuChosen(int index);

    static std::atomic<bool> doPlayAgeStructureResultsShouldDie;

    orvane::AgeStructure _structure;
    bool _hasMatrix = false;
    double _time = 0.0;
    int _sliderScale = kSliderPositionsPerPeriod;
    bool _synchronizing = false;
    QString _parametersString;
    QString _resultsString;
    QTimer _playbackTimer;
    AlertHandler _alertHandler;

    QTableView* _tableView = nullptr;
    AgeStructureModel* _model = nullptr;
    QSlider* _slider = nullptr;
    QSpinBox* _stepper = nullptr;
    QPushButton* _playPauseButton = nullptr;
    QLabel* _timePeriodsElapsedLabel = nullptr;
    QComboBox* _popUpButton = nullptr;
};
