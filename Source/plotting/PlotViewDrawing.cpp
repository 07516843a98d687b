// The drawing pass of PlotView. The geometry works in view coordinates (origin lower-left, y up); the
// conversion to Qt's coordinates (y down) happens here and nowhere else.
#include "CurvePathBuilder.h"
#include "PlotView.h"
#include "QtPicture.h"
#include "RecordKeys.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

using orvane::Dictionary;
using orvane::PlotGeometry;
using orvane::Point;
using orvane::Rect;
namespace keys = orvane::keys;

namespace {

// Around the plotting area, in view units, curves are still built (the clip shows one unit of it).
constexpr double kMargin = 4.0;

QColor toQColor(const orvane::Color& c) {
    return QColor::fromRgbF(
        static_cast<float>(std::clamp(c.red, 0.0, 1.0)), static_cast<float>(std::clamp(c.green, 0.0, 1.0)),
        static_cast<float>(std::clamp(c.blue, 0.0, 1.0)), static_cast<float>(std::clamp(c.alpha, 0.0, 1.0)));
}

QPen linePen(const QColor& color) {
    QPen pen(color, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Qt draws lines no wider than a device pixel one segment at a time, so an antialiased polyline is
// lighter where two segments meet: a dotted look on smooth curves. A hair wider, a line is stroked as one
// shape, at a cost that grows with its length; so a curve up to a few times around the view gets that
// treatment, and a long zigzag, where the dots cannot be seen, keeps the fast way.
void strokeCurve(QPainter& p, const std::vector<std::vector<QPointF>>& pieces, const QColor& color,
                 double deviceScale, double lengthBudget) {
    QPen pen = linePen(color);
    pen.setJoinStyle(Qt::RoundJoin);
    if (deviceScale <= 1.0) {
        double length = 0;
        for (const auto& piece : pieces)
            for (std::size_t i = 1; i < piece.size() && length <= lengthBudget; ++i)
                length +=
                    std::abs(piece[i].x() - piece[i - 1].x()) + std::abs(piece[i].y() - piece[i - 1].y());
        if (length <= lengthBudget)
            pen.setWidthF(1.0 + 1.0 / 1024);
    }
    p.setPen(pen);
    for (const auto& piece : pieces)
        p.drawPolyline(piece.data(), static_cast<int>(piece.size()));
}

bool finiteRect(const Rect& r) {
    return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.maxX()) &&
           std::isfinite(r.maxY());
}

} // namespace

// View coordinates (y up) become Qt's (y down) here, and for the mouse in viewPoint().
QRectF PlotView::toQt(const Rect& r) const {
    return QRectF(r.minX(), height() - r.maxY(), r.width(), r.height());
}

QPointF PlotView::toQt(const Point& p) const {
    return QPointF(p.x, height() - p.y);
}

void PlotView::drawPlot(QPainter& painter, Output output, double deviceScale) {
    const double W = width();
    const double H = height();
    // Lines 1 unit wide sit on whole device pixels in a bitmap instead of straddling two.
    const double offset = output == Output::Vector ? 0.0 : 0.5;

    _g.setFrame(Rect(0, 0, W, H));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(QRectF(0, 0, W, H), Qt::white);
    painter.setPen(linePen(Qt::black));
    painter.setBrush(Qt::NoBrush);

    strokePath(painter, _g.axesPath(), offset);

    if (_g.ticksEnabled()) {
        _g.updateTicks();
        if (_g.displayGrid()) {
            painter.setPen(linePen(palette().color(QPalette::Active, QPalette::Midlight)));
            strokePath(painter, _g.gridPath(), offset);
            painter.setPen(linePen(Qt::black));
        }
        if (!_g.xTicks().empty()) {
            strokePath(painter, _g.xTicksPath(), offset);
            writeHorizontalLabels(painter);
        }
        if (!_g.yTicks().empty()) {
            strokePath(painter, _g.yTicksPath(), offset);
            writeVerticalLabels(painter);
        }
    }

    writeHeadings(painter);

    if (_g.zoomRectEnabled()) {
        const Rect z = _g.pixelRectFromDataRect(_g.zoomRect());
        if (finiteRect(z)) {
            // The outline lies inside the rectangle.
            const QRectF r = toQt(z).normalized();
            painter.setPen(linePen(Qt::red));
            painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setPen(linePen(Qt::black));
        }
    }

    const Rect clip = orvane::insetRect(_g.plotRect(), -1.0, -1.0);
    painter.setClipRect(toQt(clip));
    drawCurves(painter, output, deviceScale, offset);
    painter.restore();

    if (painter.device() == this)
        resetCursorRects();
}

void PlotView::strokePath(QPainter& p, const PlotGeometry::Path& path, double offset) const {
    for (const auto& line : path) {
        if (line.size() < 2)
            continue;
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(line.size()));
        for (const Point& pt : line)
            polygon << toQt(pt) + QPointF(offset, offset);
        p.drawPolyline(polygon);
    }
}

