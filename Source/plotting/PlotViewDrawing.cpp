// The drawing pass of PlotView. The geometry works in view coordinates (origin lower-left, y up); the
// conversion to Qt's coordinates (y down) happens here and nowhere else.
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
// treatment, and a long zigzag, where the dots cannot be seen, keeps the fast way. Its joins are
// bevelled: at this width they look like round ones and stroke in a third of the time.
void strokeCurve(QPainter& p, const std::vector<std::vector<QPointF>>& pieces, const QColor& color,
                 double deviceScale, double lengthBudget) {
    QPen pen = linePen(color);
    pen.setJoinStyle(Qt::BevelJoin);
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
    const orvane::CurveTracer::Options tracing{columnWidth, offset, kMargin};
    for (std::size_t i = 0; i < curves->size(); ++i) {
        const Dictionary* curve = (*curves)[i].dictionary();
        if (!curve)
            continue;
        const QColor color = toQColor(_g.colorForCurveAtIndex(static_cast<int>(i)));
        const std::string* kind = orvane::readString(*curve, keys::specialCurve);
        if (!curve->has(keys::specialCurve)) {
            strokeCurve(p, toQt(_tracer.dataCurvePieces(_g, *curve, tracing), offset), color, deviceScale,
                        lengthBudget);
        } else if (kind && (*kind == keys::kindLine || *kind == keys::kindVLine ||
                            *kind == keys::kindParabola || *kind == keys::kindHollingIIIsocline)) {
            strokeCurve(p, toQt(_tracer.specialCurvePieces(_g, *curve, kMargin), offset), color, deviceScale,
                        lengthBudget);
        } else if (kind && *kind == keys::kindImage) {
            drawImageCurve(p, *curve);
        }
    }
}

std::vector<std::vector<QPointF>> PlotView::toQt(const orvane::CurveTracer::Pieces& pieces,
                                                 double offset) const {
    std::vector<std::vector<QPointF>> out(pieces.size());
    const double H = height();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        out[k].reserve(pieces[k].size());
        for (const Point& q : pieces[k])
            out[k].emplace_back(q.x + offset, H - q.y + offset);
    }
    return out;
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
