/*
 * Turns a plot record into what a view draws: value ranges, ticks, label boxes, and shapes in
 * pixels. A change of plot or curves runs through makePlotValuesAgree, which refreshes the texts,
 * the data range and the logarithmic floor, then hands over to a callback or copies the range into
 * _viewRect. All mapping rests on _viewRect and _plotRect, so both must be current before
 * updateTicks, which picks interval counts, builds ticks and labels, and thins them until no boxes
 * collide. Ticks are kept as offsets from the plotting area's edges; they go stale when either
 * rectangle changes.
 */
#include "PlotGeometry.h"

#include "Format.h"
#include "RecordKeys.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// Between the first x label, when moved, and the labels beside it.
constexpr double cornerGap = 4.0;

// A special curve is drawn from a formula or a picture and has no points to measure, so
// boundingRectOfAllCurves leaves it out.
bool isDataCurve(const Dictionary& curve) {
    return !curve.has(keys::specialCurve);
}

// Number of points of a data curve: 0 when either data entry is not a list.
std::size_t pointCount(const Dictionary& curve) {
    const Value& xs = curve.get(keys::xData);
    const Value& ys = curve.get(keys::yData);
    if (!xs.isSequence() || !ys.isSequence())
        return 0;
    // Sequences of unequal length count up to the shorter one: 5 x values with 3 y values make 3
    // points, and neither is read past its end.
    return std::min(xs.sequenceSize(), ys.sequenceSize());
}

// NaN differs from itself under ==. Without the second test, a curve with a NaN point would not
// equal a separately built curve holding the same numbers, and addCurve would list both.
bool numbersEqual(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// A list against a number column: equal when every element is a number of the same value.
bool sequencesEqual(const Value& a, const Value& b) {
    if (a.sequenceSize() != b.sequenceSize())
        return false;
    // Either side may be the list, so both are checked. An element that is not a number rules
    // equality out before the loop below reads everything as reals.
    for (const Value* v : {&a, &b}) {
        if (const List* l = v->list())
            for (const Value& e : *l)
                if (!e.isNumber())
                    return false;
    }
    for (std::size_t i = 0; i < a.sequenceSize(); ++i)
        if (!numbersEqual(a.sequenceReal(i), b.sequenceReal(i)))
            return false;
    return true;
}

// Declared ahead because values and dictionaries compare each other recursively.
bool valuesEqual(const Value& a, const Value& b);

bool dictionariesEqual(const Dictionary& a, const Dictionary& b) {
    if (&a == &b)
        return true;
    if (a.size() != b.size())
        return false;
    // The two are walked in step, so equal keys must come in the same order on both sides. The
    // size test above keeps ib from running past its end.
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || !valuesEqual(ia->second, ib->second))
            return false;
    }
    return true;
}

bool valuesEqual(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) {
        // Ids are compared as ids only when both sides carry one; otherwise the two compare as
        // plain numbers.
        if (a.curveId() && b.curveId())
            return a.curveId()->value == b.curveId()->value;
        return numbersEqual(a.toReal(), b.toReal());
    }
    if (a.isSequence() && b.isSequence()) {
        if (a.identical(b))
            return true;
        // Two lists are compared element by element, nested values included. Any other pairing
        // goes to sequencesEqual, so a list of 1 and 2 equals a column of 1 and 2.
        if (a.list() && b.list()) {
            const List& la = *a.list();
            const List& lb = *b.list();
            if (la.size() != lb.size())
                return false;
            for (std::size_t i = 0; i < la.size(); ++i)
                if (!valuesEqual(la[i], lb[i]))
                    return false;
            return true;
        }
        return sequencesEqual(a, b);
    }
    // Numbers and sequences were settled above across their kinds. From here on the kinds must
    // match, which is what makes dereferencing b's dictionary or matrix below valid.
    if (a.kind() != b.kind())
        return false;
    if (const auto* da = a.dictionary())
        return dictionariesEqual(*da, *b.dictionary());
    // The pointer test spares comparing every cell of a matrix that both values share.
    if (const auto* ma = a.matrix())
        return ma == b.matrix() || *ma == *b.matrix();
    return a.identical(b);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The plot and its curves

const List* PlotGeometry::curves() const {
    return _plot ? _plot->get(keys::curves).list() : nullptr;
}

// Identity decides, not content: passing the record already shown returns false and recomputes
// nothing, even if its entries have changed since.
bool PlotGeometry::displayPlot(DictionaryPtr p) {
    if (p == _plot)
        return false;
    _plot = std::move(p);
    // A record without this entry keeps the setting of the plot shown before. The flag is settled
    // before makePlotValuesAgree, because that call ends in the range callback.
    if (_plot && _plot->has(keys::yAxisLogarithmic))
        _yAxisIsLogarithmic = readInt(*_plot, keys::yAxisLogarithmic) != 0;
    makePlotValuesAgree();
    return true;
}

