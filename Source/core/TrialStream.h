// Reads the trials of the growth and genetics engines as the output arrives: each complete line is
// parsed where it lies (in the chunk just read), its numbers go straight into columns reserved for the
// expected rows, and only an unfinished line is carried over to the next chunk. The text itself is never
// kept, so a result costs its columns and nothing more.
//
// The trials are those of the framed output cut at each "TRIAL_DONE\n": what follows the last one (the end
// word, a trial cut short) is no trial.
#pragma once

#include "Trials.h"
#include "Value.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class TrialStream {
public:
    enum class Layout {
        // A header line of tab-separated titles, then one row per line.
        Table,
        // A "Genetics-Set" line, its header and rows, then a "Fitness-Set" line, its header and rows, whose
        // columns follow the first set's three.
        GeneticsAndFitness,
    };

    // Each trial record holds `params`; the first data set's columns are reserved for expectedRows rows.
    TrialStream(Layout layout, DictionaryPtr params, std::size_t expectedRows = 0);

    // Each trial but the last read is compacted by `compact` (it keeps what the trials table needs) once
    // the next one is complete.
    void compactEarlierTrials(std::function<void(Dictionary&)> compact) { _compact = std::move(compact); }

    // The next bytes of the framed output, cut anywhere.
    void feed(std::string_view bytes);
    // The trials completed so far, in order; taking them leaves none.
    std::vector<DictionaryPtr> takeTrials() { return std::move(_trials); }
    const std::vector<DictionaryPtr>& trials() const { return _trials; }
    // The engine's own messages, for an alert when data are missing.
    const std::string& engineMessages() const { return _messages.text(); }

private:
    void line(std::string_view text);
    void tableLine(std::string_view text, bool last);
    void geneticsLine(std::string_view text);
    void startTrial();
    void addHeader(std::string_view text, std::size_t reserve);

    Layout _layout;
    DictionaryPtr _params;
    std::size_t _expectedRows;
    std::function<void(Dictionary&)> _compact;
    std::string _partial; // an unfinished line, carried to the next bytes
    EngineMessages _messages;

    bool _inTrial = false;
    std::size_t _lineIndex = 0;
    bool _inFitnessSet = false;
    bool _fitnessHeaderDone = false;
    ListPtr _dataSets;
    std::vector<ColumnPtr> _columns;
    std::vector<DictionaryPtr> _trials;
};

} // namespace orvane
