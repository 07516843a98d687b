// How much work a calculation may ask for. A record whose engine output would run to more rows than the
// application can hold is refused before the engine starts, naming what to lower; a running calculation
// whose output passes a size cap is stopped. Without these, a typing slip (2147483647 generations) runs
// until memory is gone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orvane {

// The most rows of engine output one calculation may produce (about 1 GB of text and columns).
inline constexpr double kMostOutputRows = 2e7;
// The most bytes of engine output read for one calculation; past it the calculation is stopped.
inline constexpr std::size_t kMostOutputBytes = std::size_t{1} << 30;

struct WorkRefusal {
    std::string message;
    std::string informativeText;
};

// Nothing when `rows` (the expected rows of output, possibly infinite or not a number) is within the
// limit; otherwise the alert, naming the parameters that make the rows (`what`, such as "the number of
// generations and of trials").
std::optional<WorkRefusal> refuseRows(double rows, const char* what);

// The rows of a run over time T with step h: T/h + 1 (a step that is not positive gives one row: the
// engine refuses it itself).
double rowsOverTime(double timeIntervals, double pointStep);

// Rows worth reserving for an expected count (possibly infinite or not a number): never past the limit.
std::size_t rowsToReserve(double rows);

// The alert of a calculation stopped because its output passed kMostOutputBytes.
WorkRefusal outputTooLarge();

} // namespace orvane