// The geometry decides where each label stands; it measured them in this font.
void PlotView::writeHorizontalLabels(QPainter& p) const {
    p.setFont(_littleFont);
    const auto& labels = _g.xLabels();
    const auto& boxes = _g.xLabelBoxes();
    for (std::size_t i = 0; i < labels.size() && i < boxes.size(); ++i)
        p.drawText(toQt(boxes[i]), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromStdString(labels[i]));
}

void PlotView::writeVerticalLabels(QPainter& p) const {
    p.setFont(_littleFont);
    const auto& labels = _g.yLabels();
    const auto& boxes = _g.yLabelBoxes();
    for (std::size_t i = 0; i < labels.size() && i < boxes.size(); ++i)
        p.drawText(toQt(boxes[i]), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromStdString(labels[i]));
}

void PlotView::writeHeadings(QPainter& p) const {
    const orvane::Size view{static_cast<double>(width()), static_cast<double>(height())};
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

    const QString title = plotTitle();
    const Rect t = measure(title, _bigFont, 1000.0);
    p.setFont(_bigFont);
    p.drawText(toQt(PlotGeometry::titleBox(view, t.size)), flags, title);

    p.setFont(_littleFont);
    const QString xCaption = xAxisLabel();
    const Rect x = measure(xCaption, _littleFont, 1000.0);
    p.drawText(toQt(PlotGeometry::xCaptionBox(view, x.size)), flags, xCaption);

    // Rotated a quarter turn counter-clockwise: the caption reads upward, the tops of its letters to the
    // left.
    const QString yCaption = yAxisLabel();
    const Rect y = measure(yCaption, _littleFont, 1000.0);
    const Point shift = PlotGeometry::yCaptionTranslation(view, y.size);
    p.save();
    p.translate(shift.x - y.height(), height() - shift.y);
    p.rotate(-90.0);
    p.drawText(QRectF(0, 0, y.width(), y.height()), flags, yCaption);
    p.restore();
}

void PlotView::drawCurves(QPainter& p, Output output, double deviceScale, double offset) const {
    const orvane::List* curves = _g.curves();
    if (!curves)
        return;
    // A bitmap shows one value per device pixel column; a vector output is reduced the same way at a
    // width no printer or screen resolves, so the picture is the same and the file small.
    double columnWidth = 0.0;
    if (output == Output::Bitmap && deviceScale > 0.0)
        columnWidth = 1.0 / deviceScale;
    else if (output == Output::Vector)
        columnWidth = kVectorColumnWidth;
    const double lengthBudget = 8.0 * (width() + height());
    // Beyond this nothing can be seen; the painter's own clip trims the rest exactly.
    const QRectF bounds = toQt(orvane::insetRect(_g.plotRect(), -4.0, -4.0));
    for (std::size_t i = 0; i < curves->size(); ++i) {
        const Dictionary* curve = (*curves)[i].dictionary();
        if (!curve)
            continue;
        const QColor color = toQColor(_g.colorForCurveAtIndex(static_cast<int>(i)));
        const std::string* kind = orvane::readString(*curve, keys::specialCurve);
        if (!curve->has(keys::specialCurve)) {
            strokeCurve(p, dataCurvePieces(*curve, columnWidth, offset), color, deviceScale, lengthBudget);
        } else if (kind && (*kind == keys::kindLine || *kind == keys::kindVLine ||
                            *kind == keys::kindParabola || *kind == keys::kindHollingIIIsocline)) {
            CurvePathBuilder builder(bounds);
            bool first = true;
            for (const Point& pt : _g.specialCurvePath(*curve)) {
                const QPointF q(
                    std::clamp(pt.x, -PlotGeometry::coordinateLimit, PlotGeometry::coordinateLimit),
                    std::clamp(pt.y, -PlotGeometry::coordinateLimit, PlotGeometry::coordinateLimit));
                const QPointF at = toQt(Point{q.x(), q.y()}) + QPointF(offset, offset);
                first ? builder.moveTo(at) : builder.lineTo(at);
                first = false;
            }
            strokeCurve(p, builder.finish(), color, deviceScale, lengthBudget);
        } else if (kind && *kind == keys::kindImage) {
            drawImageCurve(p, *curve);
        }
    }
}

