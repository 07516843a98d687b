// The engine's output as it arrives in chunks: the complete result is what stands from just after
// "EXPERIMENT_STARTING" and its newline up to and including "EXPERIMENT_DONE". Either word may be split
// between two chunks; each chunk is searched once, with the few bytes before it that a split word needs.
//
// Kept, the result is one text (the plot-code experiments parse it whole). Streamed, the framed bytes go
// to a sink as they arrive and nothing is kept but the few bytes that may begin the end word.
#pragma once

#include "DeferredText.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

class EngineOutput {
public:
    static constexpr std::string_view kStartWord = "EXPERIMENT_STARTING\n";
    static constexpr std::string_view kDoneWord = "EXPERIMENT_DONE";

    // From now on (until clear) the framed bytes go to sink as they arrive instead of being kept.
    void streamTo(TextSink sink) { _sink = std::move(sink); }

    // Adds a chunk; true once the result is complete (later chunks are ignored).
    bool append(std::string_view chunk);
    bool isComplete() const { return _doneEnd != std::string::npos; }
    bool hasStarted() const { return _startEnd != std::string::npos; }
    // The framed result once complete, else empty (always empty when streamed).
    std::string_view result() const;
    // The number of bytes read so far.
    std::size_t size() const { return _read; }
    // Forgets everything, the sink included, ready for another run.
    void clear();

private:
    bool appendStreamed(std::string_view chunk);

    TextSink _sink;
    std::size_t _read = 0;
    std::string _text;                         // kept: everything read; streamed: the bytes not yet handed on
    std::size_t _startEnd = std::string::npos; // just after the start word, once seen
    std::size_t _doneEnd = std::string::npos;  // just after the end word, once seen
};

} // namespace orvane
