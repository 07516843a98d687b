#include "CurveTracer.h"

#include "ColumnReducer.h"
#include "RecordKeys.h"

#include <algorithm>
#include <cmath>

namespace orvane {

CurveTracer::Pieces CurveTracer::dataCurvePieces(const PlotGeometry& g, const Dictionary& curve,
                                                 const Options& options) const {
    const Value& xs = curve.get(keys::xData);
    const Value& ys = curve.get(keys::yData);
    if (!xs.isSequence() || !ys.isSequence())
        return {};
    const std::size_t n = std::min(xs.sequenceSize(), ys.sequenceSize());
    if (n == 0)
        return {};
    const Column* xColumn = xs.column();
    const Column* yColumn = ys.column();

    // The geometry's mapping, (x - V.x) / V.width * P.width + P.x, with the quotient of the widths taken
    // once: folding it further into x * s + c would lose the digits that matter when the view is narrow
    // against its distance from zero, and the curve would part from the ticks.
    const Rect& v = g.viewRect();
    const Rect& a = g.plotRect();
    const bool linearX = v.width() != 0.0;
    const bool linearY = !g.yAxisIsLogarithmic() && v.height() != 0.0;
    const double vx = v.minX(), vw = v.width(), ax = a.minX(), kx = linearX ? a.width() / vw : 0.0;
    const double vy = v.minY(), ay = a.minY(), ky = linearY ? a.height() / v.height() : 0.0;
    constexpr double limit = PlotGeometry::coordinateLimit;
    auto mapX = [&](double x) { return linearX ? (x - vx) * kx + ax : g.pixelXFromDataX(x); };

    const CurveIndex* index = xColumn && yColumn ? indexOf(xs.columnPtr(), ys.columnPtr()) : nullptr;
    const bool ascending = index && index->ascending() && linearX && std::isfinite(kx) && kx > 0.0;

    // Of a curve whose x never decreases only the visible stretch is walked, with one point beyond it on
    // each side for the lines that leave the view, the margin included.
    std::size_t from = 0, to = n;
    if (ascending) {
        const double* xp = xColumn->data();
        const double margin = options.margin / kx;
        from = static_cast<std::size_t>(std::lower_bound(xp, xp + n, vx - margin) - xp);
        to = static_cast<std::size_t>(std::upper_bound(xp, xp + n, vx + vw + margin) - xp);
        from = from > 0 ? from - 1 : 0;
        to = std::min(n, to + 1);
    }

    CurveClipper clipper(insetRect(a, -options.margin, -options.margin));
    bool lineOpen = false;
    // Far points are drawn at the limit; on a logarithmic axis, values at or under 0 lie at minus infinity
    // and are drawn at the opposite limit.
    auto put = [&](double x, double y) {
        const Point q{std::clamp(mapX(x), -limit, limit),
                      std::clamp(linearY ? (y - vy) * ky + ay : g.pixelYFromDataY(y), -limit, limit)};
        if (lineOpen) {
            clipper.lineTo(q);
        } else {
            clipper.moveTo(q);
            lineOpen = true;
        }
    };
    auto xAt = [&](std::size_t i) { return xColumn ? (*xColumn)[i] : xs.sequenceReal(i); };
    auto yAt = [&](std::size_t i) { return yColumn ? (*yColumn)[i] : ys.sequenceReal(i); };

    if (!(options.columnWidth > 0.0)) {
        for (std::size_t i = from; i < to; ++i) {
            const double x = xAt(i);
            const double y = yAt(i);
            if (std::isnan(x) || std::isnan(y)) {
                lineOpen = false;
                continue;
            }
            put(x, y);
        }
        return clipper.finish();
    }

    // Reduced to what each pixel column shows; a point without a number breaks the line.
    ColumnReducer reducer;
    const double perColumn = 1.0 / options.columnWidth;
    const double offset = options.columnOffset;
    auto column = [&](std::size_t i) {
        return (std::clamp(mapX(xAt(i)), -limit, limit) + offset) * perColumn;
    };
    auto add = [&](std::size_t i) {
        const double x = xAt(i);
        const double y = yAt(i);
        if (std::isnan(x) || std::isnan(y)) {
            reducer.flush(put);
            lineOpen = false;
        } else {
            reducer.add(column(i), x, y, put);
        }
    };

    // x only grows, and so does a point's column: a column's points are one run, found by bisection.
    auto endOfColumn = [&](std::size_t i, std::size_t last) {
        const double end = std::floor(column(i)) + 1.0;
        std::size_t lo = i + 1, hi = last;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (column(mid) < end)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    // The last column walked is walked whole: cut short, it would keep other extremes than the curve's.
    if (ascending && to > from && to < n && std::isfinite(column(to - 1)))
        to = endOfColumn(to - 1, n);

    if (ascending && index->hasSummaries()) {
        // Of a column's run the reducer needs only its first, lowest, highest and last point.
        std::size_t i = from;
        while (i < to) {
            if (!std::isfinite(column(i))) {
                add(i++);
                continue;
            }
            const std::size_t j = endOfColumn(i, to);
            const CurveIndex::Extremes e =
                j - i > 4 ? index->extremes(i, j) : CurveIndex::Extremes{0, 0, false};
            if (!e.numbers) {
                for (std::size_t k = i; k < j; ++k)
                    add(k);
            } else {
                std::size_t picks[4] = {i, std::min(e.low, e.high), std::max(e.low, e.high), j - 1};
                for (int k = 0; k < 4; ++k)
                    if (k == 0 || picks[k] != picks[k - 1])
                        add(picks[k]);
            }
            i = j;
        }
    } else {
        for (std::size_t i = from; i < to; ++i)
            add(i);
    }
    reducer.flush(put);
    return clipper.finish();
}

CurveTracer::Pieces CurveTracer::specialCurvePieces(const PlotGeometry& g, const Dictionary& curve,
                                                    double margin) const {
    constexpr double limit = PlotGeometry::coordinateLimit;
    CurveClipper clipper(insetRect(g.plotRect(), -margin, -margin));
    bool first = true;
    for (const Point& p : g.specialCurvePath(curve)) {
        const Point q{std::clamp(p.x, -limit, limit), std::clamp(p.y, -limit, limit)};
        first ? clipper.moveTo(q) : clipper.lineTo(q);
        first = false;
    }
    return clipper.finish();
}

void CurveTracer::prepare(const Dictionary& plot) const {
    const List* curves = plot.get(keys::curves).list();
    if (!curves)
        return;
    for (const Value& c : *curves) {
        const Dictionary* curve = c.dictionary();
        if (!curve)
            continue;
        const ColumnPtr x = curve->get(keys::xData).columnPtr();
        const ColumnPtr y = curve->get(keys::yData).columnPtr();
        if (x && y && std::min(x->size(), y->size()) >= CurveIndex::kLongCurve)
            indexOf(x, y);
    }
}

const CurveIndex* CurveTracer::indexOf(const ColumnPtr& x, const ColumnPtr& y) const {
    std::erase_if(_indexes, [](const KnownIndex& k) { return k.x.expired() || k.y.expired(); });
    for (const KnownIndex& known : _indexes)
        if (known.x.lock() == x && known.y.lock() == y)
            return known.index.get();
    // Short curves are walked whole.
    if (std::min(x->size(), y->size()) < CurveIndex::kLongCurve)
        return nullptr;
    constexpr std::size_t kMostKept = 16;
    if (_indexes.size() >= kMostKept)
        _indexes.erase(_indexes.begin());
    _indexes.push_back({x, y, std::make_unique<CurveIndex>(*x, *y)});
    return _indexes.back().index.get();
}

} // namespace orvane