void PlotGeometry::addCurve(const DictionaryPtr& c) {
    if (!_plot || !c)
        return;
    Value* entry = _plot->find(keys::curves);
    // A missing entry, or one that is not a list, is replaced by a new list. It is then looked up
    // again, since the earlier pointer does not refer to that list.
    if (!entry || !entry->list()) {
        _plot->set(keys::curves, makeList());
        entry = _plot->find(keys::curves);
    }
    List& list = *entry->list();
    // Content decides here, so a second record equal to a listed curve is not added. The plot's
    // values are recomputed either way.
    const bool present = std::any_of(list.begin(), list.end(), [&](const Value& v) {
        const Dictionary* d = v.dictionary();
        return d && dictionariesEqual(*d, *c);
    });
    if (!present)
        list.push_back(Value(c));
    makePlotValuesAgree();
}

void PlotGeometry::removeCurve(const Dictionary& c) {
    if (!_plot)
        return;
    if (List* list = _plot->get(keys::curves).list()) {
        // Every curve with the same content goes, not just the one record that was passed in.
        std::erase_if(*list, [&](const Value& v) {
            const Dictionary* d = v.dictionary();
            return d && dictionariesEqual(*d, c);
        });
    }
    makePlotValuesAgree();
}

// ---------------------------------------------------------------------------------------------------
// Rectangles and ranges

void PlotGeometry::setFrame(const Rect& r) {
    // The margins are 50 at the sides and 30 above and below, with y growing upwards. A 500 × 300
    // frame at the origin gives a 400 × 240 plotting area at (50, 30), a 400 × 30 strip below it
    // and a 50 × 240 strip to its left. The strips share the plotting area's edges, so a tick
    // offset means the same place in both.
    _labelRect = r;
    _plotRect = Rect(r.minX() + 50.0, r.minY() + 30.0, r.width() - 100.0, r.height() - 60.0);
    _xLabelRect = Rect(r.minX() + 50.0, r.minY(), _plotRect.width(), _plotRect.minY() - r.minY());
    _yLabelRect = Rect(r.minX(), r.minY() + 30.0, _plotRect.minX() - r.minX(), _plotRect.height());
}

