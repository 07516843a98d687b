/*
 * Builds a pyramid of block summaries over y once, then answers lowest and highest queries by
 * descending it. The constructor settles the order of x and fills the levels from the values
 * upward; extremes() starts a scan at the top level, which takes whole blocks and hands the ragged
 * ends down, at last to the values themselves. Summaries hold positions, not values, so the y
 * column must stay alive and unchanged.
 */
#include "CurveIndex.h"

#include <cmath>

namespace orvane {

CurveIndex::CurveIndex(const Column& x, const Column& y) : _y(y) {
    // The loop compares pairs only, so a lone first value that is not a number has to be caught
    // here.
    _ascending = x.empty() || !std::isnan(x[0]);
    for (std::size_t i = 1; i < x.size() && _ascending; ++i)
        _ascending = x[i] >= x[i - 1]; // false for a NaN too
    const std::size_t n = std::min(x.size(), y.size());
    // Positions are kept in 32 bits and the largest one is the marker, so a curve that long gets
    // no summaries.
    if (n < kLongCurve || n >= kNoNumber)
        return;

    // The first level from the values, each further one from the level below, until a level has fewer
    // blocks than one block holds.
    std::vector<Block> first(n / kBlock);
    for (std::size_t b = 0; b < first.size(); ++b) {
        const double* p = y.data() + b * kBlock;
        std::size_t low = 0, high = 0;
        bool gap = std::isnan(p[0]);
        for (std::size_t k = 1; k < kBlock; ++k) {
            gap |= std::isnan(p[k]);
            low = p[k] < p[low] ? k : low;
            high = p[k] > p[high] ? k : high;
        }
        const bool numbers = !gap;
        const auto base = static_cast<std::uint32_t>(b * kBlock);
        first[b] = numbers ? Block{base + std::uint32_t(low), base + std::uint32_t(high)}
                           : Block{kNoNumber, kNoNumber};
    }
    _levels.push_back(std::move(first));
    while (_levels.back().size() >= kBlock) {
        const std::vector<Block>& below = _levels.back();
        std::vector<Block> level(below.size() / kBlock);
        for (std::size_t b = 0; b < level.size(); ++b) {
            Block merged = below[b * kBlock];
            for (std::size_t k = 1; k < kBlock && merged.low != kNoNumber; ++k) {
                const Block& next = below[b * kBlock + k];
                if (next.low == kNoNumber) {
                    merged = Block{kNoNumber, kNoNumber};
                    break;
                }
                if (y[next.low] < y[merged.low])
                    merged.low = next.low;
                if (y[next.high] > y[merged.high])
                    merged.high = next.high;
            }
            level[b] = merged;
        }
        // This may move the levels in memory and leave `below` dangling, so it comes last in the
        // loop.
        _levels.push_back(std::move(level));
    }
}

// Taken in the order of the points, with strict comparisons: the first lowest and highest stay.
struct CurveIndex::Scan {
    const Column& y;
    Extremes found;
    bool any = false;

    void take(std::size_t low, std::size_t high) {
        if (!any) {
            found.low = low;
            found.high = high;
            any = true;
            return;
        }
        if (y[low] < y[found.low])
            found.low = low;
        if (y[high] > y[found.high])
            found.high = high;
    }
};

void CurveIndex::scan(Scan& s, std::size_t level, std::size_t from, std::size_t to) const {
    if (from >= to || !s.found.numbers)
        return;
    if (level == 0) {
        for (std::size_t k = from; k < to; ++k) {
            if (std::isnan(_y[k])) {
                s.found.numbers = false;
                return;
            }
            s.take(k, k);
        }
        return;
    }
    // Level `level` holds blocks of 64^level points: whole ones are taken from their summary, the ends
    // from the level below.
    const std::vector<Block>& blocks = _levels[level - 1];
    std::size_t size = kBlock;
    for (std::size_t k = 1; k < level; ++k)
        size *= kBlock;
    // First block starting at or after from, and the end of those finishing by to: at level 1,
    // 100..299 gives b0 = 2 and b1 = 4, so blocks 2 and 3 are taken and 100..127 and 256..299 go
    // down a level.
    const std::size_t b0 = (from + size - 1) / size;
    const std::size_t b1 = std::min(to / size, blocks.size());
    // Without a whole block the two end scans would leave the run: 10..49 gives b0 = 1 and b1 = 0,
    // hence 10..63 and 0..49.
    if (b0 >= b1) {
        scan(s, level - 1, from, to);
        return;
    }
    scan(s, level - 1, from, b0 * size);
    for (std::size_t b = b0; b < b1 && s.found.numbers; ++b) {
        if (blocks[b].low == kNoNumber)
            s.found.numbers = false;
        else
            s.take(blocks[b].low, blocks[b].high);
    }
    scan(s, level - 1, b1 * size, to);
}

CurveIndex::Extremes CurveIndex::extremes(std::size_t from, std::size_t to) const {
    Scan s{_y, {}, false};
    scan(s, _levels.size(), from, to);
    return s.found;
}

} // namespace orvane