std::vector<std::vector<QPointF>> PlotView::dataCurvePieces(const Dictionary& curve, double columnWidth,
                                                            double offset) const {
    const orvane::Value& xs = curve.get(keys::xData);
    const orvane::Value& ys = curve.get(keys::yData);
    if (!xs.isSequence() || !ys.isSequence())
        return {};
    const std::size_t n = std::min(xs.sequenceSize(), ys.sequenceSize());
    if (n == 0)
        return {};
    const orvane::Column* xColumn = xs.column();
    const orvane::Column* yColumn = ys.column();
    const orvane::List* xList = xs.list();
    const orvane::List* yList = ys.list();

    // The geometry's mapping, (x - V.x) / V.width * P.width + P.x, with the quotient of the widths taken
    // once: folding it further into x * s + c would lose the digits that matter when the view is narrow
    // against its distance from zero, and the curve would part from the ticks.
    const Rect& v = _g.viewRect();
    const Rect& a = _g.plotRect();
    const bool linearX = v.width() != 0.0;
    const bool linearY = !_g.yAxisIsLogarithmic() && v.height() != 0.0;
    const double vx = v.minX(), vw = v.width(), ax = a.minX(), kx = linearX ? a.width() / vw : 0.0;
    const double vy = v.minY(), ay = a.minY(), ky = linearY ? a.height() / v.height() : 0.0;
    const double H = height();
    constexpr double limit = PlotGeometry::coordinateLimit;
    auto mapX = [&](double x) { return linearX ? (x - vx) * kx + ax : _g.pixelXFromDataX(x); };

    // Of a curve whose x never decreases only the visible stretch is walked, with one point beyond it on
    // each side for the lines that leave the view.
    // The stretch is the view and the margin drawn around it (see bounds below).
    std::size_t from = 0, to = n;
    if (xColumn && linearX && std::isfinite(kx) && kx != 0.0 && isAscending(xs.columnPtr())) {
        const double* xp = xColumn->data();
        const double margin = std::abs(kMargin / kx);
        from = static_cast<std::size_t>(std::lower_bound(xp, xp + n, std::min(vx, vx + vw) - margin) - xp);
        to = static_cast<std::size_t>(std::upper_bound(xp, xp + n, std::max(vx, vx + vw) + margin) - xp);
        from = from > 0 ? from - 1 : 0;
        to = std::min(n, to + 1);
    }

    CurvePathBuilder builder(toQt(orvane::insetRect(a, -kMargin, -kMargin)));
    bool lineOpen = false;
    // Far points are drawn at the limit; on a logarithmic axis, values at or under 0 lie at minus infinity
    // and are drawn at the opposite limit.
    auto put = [&](double x, double y) {
        const double px = std::clamp(mapX(x), -limit, limit);
        const double py = std::clamp(linearY ? (y - vy) * ky + ay : _g.pixelYFromDataY(y), -limit, limit);
        const QPointF q(px + offset, H - py + offset);
        if (lineOpen) {
            builder.lineTo(q);
        } else {
            builder.moveTo(q);
            lineOpen = true;
        }
    };

    if (columnWidth > 0.0) {
        // Reduced to what each device pixel column shows; a point without a number breaks the line.
        ColumnReducer reducer;
        const double perColumn = 1.0 / columnWidth;
        auto breakLine = [&] {
            reducer.flush(put);
            lineOpen = false;
        };
        if (xColumn && yColumn && linearX) {
            // The common case, kept free of branches it does not need: a column lies where the linear
            // mapping puts it (an infinite position makes a column of its own).
            const double* xp = xColumn->data();
            const double* yp = yColumn->data();
            const CurveSummary* summary = isAscending(xs.columnPtr()) ? summaryOf(ys.columnPtr()) : nullptr;
            auto column = [&](std::size_t i) { return ((xp[i] - vx) * kx + ax + offset) * perColumn; };
            std::size_t i = from;
            while (i < to) {
                // A block of points that falls in one column (x only grows, so its ends tell) is its first,
                // lowest, highest and last point there: the reducer keeps no more of it.
                if (summary && i % kSummaryBlock == 0 && i + kSummaryBlock <= to) {
                    const std::size_t b = i / kSummaryBlock;
                    const double u0 = column(i), u1 = column(i + kSummaryBlock - 1);
                    if (summary->low[b] != kNoSummary && std::isfinite(u0) && std::isfinite(u1) &&
                        std::floor(u0) == std::floor(u1)) {
                        std::size_t picks[4] = {i, i + summary->low[b], i + summary->high[b],
                                                i + kSummaryBlock - 1};
                        if (picks[1] > picks[2])
                            std::swap(picks[1], picks[2]);
                        for (int k = 0; k < 4; ++k)
                            if (k == 0 || picks[k] != picks[k - 1])
                                reducer.add(column(picks[k]), xp[picks[k]], yp[picks[k]], put);
                        i += kSummaryBlock;
                        continue;
                    }
                }
                const double x = xp[i];
                const double y = yp[i];
                if (std::isnan(x) || std::isnan(y))
                    breakLine();
                else
                    reducer.add(column(i), x, y, put);
                ++i;
            }
        } else {
            for (std::size_t i = from; i < to; ++i) {
                const double x = xColumn ? (*xColumn)[i] : (*xList)[i].toReal();
                const double y = yColumn ? (*yColumn)[i] : (*yList)[i].toReal();
                if (std::isnan(x) || std::isnan(y))
                    breakLine();
                else
                    reducer.add((std::clamp(mapX(x), -limit, limit) + offset) * perColumn, x, y, put);
            }
        }
        reducer.flush(put);
    } else {
        for (std::size_t i = from; i < to; ++i) {
            const double x = xColumn ? (*xColumn)[i] : (*xList)[i].toReal();
            const double y = yColumn ? (*yColumn)[i] : (*yList)[i].toReal();
            if (std::isnan(x) || std::isnan(y)) {
                lineOpen = false;
                continue;
            }
            put(x, y);
        }
    }
    return builder.finish();
}