// A curve without a usable point gives Rect(), the value boundingRectOfPlotAround takes to mean
// that there is no data.
Rect PlotGeometry::boundingRectOfCurve(const Dictionary& curve) {
    const std::size_t n = pointCount(curve);
    if (n == 0)
        return Rect();
    const Value& xs = curve.get(keys::xData);
    const Value& ys = curve.get(keys::yData);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    // Taking the two readers as parameters lets one loop serve both direct column access and the
    // general sequence access.
    auto widen = [&](auto xAt, auto yAt) {
        for (std::size_t i = 0; i < n; ++i) {
            const double x = xAt(i);
            const double y = yAt(i);
            // A point without a number cannot be placed: it widens nothing.
            if (std::isnan(x) || std::isnan(y))
                continue;
            // The first usable point sets the range. Starting from the zeros above would stretch
            // data between 5 and 8 down to 0.
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
                continue;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    };
    // Columns, the common case of long curves, are read directly.
    if (const Column* xc = xs.column(), *yc = ys.column(); xc && yc)
        widen([xc](std::size_t i) { return (*xc)[i]; }, [yc](std::size_t i) { return (*yc)[i]; });
    else
        widen([&xs](std::size_t i) { return xs.sequenceReal(i); },
              [&ys](std::size_t i) { return ys.sequenceReal(i); });
    if (!any)
        return Rect();
    // Padding is a share of the extent and is added at the upper end only: x from 2 to 10 with a
    // padding of 0.1 ends at 10.8. A single point has no extent and gains nothing.
    if (curve.has(keys::xPadding))
        maxX += readReal(curve, keys::xPadding) * (maxX - minX);
    if (curve.has(keys::yPadding))
        maxY += readReal(curve, keys::yPadding) * (maxY - minY);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect PlotGeometry::boundingRectOfAllCurves() const {
    Rect result;
    bool first = true;
    if (const List* list = curves()) {
        for (const Value& v : *list) {
            const Dictionary* curve = v.dictionary();
            if (!curve || !isDataCurve(*curve))
                continue;
            const Rect r = boundingRectOfCurve(*curve);
            // The first data curve's rectangle is taken as it is, so the starting Rect() does not
            // enter the union.
            result = first ? r : unionRect(result, r);
            first = false;
        }
    }
    return result;
}

Rect PlotGeometry::boundingRectOfPlot() const {
    return boundingRectOfPlotAround(boundingRectOfAllCurves());
}

// The record's limits can widen the range around the data but not cut into it: data from 2 to 8
// with xMin 0 and xMax 5 gives 0 to 8. Without data the limits count only when all four are
// present; otherwise the unit square stands in.
Rect PlotGeometry::boundingRectOfPlotAround(const Rect& r) const {
    const bool hasXMin = _plot && _plot->has(keys::xMin);
    const bool hasXMax = _plot && _plot->has(keys::xMax);
    const bool hasYMin = _plot && _plot->has(keys::yMin);
    const bool hasYMax = _plot && _plot->has(keys::yMax);
    const bool zero = r == Rect();
    if (zero && !(hasXMin && hasXMax && hasYMin && hasYMax))
        return Rect(0, 0, 1, 1);
    double left, right, bottom, top;
    if (zero) {
        left = readReal(*_plot, keys::xMin);
        right = readReal(*_plot, keys::xMax);
        bottom = readReal(*_plot, keys::yMin);
        top = readReal(*_plot, keys::yMax);
    } else {
        left = hasXMin ? std::min(r.minX(), readReal(*_plot, keys::xMin)) : r.minX();
        right = hasXMax ? std::max(r.maxX(), readReal(*_plot, keys::xMax)) : r.maxX();
        bottom = hasYMin ? std::min(r.minY(), readReal(*_plot, keys::yMin)) : r.minY();
        top = hasYMax ? std::max(r.maxY(), readReal(*_plot, keys::yMax)) : r.maxY();
    }
    // Only the extents are capped when the limits lie very far apart; the origin stays as
    // computed.
    return Rect(left, bottom, std::min(right - left, coordinateLimit),
                std::min(top - bottom, coordinateLimit));
}

void PlotGeometry::makePlotLabelsAgree() {
    if (_plot) {
        // These counts are starting values: setLabelCount begins from them, and crowding only
        // halves them.
        _maxXLabels = readInt(*_plot, keys::xTicks);
        _maxYLabels = readInt(*_plot, keys::yTicks);
        // A record without its texts (the producers always set them) shows none.
        const std::string* title = readString(*_plot, keys::longTitle);
        const std::string* xLabel = readString(*_plot, keys::xAxisLabel);
        const std::string* yLabel = readString(*_plot, keys::yAxisLabel);
        _plotTitle = title ? *title : std::string();
        _xAxisLabel = xLabel ? *xLabel : std::string();
        _yAxisLabel = yLabel ? *yLabel : std::string();
    } else {
        // Without a plot the view still gets placeholder texts and ten intervals to start from on
        // each axis.
        _plotTitle = "plot";
        _xAxisLabel = "x axis";
        _yAxisLabel = "y axis";
        _maxXLabels = 10;
        _maxYLabels = 10;
    }
}

void PlotGeometry::makePlotValuesAgree() {
    makePlotLabelsAgree();
    // One pass over every point of every curve serves both.
    const Rect curvesRect = boundingRectOfAllCurves();
    _dataRect = boundingRectOfPlotAround(curvesRect);
    // The floor of a logarithmic axis comes from the curves alone, so a yMin of 0 in the record
    // does not drag it down. It is a power of ten below the smallest y: 0.02 gives 0.01, and
    // exactly 100 gives 10. The negated comparison also sends NaN to 1e-6, along with zero,
    // negative and tiny values.
    const double m = curvesRect.minY();
    if (!(m >= 1e-6) || !std::isfinite(m))
        _logarithmicMinY = 1e-6;
    else
        _logarithmicMinY = std::pow(10.0, std::ceil(std::log10(m)) - 1.0);
    dataRectHasChanged();
}

void PlotGeometry::dataRectHasChanged() {
    // With a callback installed, _viewRect is not touched here, and setting the visible range is
    // left to the callback.
    if (_dataRectChanged)
        _dataRectChanged();
    else
        _viewRect = _dataRect;
}

// ---------------------------------------------------------------------------------------------------
// Multiples of a spacing

double PlotGeometry::floorWithSpacing(double v, double s) {
    // The negated test turns away NaN as well as zero and negative spacings, so the division below
    // has a positive divisor.
    if (!(s > 0.0))
        return 0.0;
    return std::floor(v / s) * s;
}

double PlotGeometry::ceilingWithSpacing(double v, double s) {
    if (!(s > 0.0))
        return 0.0;
    return std::ceil(v / s) * s;
}

double PlotGeometry::roundWithSpacing(double v, double s) {
    if (!(s > 0.0))
        return 0.0;
    const double f = floorWithSpacing(v, s);
    const double c = ceilingWithSpacing(v, s);
    // The factor tilts near-ties to the lower multiple: with a spacing of 1, 1.51 still gives 1
    // while 1.52 gives 2. An exact multiple has f equal to c and comes back unchanged.
    return (v - f) * 0.95 < (c - v) ? f : c;
}

// ---------------------------------------------------------------------------------------------------
// Ticks and labels

namespace {

// The interiors of consecutive label boxes along one axis must not meet.
bool labelsOverlap(const PlotGeometry::TextMeasurer& measure, int intervals, double start, double span,
                   double stripSpan, bool horizontal) {
    // Without a measurer no overlap can be found, so the starting counts stand.
    if (!measure)
        return false;
    Rect previous;
    // The real ticks depend on the count being chosen here, so evenly spaced values with two
    // decimals stand in for them; updateTicks checks the real labels afterwards. With 0 intervals
    // the loop runs once and compares nothing.
    for (int i = 0; i <= intervals; ++i) {
        const double t = static_cast<double>(i) / intervals;
        const double value = start + t * span;
        Rect box = measure(format("%.2f", value));
        box = horizontal ? offsetRect(box, t * stripSpan, 0.0) : offsetRect(box, 0.0, t * stripSpan);
        if (i > 0 && intersects(box, previous))
            return true;
        previous = box;
    }
    return false;
}

} // namespace

// Halves the intervals until the labels fit; each axis on its own, so one that fits is not measured again
// while the other still overlaps.
int PlotGeometry::fitIntervals(int intervals, double start, double span, double stripSpan,
                               bool horizontal) const {
    // 10 intervals go to 5, 2, 1 and then 0, where labelsOverlap has no pair left to report, so
    // the loop ends.
    while (labelsOverlap(_measure, intervals, start, span, stripSpan, horizontal))
        intervals /= 2;
    return intervals;
}

void PlotGeometry::setLabelCount() {
    // Each call starts from the full counts again, so an axis thinned earlier gets its labels back
    // once there is room.
    _xIntervals = fitIntervals(_maxXLabels, _viewRect.minX(), _viewRect.width(), _xLabelRect.width(), true);
    _yIntervals =
        fitIntervals(_maxYLabels, _viewRect.minY(), _viewRect.height(), _yLabelRect.height(), false);
}

namespace {

// A spacing such as 3 × 0.05 comes out as 0.15000000000000002; twelve digits give the number it stands for.
double asDecimal(double s) {
    // Twelve significant digits fit the buffer with room to spare. If the conversion failed, s
    // would be returned unrounded.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, s, std::chars_format::general, 12);
    double decimal = s;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, decimal);
    return decimal;
}

} // namespace

bool PlotGeometry::ticksForAxis(double start, double span, int intervals, bool wholeDecadesAbove10000,
                                std::vector<double>& values, double& spacing) {
    // The spacing is rounded to half units of its decade. A span of 23 in 10 intervals gives raw
    // 2.3, unit 0.5 and a spacing of 2.5. From a start of 1, the ticks then run from 2.5 to 22.5,
    // nine in all.
    const double raw = span / intervals;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    // With whole decades, a raw spacing of 23000 becomes 20000; half units would give 25000.
    // setTickLists asks for this on the y axis only.
    const double unit = (wholeDecadesAbove10000 && raw > 10000.0) ? mag : mag * 0.5;
    const double s = roundWithSpacing(raw, unit);
    // On failure the caller's values and spacing stay untouched, so they may be used only after a
    // true result.
    if (!std::isfinite(s) || !(s > 0.0))
        return false;
    const double first = ceilingWithSpacing(start, s);
    const double last = floorWithSpacing(start + span, s);
    // Rounding keeps a quotient such as 8.9999999 from losing its last tick in the integer cast.
    // If no multiple falls within the range, the count is negative, and the result is true with an
    // empty list.
    const double count = std::round((last - first) / s);
    // A spacing that rounding made meaningless for this range (far from the origin, or infinite) would
    // ask for a number of ticks no strip can show.
    if (!std::isfinite(count) || count > 1e6)
        return false;
    values.clear();
    // Each tick is computed from its index; adding s repeatedly would pile up rounding errors
    // along the axis.
    for (int k = 0; k <= static_cast<int>(count); ++k)
        values.push_back(s * k + first);
    spacing = s;
    return true;
}

void PlotGeometry::setTicks() {
    // The lists come first because the boxes are placed from their offsets and texts.
    setTickLists();
    placeLabels();
}

void PlotGeometry::setTickLists() {
    // A count of 0 on either axis blanks both axes, including the marks and grid lines drawn from
    // these lists.
    if (_xIntervals == 0 || _yIntervals == 0) {
        _xTickIncrement = 0.0;
        _yTickIncrement = 0.0;
        _xTicks.clear();
        _yTicks.clear();
        _xLabels.clear();
        _yLabels.clear();
        return;
    }
    std::vector<double> values;
    double s = 0.0;
    if (_viewRect.width() > 0.0 && _xIntervals > 0) {
        // The old ticks are cleared before the attempt, so a range that ticksForAxis rejects
        // leaves none behind.
        _xTicks.clear();
        _xLabels.clear();
        _xTickIncrement = 0.0;
        if (ticksForAxis(_viewRect.minX(), _viewRect.width(), _xIntervals, false, values, s)) {
            _xTickIncrement = asDecimal(s);
            for (double v : values) {
                // A value at the view's left end gives an offset of 0, which is what
                // firstDrawnTick looks for.
                _xTicks.push_back(pixelXFromDataX(v) - _plotRect.minX());
                _xLabels.push_back(makeLabelForValue(v, s));
            }
        }
    }
    if (!(_viewRect.height() > 0.0 && _yIntervals > 0))
        return;
    _yTicks.clear();
    _yLabels.clear();
    _yTickIncrement = 0.0;
    if (!_yAxisIsLogarithmic) {
        if (ticksForAxis(_viewRect.minY(), _viewRect.height(), _yIntervals, true, values, s)) {
            _yTickIncrement = asDecimal(s);
            for (double v : values) {
                _yTicks.push_back(pixelYFromDataY(v) - _plotRect.minY());
                _yLabels.push_back(makeLabelForValue(v, s));
            }
        }
        return;
    }
    const double top = _viewRect.maxY();
    // A range whose top is not positive holds no power of ten, so the axis stays without ticks.
    if (!(top > 0.0) || !std::isfinite(top))
        return;
    // Only whole powers of ten inside the range get a tick. With a floor of 0.01, a view from 0.03
    // to 500 runs from exponent -1 to 2, so the labels are 1e-1, 1e0, 1e1 and 1e2.
    const double lo = std::ceil(std::log10(std::max(_logarithmicMinY, _viewRect.minY())));
    const double hi = std::floor(std::log10(top));
    if (!std::isfinite(lo) || hi < lo)
        return;
    for (int p = static_cast<int>(lo); p <= static_cast<int>(hi); ++p) {
        // The step works on the exponent itself, not on its place in the list: step 2 keeps the
        // even exponents, negative ones included, so the decades that remain do not shift when the
        // view moves.
        if (p % _logDecadeStep != 0)
            continue;
        _yTicks.push_back(pixelYFromDataY(std::pow(10.0, p)) - _plotRect.minY());
        _yLabels.push_back(format("1e%d", p));
    }
}

void PlotGeometry::updateTicks() {
    // With ticks switched off, the existing lists and boxes are left as they are, not cleared.
    if (!_drawTicks)
        return;
    // Thinning from an earlier call is forgotten before the range is judged afresh.
    _logDecadeStep = 1;
    setLabelCount();
    setTicks();
    // Ends at the latest when a count reaches 0, which clears every label. The count does not thin the
    // decades of a logarithmic axis: every other one is dropped instead, until at most one is left.
    for (Crowded c = crowdedAxis(); c != Crowded::none; c = crowdedAxis()) {
        // Only the axis reported as crowded is thinned. setTicks then rebuilds the boxes that
        // crowdedAxis reads in the next round.
        if (c == Crowded::xAxis)
            _xIntervals /= 2;
        else if (_yAxisIsLogarithmic && _logDecadeStep < 1024)
            _logDecadeStep *= 2;
        else
            _yIntervals /= 2;
        setTicks();
    }
}

PlotGeometry::Increments PlotGeometry::incrementsShown() const {
    // The work is done on a copy, so the increments for the full data range are found without
    // disturbing the ticks or the zoom of the view itself.
    PlotGeometry shown = *this;
    shown._viewRect = _dataRect;
    // Ticks left from another range would stay where this one has none; and ticks switched off only while a
    // zoom animates are drawn again once it ends.
    shown._xTicks.clear();
    shown._yTicks.clear();
    shown._drawTicks = true;
    shown.updateTicks();
    const auto increment = [](bool drawn, double step, double span, int count) {
        // An axis without a drawn spacing falls back to its extent divided by the record's count.
        // A logarithmic axis is such a case, as its increment stays 0: a height of 1000 with a
        // count of 10 gives 100. A count of 0 gives 0.
        if (drawn && step > 0.0)
            return step;
        return asDecimal(count != 0 ? span / count : 0.0);
    };
    return {increment(!shown._xTicks.empty(), shown._xTickIncrement, _dataRect.width(), _maxXLabels),
            increment(!shown._yTicks.empty(), shown._yTickIncrement, _dataRect.height(), _maxYLabels)};
}

void PlotGeometry::placeLabels() {
    _firstXLabelMoved = false;
    _xLabelBoxes.clear();
    _yLabelBoxes.clear();
    const auto measured = [this](const std::string& text) { return _measure ? _measure(text) : Rect(); };
    // The y boxes are placed before the x boxes because the first x label has to keep clear of the
    // lowest y label.
    for (std::size_t j = 0; j < _yTicks.size() && j < _yLabels.size(); ++j)
        _yLabelBoxes.push_back(verticalLabelBox(_yTicks[j], measured(_yLabels[j])));
    for (std::size_t i = 0; i < _xTicks.size() && i < _xLabels.size(); ++i) {
        Rect box = horizontalLabelBox(_xTicks[i], measured(_xLabels[i]));
        if (i == 0 && !_yLabelBoxes.empty()) {
            const Rect centred = box;
            box = clearOfCornerLabel(box, _yLabelBoxes.front());
            // Remembered for crowdedAxis, which asks for extra room after a label that was pushed
            // towards its neighbour.
            _firstXLabelMoved = !(box == centred);
        }
        _xLabelBoxes.push_back(box);
    }
}

namespace {

// Whether any two boxes overlap, swept along one direction so that labels that keep apart cost one
// comparison each.
bool anyOverlap(std::vector<Rect> boxes, bool alongX) {
    const auto low = [alongX](const Rect& r) { return alongX ? r.minX() : r.minY(); };
    const auto high = [alongX](const Rect& r) { return alongX ? r.maxX() : r.maxY(); };
    // Empty boxes, such as those from a missing measurer, take up no room and cannot collide.
    std::erase_if(boxes, [](const Rect& r) { return r.isEmpty(); });
    // Once sorted by lower edge, the inner loop can stop at the first box that starts beyond the
    // current one, since those after it start no earlier. The list is taken by value, so the
    // caller's order survives.
    std::sort(boxes.begin(), boxes.end(), [&](const Rect& a, const Rect& b) { return low(a) < low(b); });
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size() && low(boxes[j]) < high(boxes[i]); ++j)
            if (intersects(boxes[i], boxes[j]))
                return true;
    return false;
}

} // namespace

