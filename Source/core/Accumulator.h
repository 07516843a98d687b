// The accumulator's content, without a window: curves collected from any number of plots, each under
// the name the user gave it, drawn together in one frame (titles, axis captions, limits, tick counts)
// taken from a plot that was sent to it.
//
// Entry i and curve i of the frame's "curves" list are always the same record, whatever is added or
// removed, so a list row, an entry and a drawn curve (with its highlight colour) never disagree.
#pragma once

#include "Value.h"

#include <string>
#include <vector>

namespace orvane {

class Accumulator {
public:
    struct Entry {
        DictionaryPtr curve; // the accumulator's own copy of the record
        std::string name;
    };

    // Makes the frame from the plot: a copy of the record whose "curves" is a fresh list of the collected
    // curves. The frame stays until the next setPlot, also when every curve is removed.
    void setPlot(const Dictionary& plot);
    bool hasPlot() const { return _plot != nullptr; }
    // The frame, shared with the plot view that shows it; null until a plot was set.
    const DictionaryPtr& plot() const { return _plot; }

    // Appends a copy of the curve (its values shared, not copied) under the name; returns the copy.
    DictionaryPtr addCurve(const Dictionary& curve, std::string name);
    // Whether a curve equal to this one (by summary) is collected.
    bool hasCurve(const Dictionary& curve) const;
    // Removes the entry that holds this very record, not an equal one; false when none does.
    bool removeCurve(const Dictionary* curve);
    // Removes the entries at these rows; repeated rows and rows out of range are ignored.
    void removeCurvesAt(std::vector<int> rows);
    // Removes every curve; the frame stays, so the next curves are drawn in it.
    void clear();

    const std::vector<Entry>& entries() const { return _curves; }
    int count() const { return static_cast<int>(_curves.size()); }

private:
    void frameFollowsEntries();

    DictionaryPtr _plot;
    std::vector<Entry> _curves;
};

// The name proposed for a curve sent to the accumulator: its title, else the plot's long title, else
// the empty text.
std::string proposedCurveName(const Dictionary& curve, const Dictionary* plot);

// The collected curves as text, one block per curve in list order, blocks separated by a blank line:
// the curve's name, the frame's axis captions, then one line per point with x and y separated by a tab.
// A curve without data (a line, a picture) has its summary in place of the points.
std::string curvesDataText(const Accumulator& accumulator);

} // namespace orvane
