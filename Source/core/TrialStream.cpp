/*
 * Turns chunks of engine output into trial records by a small state machine. feed finds the line
 * breaks and gives line each complete line; line opens a trial when none is open, passes the text
 * to the reader for the layout, and closes the trial at the end word. The readers go by _lineIndex
 * and the two fitness flags, which startTrial resets. The open trial's data sets and _columns
 * refer to the same columns, so appended numbers need no copying at the end.
 */
#include "TrialStream.h"

#include "Trials.h"
#include "WorkLimits.h"

#include <cstring>

namespace orvane {
namespace {

constexpr std::string_view kTrialDone = "TRIAL_DONE";

} // namespace

TrialStream::TrialStream(Layout layout, DictionaryPtr params, std::size_t expectedRows)
    : _layout(layout), _params(std::move(params)), _expectedRows(rowsToReserve(double(expectedRows))) {
}

void TrialStream::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        if (!found) {
            // The chunk "1\t2" followed by "3\n4" gives the line "1\t23" and leaves "4" here. Text
            // that never gets its line break is never parsed, even if it is the end word.
            _partial.append(bytes);
            return;
        }
        const std::size_t end = std::size_t(static_cast<const char*>(found) - bytes.data());
        if (_partial.empty()) {
            line(bytes.substr(0, end));
        } else {
            _partial.append(bytes.substr(0, end));
            line(_partial);
            _partial.clear();
        }
        bytes.remove_prefix(end + 1);
    }
}

void TrialStream::startTrial() {
    _inTrial = true;
    _lineIndex = 0;
    _inFitnessSet = false;
    _fitnessHeaderDone = false;
    _dataSets = makeList();
    _columns.clear();
}

void TrialStream::addHeader(std::string_view text, std::size_t reserve) {
    // Remembers where the new columns begin, so that a second header reserves nothing for the
    // columns of the first.
    const std::size_t first = _columns.size();
    addDataSets(text, *_dataSets, _columns);
    if (reserve > 0)
        for (std::size_t i = first; i < _columns.size(); ++i)
            _columns[i]->reserve(reserve);
}

// A line ending in "TRIAL_DONE" ends the trial; what stands before the word on it is the trial's last line.
void TrialStream::line(std::string_view text) {
    _messages.take(text);
    if (!_inTrial)
        startTrial();
    const bool done = text.ends_with(kTrialDone);
    if (done)
        text.remove_suffix(kTrialDone.size());
    if (_layout == Layout::Table)
        tableLine(text, done);
    else
        geneticsLine(text);
    ++_lineIndex;
    if (done) {
        for (const ColumnPtr& column : _columns)
            column->shrink_to_fit();
        // Runs before the new trial is added, so back() is still the previous one and the newest
        // trial stays whole.
        if (_compact && !_trials.empty())
            _compact(*_trials.back());
        _trials.push_back(makeTrial(_params, _dataSets));
        _inTrial = false;
        // Drops only the stream's own hold; the trial record just made keeps the list.
        _dataSets.reset();
        _columns.clear();
    }
}

void TrialStream::tableLine(std::string_view text, bool last) {
    // The trial's text ends with a line break: the empty line it leaves before the word is no row.
    if (last && text.empty())
        return;
    if (_lineIndex == 0)
        addHeader(text, _expectedRows);
    else
        appendRow(text, _columns);
}

void TrialStream::geneticsLine(std::string_view text) {
    if (_lineIndex == 0)
        return; // "Genetics-Set"
    if (_lineIndex == 1) {
        addHeader(text, _expectedRows);
        return;
    }
    if (!_inFitnessSet) {
        if (text == "Fitness-Set")
            _inFitnessSet = true;
        else
            appendRow(text, _columns);
        return;
    }
    if (!_fitnessHeaderDone) {
        addHeader(text, 0);
        _fitnessHeaderDone = true;
        return;
    }
    // Starts past the first set's three columns, so the first field of a fitness row goes to
    // column 3.
    appendRow(text, _columns, 3);
}

} // namespace orvane