PlotGeometry::Crowded PlotGeometry::crowdedAxis() const {
    if (anyOverlap(_xLabelBoxes, true))
        return Crowded::xAxis;
    // Moved up to its neighbour, the first label would read as one number with it ("0.000.07"): it keeps
    // the gap it keeps from the corner.
    if (_firstXLabelMoved && _xLabelBoxes.size() > 1) {
        const Rect& first = _xLabelBoxes[0];
        // If the first box ends at 30, it is tested as if it ended at 34, so a neighbour starting
        // at 33 counts as crowded.
        const Rect withGap(first.minX(), first.minY(), first.width() + cornerGap, first.height());
        if (intersects(withGap, _xLabelBoxes[1]))
            return Crowded::xAxis;
    }
    if (anyOverlap(_yLabelBoxes, false))
        return Crowded::yAxis;
    // At the corner: only y labels reaching down to the x labels and x labels reaching left to the y labels
    // can meet, a few at most once each axis is clear.
    double xTop = -infinity, yRight = -infinity;
    // Starting from minus infinity means that an empty list on either side lets no pair through
    // the tests below.
    for (const Rect& r : _xLabelBoxes)
        xTop = std::max(xTop, r.maxY());
    for (const Rect& r : _yLabelBoxes)
        yRight = std::max(yRight, r.maxX());
    // A clash in the corner is charged to the x axis, so the x labels are thinned and the y axis
    // keeps its count.
    for (const Rect& y : _yLabelBoxes) {
        if (!(y.minY() < xTop))
            continue;
        for (const Rect& x : _xLabelBoxes)
            if (x.minX() < yRight && intersects(x, y))
                return Crowded::xAxis;
    }
    return Crowded::none;
}

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not searched again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string PlotGeometry::makeLabelForValue(double v, double s) {
    // The spacing decides the notation, so all labels of an axis follow the same rule. Zero is
    // handled first because it has no logarithm.
    if (s > 1000.0) {
        if (v == 0.0)
            return "0";
        int zeros = 0;
        // Counting the spacing's trailing zeros tells how many digits separate neighbouring
        // labels. A spacing of 20000 has 4 zeros and 120000 has 6 digits, so 2 digits are needed:
        // "%.1e" gives "1.2e+05", shortened below to "1.2e5".
        for (double q = s; std::fmod(q, 10.0) == 0.0; q /= 10.0)
            ++zeros;
        // A negative value is written like its absolute value, with its sign.
        const double digits = std::floor(std::log10(std::fabs(v))) + 1.0 - zeros;
        std::string text = digits <= 1.0   ? format("%.0e", v)
                           : digits == 2.0 ? format("%.1e", v)
                           : digits == 3.0 ? format("%.2e", v)
                                           : format("%.3e", v);
        // The longer pattern goes first: "1e+05" becomes "1e5", and the second call turns "1e+12"
        // into "1e12". In the other order, "1e05" would remain.
        replaceAll(text, "e+0", "e");
        replaceAll(text, "e+", "e");
        return text;
    }
    // Each round moves one decimal of the spacing in front of the point. 0.25 leaves 0.5 and then
    // 0, so two rounds give two decimals, and 2.5 needs one.
    double f = s - std::floor(s);
    if (f > 0.0001) {
        int rounds = 0;
        // Only the first three rounds decide the number of decimals.
        while (f > 0.0001 && rounds < 3) {
            f = 10.0 * f - std::floor(10.0 * f);
            ++rounds;
        }
        return rounds == 1 ? format("%.1f", v) : rounds == 2 ? format("%.2f", v) : format("%.3f", v);
    }
    // The spacing is whole here, so rounding only removes noise from the value: 2.9999999 is
    // written "3".
    const double r = std::round(v);
    if (r >= static_cast<double>(INT_MIN) && r <= static_cast<double>(INT_MAX))
        return format("%d", static_cast<int>(r));
    // Beyond the 32-bit range the integer is written in full rather than wrapped.
    return format("%.0f", r);
}

