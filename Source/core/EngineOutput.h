// The engine's output as it arrives in chunks: the complete result is what stands from just after
// "EXPERIMENT_STARTING" and its newline up to and including "EXPERIMENT_DONE". Either word may be split
// between two chunks; each chunk is searched once, with the few bytes before it that a split word needs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

class EngineOutput {
public:
    static constexpr std::string_view kStartWord = "EXPERIMENT_STARTING\n";
    static constexpr std::string_view kDoneWord = "EXPERIMENT_DONE";

    // Adds a chunk; true once the result is complete (later chunks are ignored).
    bool append(std::string_view chunk);
    bool isComplete() const { return _doneEnd != std::string::npos; }
    bool hasStarted() const { return _startEnd != std::string::npos; }
    // The framed result once complete, else empty.
    std::string_view result() const;
    // Everything read so far.
    std::size_t size() const { return _text.size(); }
    // Forgets everything, ready for another run.
    void clear();

private:
    std::string _text;
    std::size_t _startEnd = std::string::npos; // just after the start word, once seen
    std::size_t _doneEnd = std::string::npos;  // just after the end word, once seen
};

} // namespace orvane
