// The arithmetic of the age-structure view: a projected age structure (one row per time period, the
// counts of the age groups followed by the total), read at any moment between two periods by linear
// interpolation; the texts and numbers of its table's five columns; the elapsed-time label; and the
// pacing of a playback.
#pragma once

#include "Value.h"

#include <string>
#include <vector>

namespace orvane {

class AgeStructure {
public:
    // A playback takes this many steps from period 0 to the last, however many periods there are.
    static constexpr int kPlaybackSteps = 600;

    AgeStructure() = default;
    // Plot-code cells are read by their leading number.
    explicit AgeStructure(const Matrix& matrix);
    explicit AgeStructure(std::vector<std::vector<double>> rows) : _rows(std::move(rows)) {}

    bool empty() const { return _rows.empty(); }
    int rowCount() const { return static_cast<int>(_rows.size()); }
    // P: the last time period (the number of rows minus 1); -1 without rows.
    int lastPeriod() const { return rowCount() - 1; }
    // R: the cells of the first row minus the total; 0 without rows.
    int ageGroups() const;

    // Cell `group` of row `period`; a cell the matrix does not have reads as 0.
    double cell(int period, int group) const;
    // Interpolated linearly between the periods on either side of `time` (kept within 0 ... P). Group R
    // is the total.
    double populationInAgeGroup(int group, double time) const;
    double totalPopulationAtTime(double time) const { return populationInAgeGroup(ageGroups(), time); }
    // A moment the matrix has: `time` kept within 0 ... P.
    double clampedTime(double time) const;

    enum Column { kAgeGroup = 0, kPopulation = 1, kPercentage = 2, kProportion = 3, kGrowthFactor = 4 };
    // Column `column` of the table for `group` at `time`: a text, a number (Real), or nothing (None) for
    // a column it does not know. The growth factor uses whole periods, not interpolated values.
    Value tableValue(int column, int group, double time) const;

    // "%d time period%s elapsed" with the time cut to an integer: "1 time period elapsed", otherwise
    // "... time periods elapsed".
    static std::string elapsedLabel(double time);

    // Playback from `time`: where it starts (at the last period it starts again from 0), how far each
    // step moves (P / 600), whether another step is taken, and where a playback that stopped at `time`
    // lands (on P when it ran to its end; its own moment when paused earlier). With fewer than two
    // periods there is nothing to play: no step is taken.
    double playbackStartTime(double time) const;
    double playbackStep() const;
    bool playbackContinues(double time) const;
    double playbackEndTime(double time) const;

private:
    std::vector<std::vector<double>> _rows;
};

} // namespace orvane