// ---------------------------------------------------------------------------------------------------
// Mapping

PlotGeometry::LogBounds PlotGeometry::logBounds() const {
    // The lower end is raised to the positive floor so that its logarithm exists. A top at or
    // below 0 gives minus infinity or NaN, which makes the bounds invalid.
    const double a = std::log(std::max(_logarithmicMinY, _viewRect.minY()));
    const double b = std::log(_viewRect.maxY());
    return {a, b, std::isfinite(a) && std::isfinite(b) && b > a};
}

// An axis whose range has no extent maps every value to the middle of the plotting area; a logarithmic
// axis whose top is not above its bottom is mapped linearly.
double PlotGeometry::pixelXFromDataX(double x) const {
    if (_viewRect.width() == 0.0)
        return _plotRect.midX();
    // With a view from 0 to 20 and a plotting area 400 wide starting at 50, x = 5 lands at 0.25 ×
    // 400 + 50 = 150.
    return (x - _viewRect.minX()) / _viewRect.width() * _plotRect.width() + _plotRect.minX();
}

double PlotGeometry::dataXFromPixelX(double px) const {
    return (px - _plotRect.minX()) / _plotRect.width() * _viewRect.width() + _viewRect.minX();
}

double PlotGeometry::pixelYFromDataY(double y) const {
    if (_yAxisIsLogarithmic) {
        const LogBounds l = logBounds();
        if (l.valid) {
            // Values at or below 0 lie infinitely far below every positive value.
            const double Y = y > 0.0 ? std::log(y) : -infinity;
            // Positions follow the ratio of logarithms, so their base does not matter: between 1
            // and 100, a value of 10 lands halfway up.
            return (Y - l.a) / (l.b - l.a) * _plotRect.height() + _plotRect.minY();
        }
    }
    if (_viewRect.height() == 0.0)
        return _plotRect.midY();
    return (y - _viewRect.minY()) / _viewRect.height() * _plotRect.height() + _plotRect.minY();
}

