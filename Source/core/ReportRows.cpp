/*
 * Formats pairs of numbers into one reused buffer and hands it to the sink whenever enough rows
 * have gathered, then once more for the rest.
 */
#include "ReportRows.h"

#include "FixedFormat.h"

#include <algorithm>

namespace orvane {

void writePairRows(const std::vector<double>& x, const std::vector<double>& y, const TextSink& out) {
    namespace ff = fixedformat;
    constexpr std::size_t kPiece = 1 << 16;
    constexpr std::size_t kLongestRow = 2 * ff::maxFixedLength + 2;
    // One longest row of spare room lets the fullness test wait until a row is complete: p is
    // below kPiece whenever a row starts.
    std::string buffer(kPiece + kLongestRow, '\0');
    char* const start = buffer.data();
    char* p = start;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        p = ff::writeFixed(p, x[i], 3);
        *p++ = ' ';
        p = ff::writeFixed(p, y[i], 3);
        *p++ = '\n';
        if (std::size_t(p - start) >= kPiece) {
            out(std::string_view(start, std::size_t(p - start)));
            p = start;
        }
    }
    if (p != start)
        out(std::string_view(start, std::size_t(p - start)));
}

} // namespace orvane