bool PlotView::isAscending(const orvane::ColumnPtr& xs) const {
    // Records are not changed once built: the answer is kept per column while the column lives.
    for (const AscendingColumn& known : _ascendingColumns)
        if (known.column.lock() == xs)
            return known.ascending;
    const orvane::Column& x = *xs;
    bool ascending = x.empty() || !std::isnan(x[0]);
    for (std::size_t i = 1; i < x.size() && ascending; ++i)
        ascending = x[i] >= x[i - 1]; // false for a NaN too
    std::erase_if(_ascendingColumns, [](const AscendingColumn& c) { return c.column.expired(); });
    if (_ascendingColumns.size() >= 16)
        _ascendingColumns.erase(_ascendingColumns.begin());
    _ascendingColumns.push_back({xs, ascending});
    return ascending;
}

const PlotView::CurveSummary* PlotView::summaryOf(const orvane::ColumnPtr& ys) const {
    // Short curves draw fast enough point by point.
    if (!ys || ys->size() < 16 * kSummaryBlock)
        return nullptr;
    for (const CurveSummary& known : _summaries)
        if (known.y.lock() == ys)
            return &known;
    const orvane::Column& y = *ys;
    CurveSummary summary;
    summary.y = ys;
    const std::size_t blocks = y.size() / kSummaryBlock;
    summary.low.resize(blocks);
    summary.high.resize(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        const double* p = y.data() + b * kSummaryBlock;
        std::uint8_t low = 0, high = 0;
        bool number = !std::isnan(p[0]);
        for (std::uint8_t k = 1; k < kSummaryBlock && number; ++k) {
            number = !std::isnan(p[k]);
            if (p[k] < p[low])
                low = k;
            if (p[k] > p[high])
                high = k;
        }
        summary.low[b] = number ? low : kNoSummary;
        summary.high[b] = number ? high : kNoSummary;
    }
    std::erase_if(_summaries, [](const CurveSummary& c) { return c.y.expired(); });
    if (_summaries.size() >= 8)
        _summaries.erase(_summaries.begin());
    _summaries.push_back(std::move(summary));
    return &_summaries.back();
}

void PlotView::drawImageCurve(QPainter& p, const Dictionary& curve) const {
    const QImage image = QtPicture::imageOf(curve.get(keys::image).picture());
    const std::optional<Point> origin = _g.imageOrigin(curve);
    if (image.isNull() || !origin)
        return;
    const double w = image.width() / image.devicePixelRatio();
    const double h = image.height() / image.devicePixelRatio();
    const double opacity = orvane::readReal(curve, keys::opacity);
    p.save();
    p.setOpacity(std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0));
    p.drawImage(QRectF(origin->x, height() - origin->y - h, w, h), image);
    p.restore();
}

void PlotView::resetCursorRects() {
    _plotCursor = _mouseDelegate ? _mouseDelegate->cursorForPlotView() : std::nullopt;
    if (underMouse())
        updateCursor(mapFromGlobal(QCursor::pos()));
}

void PlotView::updateCursor(const QPointF& pos) {
    const bool inside = _plotCursor && toQt(_g.plotRect()).contains(pos);
    if (inside) {
        setCursor(*_plotCursor);
        _cursorShown = true;
    } else if (_cursorShown) {
        unsetCursor();
        _cursorShown = false;
    }
}