double PlotGeometry::dataYFromPixelY(double py) const {
    const double t = (py - _plotRect.minY()) / _plotRect.height();
    if (_yAxisIsLogarithmic) {
        const LogBounds l = logBounds();
        // Undoes the logarithmic mapping: halfway up between 1 and 100 gives 10. The same validity
        // test as in pixelYFromDataY keeps both directions on the same scale.
        if (l.valid)
            return std::exp((l.b - l.a) * t + l.a);
    }
    return _viewRect.height() * t + _viewRect.minY();
}

Point PlotGeometry::pixelPointFromDataPoint(const Point& p) const {
    return {pixelXFromDataX(p.x), pixelYFromDataY(p.y)};
}

Point PlotGeometry::dataPointFromPixelPoint(const Point& p) const {
    return {dataXFromPixelX(p.x), dataYFromPixelY(p.y)};
}

Rect PlotGeometry::pixelRectFromDataRect(const Rect& r) const {
    // Both corners are mapped and the size is taken from their difference, because on a
    // logarithmic axis a height depends on where it lies.
    const Point o = pixelPointFromDataPoint(r.origin);
    const Point f = pixelPointFromDataPoint({r.maxX(), r.maxY()});
    return Rect(o.x, o.y, f.x - o.x, f.y - o.y);
}

