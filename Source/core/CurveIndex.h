// What a frame needs to know of a long curve without walking it: whether its x never decreases (so the
// visible stretch is found by bisection and a pixel column's points are one run), and where the lowest
// and highest y of any run lie, from summaries of blocks of 64, 64², … points. A frame of ten million
// points then costs a few hundred steps per pixel column at most, whatever the zoom.
#pragma once

#include "Value.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

class CurveIndex {
public:
    // Summaries are kept for curves of at least this many points; shorter ones are walked.
    static constexpr std::size_t kLongCurve = 1024;

    CurveIndex(const Column& x, const Column& y);

    // x never decreases and holds no value that is not a number.
    bool ascending() const { return _ascending; }
    // Whether extremes() may be asked.
    bool hasSummaries() const { return !_levels.empty(); }

    struct Extremes {
        std::size_t low = 0, high = 0; // the first lowest and the first highest y
        bool numbers = true;           // false when some y in the run is not a number
    };
    // Of the points from..to-1 (from < to ≤ the curve's length).
    Extremes extremes(std::size_t from, std::size_t to) const;

private:
    struct Block {
        std::uint32_t low, high; // kNoNumber in low: the block holds a value that is not a number
    };
    static constexpr std::uint32_t kNoNumber = UINT32_MAX;
    static constexpr std::size_t kBlock = 64;

    struct Scan;
    void scan(Scan& s, std::size_t level, std::size_t from, std::size_t to) const;

    const Column& _y; // the curve's own column, which the index's owner keeps alive
    bool _ascending = true;
    std::vector<std::vector<Block>> _levels; // level k summarises blocks of 64^(k+1) points
};

} // namespace orvane
