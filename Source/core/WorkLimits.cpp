/*
 * Estimates the rows of a run, caps them for reserving, and words the alerts for calculations that
 * are too large.
 */
#include "WorkLimits.h"

#include "Format.h"

#include <algorithm>
#include <cmath>

namespace orvane {

std::optional<WorkRefusal> refuseRows(double rows, const char* what) {
    // NaN fails this comparison and so is refused as "endless rows", like infinity; exactly 2e7
    // rows pass.
    if (rows <= kMostOutputRows)
        return std::nullopt;
    const std::string size =
        std::isfinite(rows) ? format("about %.3g rows", rows) : std::string("endless rows");
    return WorkRefusal{
        "This calculation is too large.",
        format("With these parameters the engine would write %s of results, more than the %.0f "
               "Orvane can hold. Lower %s.",
               size.c_str(), kMostOutputRows, what)};
}

double rowsOverTime(double timeIntervals, double pointStep) {
    if (!(pointStep > 0))
        return 1;
    // T = 100 with h = 0.5 gives 201 rows. Infinity over infinity is NaN, returned as infinite so
    // that refuseRows() turns it down.
    const double rows = timeIntervals / pointStep + 1;
    return std::isnan(rows) ? HUGE_VAL : rows;
}

std::size_t rowsToReserve(double rows) {
    if (!(rows > 0))
        return 0;
    // Capped before the cast, which would be undefined for an infinite count.
    return static_cast<std::size_t>(std::min(rows, kMostOutputRows));
}

WorkRefusal outputTooLarge() {
    return {
        "The calculation was stopped.",
        format("Its results passed %zu MB, more than Orvane can hold. Ask for fewer time steps, generations "
               "or trials.",
               kMostOutputBytes >> 20)};
}

} // namespace orvane