Rect PlotGeometry::dataRectFromPixelRect(const Rect& r) const {
    const Point o = dataPointFromPixelPoint(r.origin);
    const Point f = dataPointFromPixelPoint({r.maxX(), r.maxY()});
    return Rect(o.x, o.y, f.x - o.x, f.y - o.y);
}

Color PlotGeometry::colorForCurveAtIndex(int index) const {
    // An override wins over the curve's own colour; an override that returns nothing falls through
    // to the record.
    if (_colorOverride) {
        if (const std::optional<Color> c = _colorOverride(index))
            return *c;
    }
    const List* list = curves();
    // The index counts every entry of the curve list, special curves included. An index outside
    // the list gives the default colour.
    if (list && index >= 0 && static_cast<std::size_t>(index) < list->size()) {
        if (const Dictionary* curve = (*list)[static_cast<std::size_t>(index)].dictionary()) {
            if (const Color* c = curve->get(keys::color).color())
                return *c;
        }
    }
    return Color{};
}

// ---------------------------------------------------------------------------------------------------
// Shapes of the drawing pass

PlotGeometry::Path PlotGeometry::axesPath() const {
    const Point o = _plotRect.origin;
    return {{o, {o.x, o.y + _plotRect.height()}}, {o, {o.x + _plotRect.width(), o.y}}};
}

namespace {

// A first tick exactly on the axis gets neither a mark nor a grid line.
std::size_t firstDrawnTick(const std::vector<double>& ticks) {
    // Ticks are ascending offsets, so looking at the first one is enough.
    return !ticks.empty() && ticks[0] == 0.0 ? 1 : 0;
}

} // namespace

PlotGeometry::Path PlotGeometry::gridPath() const {
    Path path;
    const Rect& p = _plotRect;
    for (std::size_t i = firstDrawnTick(_xTicks); i < _xTicks.size(); ++i)
        path.push_back({{p.minX() + _xTicks[i], p.minY()}, {p.minX() + _xTicks[i], p.maxY()}});
    for (std::size_t i = firstDrawnTick(_yTicks); i < _yTicks.size(); ++i)
        path.push_back({{p.minX(), p.minY() + _yTicks[i]}, {p.maxX(), p.minY() + _yTicks[i]}});
    return path;
}

PlotGeometry::Path PlotGeometry::xTicksPath() const {
    Path path;
    for (std::size_t i = firstDrawnTick(_xTicks); i < _xTicks.size(); ++i) {
        const double x = _plotRect.minX() + _xTicks[i];
        path.push_back({{x, _plotRect.minY()}, {x, _plotRect.minY() + tickLength}});
    }
    return path;
}

PlotGeometry::Path PlotGeometry::yTicksPath() const {
    Path path;
    for (std::size_t i = firstDrawnTick(_yTicks); i < _yTicks.size(); ++i) {
        const double y = _plotRect.minY() + _yTicks[i];
        path.push_back({{_plotRect.minX(), y}, {_plotRect.minX() + tickLength, y}});
    }
    return path;
}

