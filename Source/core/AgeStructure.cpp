/*
 * Reads a table of counts per period at fractional times and derives the view's cell values and
 * playback positions from it. Population and growth lookups clamp the time first, and cell()
 * answers 0 for a cell that is absent, so empty or uneven tables need no special handling. No
 * current time is stored: callers pass it to each function.
 */
#include "AgeStructure.h"

#include "Format.h"
#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace orvane {

AgeStructure::AgeStructure(const Matrix& matrix) {
    _rows.reserve(matrix.size());
    for (const auto& cells : matrix) {
        std::vector<double> row;
        row.reserve(cells.size());
        for (const std::string& text : cells)
            row.push_back(leadingReal(text));
        _rows.push_back(std::move(row));
    }
}

int AgeStructure::ageGroups() const {
    // The first row speaks for all: 5 cells mean 4 groups, and index 4 is the total.
    return _rows.empty() || _rows.front().empty() ? 0 : static_cast<int>(_rows.front().size()) - 1;
}

double AgeStructure::cell(int period, int group) const {
    if (period < 0 || period >= rowCount() || group < 0)
        return 0.0;
    const std::vector<double>& row = _rows[static_cast<std::size_t>(period)];
    return static_cast<std::size_t>(group) < row.size() ? row[static_cast<std::size_t>(group)] : 0.0;
}

double AgeStructure::clampedTime(double time) const {
    // Without rows lastPeriod() is -1, which would make a negative upper bound.
    const double last = std::max(0, lastPeriod());
    if (!(time > 0.0)) // NaN too
        return 0.0;
    return std::min(time, last);
}

double AgeStructure::populationInAgeGroup(int group, double time) const {
    const double t = clampedTime(time);
    const int a = static_cast<int>(std::floor(t));
    const int b = static_cast<int>(std::ceil(t));
    const double va = cell(a, group);
    if (a == b)
        return va;
    // At time 2.25, with 100 in period 2 and 140 in period 3, this gives 100 + 40 * 0.25 = 110.
    return va + (cell(b, group) - va) * (t - a);
}

Value AgeStructure::tableValue(int column, int group, double time) const {
    switch (column) {
    case kAgeGroup:
        return Value(format("%d", group));
    case kPopulation:
        return Value(populationInAgeGroup(group, time));
    case kPercentage: {
        const double s = totalPopulationAtTime(time);
        if (s == 0.0)
            return Value("Undefined");
        return Value(format("%.1lf%%", populationInAgeGroup(group, time) / s * 100.0));
    }
    case kProportion: {
        const double s = totalPopulationAtTime(time);
        if (s > 0.0)
            return Value(populationInAgeGroup(group, time) / s);
        return Value("Undefined (total population is zero)");
    }
    case kGrowthFactor: {
        // Time 2.7 compares period 2 with period 1; counts of 60 and 50 give "1.20". Period 0 has
        // no predecessor, and an earlier count of 0 cannot be divided by.
        const int k = static_cast<int>(std::floor(clampedTime(time)));
        const double earlier = cell(k - 1, group);
        if (k == 0 || earlier == 0.0)
            return Value("-");
        return Value(format("%.2lf", cell(k, group) / earlier));
    }
    default:
        return Value();
    }
}

std::string AgeStructure::elapsedLabel(double time) {
    const int periods = truncatedInt(time);
    return format("%d time period%s elapsed", periods, periods == 1 ? "" : "s");
}

double AgeStructure::playbackStartTime(double time) const {
    // The exact comparison works because playbackEndTime() returns the last period itself, not a
    // sum of steps.
    return time == static_cast<double>(lastPeriod()) ? 0.0 : time;
}

double AgeStructure::playbackStep() const {
    return lastPeriod() > 0 ? static_cast<double>(lastPeriod()) / kPlaybackSteps : 0.0;
}

bool AgeStructure::playbackContinues(double time) const {
    const double step = playbackStep();
    // With 30 as the last period a step is 0.05, so stepping goes on up to 29.95 and does not run
    // past the end.
    return step > 0.0 && lastPeriod() - step >= time;
}

double AgeStructure::playbackEndTime(double time) const {
    const double last = std::max(0, lastPeriod());
    // A stop at 29.97 of 30 lands on 30, while a pause at 12 stays at 12.
    return time >= last - playbackStep() ? last : time;
}

} // namespace orvane