// Builds the line in data coordinates and maps it point by point, so a straight line comes out
// bent on a logarithmic axis. An image or an unknown kind gives an empty path.
PlotGeometry::Polyline PlotGeometry::specialCurvePath(const Dictionary& curve) const {
    const std::string* kind = readString(curve, keys::specialCurve);
    if (!kind)
        return {};
    const Rect& v = _viewRect;
    if (*kind == keys::kindVLine) {
        const double x = readReal(curve, keys::x);
        return {pixelPointFromDataPoint({x, v.minY()}), pixelPointFromDataPoint({x, v.maxY()})};
    }
    // Each formula kind only fills in f, and the sampling below serves them all. The parameters
    // are captured by value because their variables end with the branch.
    std::function<double(double)> f;
    if (*kind == keys::kindLine) {
        const double slope = readReal(curve, keys::slope);
        const double intercept = readReal(curve, keys::yIntercept);
        f = [=](double x) { return slope * x + intercept; };
    } else if (*kind == keys::kindParabola) {
        const double a = readReal(curve, keys::a), b = readReal(curve, keys::b), c = readReal(curve, keys::c);
        f = [=](double x) { return a * x * x + b * x + c; };
    } else if (*kind == keys::kindHollingIIIsocline) {
        const double K = readReal(curve, keys::K), w = readReal(curve, keys::w);
        const double q = readReal(curve, keys::m) * K / readReal(curve, keys::a);
        // The denominator can reach 0 inside the view, so f may return infinite values there. At x
        // = K with a positive q, the inner quotient is infinite and f gives 0.
        f = [=](double x) { return x / (q / (K - x) - w); };
    } else {
        return {};
    }
    const double x0 = v.minX();
    const double right = v.maxX();
    // A view from 0 to 50 is sampled every 0.5. A view without width yields only the starting
    // point.
    const double step = (right - x0) / 100.0;
    Polyline path{pixelPointFromDataPoint({x0, f(x0)})};
    if (!(step > 0.0) || !std::isfinite(step))
        return path;
    // At most 101 samples, also where the step is lost against a large origin.
    double x = x0 + step;
    for (int i = 0; i < 101 && x <= right; ++i, x += step)
        path.push_back(pixelPointFromDataPoint({x, f(x)}));
    return path;
}

std::optional<Point> PlotGeometry::imageOrigin(const Dictionary& curve) const {
    const std::string* kind = readString(curve, keys::specialCurve);
    if (!kind || *kind != keys::kindImage || !curve.get(keys::image).picture())
        return std::nullopt;
    const Point p = pixelPointFromDataPoint({readReal(curve, keys::x), readReal(curve, keys::y)});
    // The offsets are subtracted after the mapping, so they are in pixels and do not grow with the
    // zoom: a point at 150.4 with an offset of 10 gives 140.
    const double x = std::round(p.x - readReal(curve, keys::xOffset));
    const double y = std::round(p.y - readReal(curve, keys::yOffset));
    // On a logarithmic axis, a y at or below 0 maps to minus infinity, so there is no place for
    // the picture.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return Point{x, y};
}

Rect PlotGeometry::horizontalLabelBox(double t, const Rect& b) const {
    // Centres the box on its tick: with the strip starting at 50, an offset of 100 and a box 30
    // wide measured from 0, it spans 135 to 165 around pixel 150.
    return offsetRect(b, t + _xLabelRect.minX() - b.width() / 2.0, _xLabelRect.maxY() - b.height() + 2.0);
}

Rect PlotGeometry::verticalLabelBox(double t, const Rect& b) const {
    // The text ends 4 short of the plotting area: with the strip's right edge at 50, a box 20 wide
    // measured from 0 spans 26 to 46. It sits a quarter of its height below the tick.
    return offsetRect(b, _yLabelRect.maxX() - b.width() - 4.0, t + _yLabelRect.minY() - b.height() / 4.0);
}

Rect PlotGeometry::clearOfCornerLabel(const Rect& xLabelBox, const Rect& yLabelBox) {
    if (!intersects(xLabelBox, yLabelBox))
        return xLabelBox;
    // Only the horizontal position changes: beside a y label ending at 46, the x label starts at
    // 50.
    return offsetRect(xLabelBox, yLabelBox.maxX() + cornerGap - xLabelBox.minX(), 0.0);
}

Rect PlotGeometry::titleBox(const Size& view, const Size& m) {
    // Centred against the top edge: in a 500 × 300 view, a title of 100 × 20 stands at (200, 280).
    return Rect(view.width / 2.0 - m.width / 2.0, view.height - m.height, m.width, m.height);
}

Rect PlotGeometry::xCaptionBox(const Size& view, const Size& m) {
    // The top of the caption stays 15 above the bottom edge whatever its height, so a taller text
    // grows downwards.
    return Rect(view.width / 2.0 - m.width / 2.0, 15.0 - m.height, m.width, m.height);
}

Point PlotGeometry::yCaptionTranslation(const Size& view, const Size& m) {
    // The text's width is centred along the view's height, as suits a text running vertically: 80
    // × 12 in a view 300 high gives (13, 110).
    return {25.0 - m.height, view.height / 2.0 - m.width / 2.0};
}

} // namespace orvane
