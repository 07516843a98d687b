// The numeric state of a plot view, without a window: the rectangles that relate data space to the view,
// the ranges derived from a plot record, tick spacing and label texts, how many labels fit, the mapping
// between data and view coordinates (with a logarithmic y axis), curve colours, and the shapes of the
// drawing pass (axes, grid, tick marks, special curves, picture placement, text placement).
//
// View coordinates have their origin at the lower-left corner, y upward. Text is measured by a function
// handed in, so the widget measures with its fonts and tests with a fake.
#pragma once

#include "Geometry.h"
#include "Value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

class PlotGeometry {
public:
    // The text box of a tick label in the small font, laid out as one line within 100 × 100 units. The box
    // may have a non-zero origin; it is moved, never replaced.
    using TextMeasurer = std::function<Rect(const std::string& text)>;
    // Answers the mouse delegate's dataRectHasChanged; it must set the view rectangle.
    using DataRectChangedHandler = std::function<void()>;
    // A colour delegate's override for curve i, or nothing to keep the curve's own colour.
    using ColorOverride = std::function<std::optional<Color>(int index)>;

    using Polyline = std::vector<Point>;
    using Path = std::vector<Polyline>;

    static constexpr double tickLength = 5.0;
    // Largest coordinate a data curve point is drawn at.
    static constexpr double coordinateLimit = 1e38;

    PlotGeometry() = default;

    // ---- The plot and its curves ----
    const DictionaryPtr& plot() const { return _plot; }
    // Shows p (shared, not copied); a plot with "y-axis-logarithmic" sets the axis kind. Returns false,
    // changing nothing, when p is the record already shown.
    bool displayPlot(DictionaryPtr p);
    // Appends c unless an equal record (same keys, equal values: numbers by value, containers by content)
    // is already there; then recomputes in every case.
    void addCurve(const DictionaryPtr& c);
    // Removes every record equal to c; then recomputes.
    void removeCurve(const Dictionary& c);
    // The plot's "curves" list, or nullptr.
    const List* curves() const;

    // ---- Delegates ----
    void setDataRectChangedHandler(DataRectChangedHandler h) { _dataRectChanged = std::move(h); }
    void setColorOverride(ColorOverride c) { _colorOverride = std::move(c); }
    void setTextMeasurer(TextMeasurer m) { _measure = std::move(m); }

    // ---- Rectangles ----
    // The first step of a drawing pass: the label rectangle is r, the plotting area r less margins of 50
    // left and right and 30 below and above, and the two label strips beside it.
    void setFrame(const Rect& r);
    const Rect& labelRect() const { return _labelRect; }
    const Rect& plotRect() const { return _plotRect; }
    const Rect& xLabelRect() const { return _xLabelRect; }
    const Rect& yLabelRect() const { return _yLabelRect; }

    const Rect& dataRect() const { return _dataRect; }
    // The drawing-parameters panel edits the data rectangle directly.
    void setDataRect(const Rect& r) { _dataRect = r; }
    const Rect& viewRect() const { return _viewRect; }
    void setViewRect(const Rect& r) { _viewRect = r; }
    const Rect& zoomRect() const { return _zoomRect; }
    void setZoomRect(const Rect& r) { _zoomRect = r; }
    bool zoomRectEnabled() const { return _drawZoomRect; }
    void setZoomRectEnabled(bool on) { _drawZoomRect = on; }

    // ---- Options ----
    bool ticksEnabled() const { return _drawTicks; }
    void setTicksEnabled(bool on) { _drawTicks = on; }
    bool yAxisIsLogarithmic() const { return _yAxisIsLogarithmic; }
    void setYAxisIsLogarithmic(bool on) { _yAxisIsLogarithmic = on; }
    bool displayGrid() const { return _displayGrid; }
    void setDisplayGrid(bool on) { _displayGrid = on; }
    double logarithmicMinY() const { return _logarithmicMinY; }

    // ---- Texts and tick counts ----
    const std::string& plotTitle() const { return _plotTitle; }
    const std::string& xAxisLabel() const { return _xAxisLabel; }
    const std::string& yAxisLabel() const { return _yAxisLabel; }
    void setPlotTitle(std::string s) { _plotTitle = std::move(s); }
    void setXAxisLabel(std::string s) { _xAxisLabel = std::move(s); }
    void setYAxisLabel(std::string s) { _yAxisLabel = std::move(s); }
    int maxXLabels() const { return _maxXLabels; }
    int maxYLabels() const { return _maxYLabels; }
    void setMaxXLabels(int n) { _maxXLabels = n; }
    void setMaxYLabels(int n) { _maxYLabels = n; }
    int xIntervals() const { return _xIntervals; }
    int yIntervals() const { return _yIntervals; }
    // Tick positions as offsets from the left (bottom) edge of the plotting area, and their labels.
    const std::vector<double>& xTicks() const { return _xTicks; }
    const std::vector<double>& yTicks() const { return _yTicks; }
    const std::vector<std::string>& xLabels() const { return _xLabels; }
    const std::vector<std::string>& yLabels() const { return _yLabels; }
    // Where each tick label is drawn, set with the ticks: centred under (beside) its tick, the first x label
    // moved clear of the first y label. No two of them overlap after updateTicks.
    const std::vector<Rect>& xLabelBoxes() const { return _xLabelBoxes; }
    const std::vector<Rect>& yLabelBoxes() const { return _yLabelBoxes; }
    // The tick increments the drawing-parameters panel shows with the data rectangle: the steps the ticks
    // take when that rectangle is shown at the current size (as after OK), else (a logarithmic y
    // axis, no room for a label) the range over the count wanted, 0 without a count. Each as the decimal
    // it stands for (0.15, not 0.15000000000000002).
    struct Increments {
        double x;
        double y;
    };
    Increments incrementsShown() const;

    // ---- Ranges from the record ----
    // Extent of one data curve, with its head room; the zero rectangle when its data are not lists.
    static Rect boundingRectOfCurve(const Dictionary& curve);
    Rect boundingRectOfAllCurves() const;
    Rect boundingRectOfPlot() const;
    void makePlotLabelsAgree();
    void makePlotValuesAgree();
    // Tells the mouse delegate; without one the view shows the whole data rectangle.
    void dataRectHasChanged();

    // ---- Ticks and labels ----
    void setLabelCount();
    void setTicks();
    // setLabelCount and setTicks when ticks are enabled: the tick step of a drawing pass. The counts are then
    // halved further while labels placed where they are drawn would overlap; the fit measures "%.2f" texts
    // at even steps, while the ticks may round closer together, their texts differ, and the first x label
    // may move clear of the corner.
    void updateTicks();
    static std::string makeLabelForValue(double v, double spacing);
    static double floorWithSpacing(double v, double s);
    static double ceilingWithSpacing(double v, double s);
    static double roundWithSpacing(double v, double s);

    // ---- Mapping between data and view coordinates ----
    double pixelXFromDataX(double x) const;
    double pixelYFromDataY(double y) const;
    Point pixelPointFromDataPoint(const Point& p) const;
    Rect pixelRectFromDataRect(const Rect& r) const;
    double dataXFromPixelX(double px) const;
    double dataYFromPixelY(double py) const;
    Point dataPointFromPixelPoint(const Point& p) const;
    Rect dataRectFromPixelRect(const Rect& r) const;

    Color colorForCurveAtIndex(int index) const;

    // ---- Shapes of the drawing pass, in view coordinates ----
    Path axesPath() const;
    Path gridPath() const;
    Path xTicksPath() const;
    Path yTicksPath() const;
    // "line", "parabola", "Holling II isocline" sampled across the visible x range; "vLine" from the
    // bottom to the top of the visible range. Empty for any other record.
    Polyline specialCurvePath(const Dictionary& curve) const;
    // Where the lower-left corner of an "image" curve's picture goes, or nothing when it cannot be placed.
    std::optional<Point> imageOrigin(const Dictionary& curve) const;

    // Text placement: each takes the measured box and returns the box to draw the text in.
    Rect horizontalLabelBox(double tickOffset, const Rect& measured) const;
    Rect verticalLabelBox(double tickOffset, const Rect& measured) const;
    // The first x label moved right, clear of the first y label, when the two meet at the corner (wide
    // labels such as "0.0" on both axes); otherwise unchanged.
    static Rect clearOfCornerLabel(const Rect& xLabelBox, const Rect& yLabelBox);
    // Title and x caption, for a view of size (w, h).
    static Rect titleBox(const Size& view, const Size& measured);
    static Rect xCaptionBox(const Size& view, const Size& measured);
    // The y caption is drawn in (0, 0, yw, yh) after rotating by 90 degrees counter-clockwise and then
    // translating by this offset.
    static Point yCaptionTranslation(const Size& view, const Size& measured);

private:
    struct LogBounds {
        double a;
        double b;
        bool valid;
    };
    LogBounds logBounds() const;
    // The plot's range from the curves' extent and the record's limits.
    Rect boundingRectOfPlotAround(const Rect& curvesRect) const;
    int fitIntervals(int intervals, double start, double span, double stripSpan, bool horizontal) const;
    void setTickLists();
    void placeLabels();
    enum class Crowded { none, xAxis, yAxis };
    Crowded crowdedAxis() const;
    static bool ticksForAxis(double start, double span, int intervals, bool wholeDecadesAbove10000,
                             std::vector<double>& values, double& spacing);

    DictionaryPtr _plot;
    Rect _plotRect;
    Rect _labelRect;
    Rect _xLabelRect;
    Rect _yLabelRect;
    Rect _dataRect;
    Rect _viewRect;
    Rect _zoomRect;
    int _xIntervals = 0;
    int _yIntervals = 0;
    int _maxXLabels = 0;
    int _maxYLabels = 0;
    std::vector<double> _xTicks;
    std::vector<double> _yTicks;
    std::vector<std::string> _xLabels;
    std::vector<std::string> _yLabels;
    std::vector<Rect> _xLabelBoxes;
    std::vector<Rect> _yLabelBoxes;
    bool _firstXLabelMoved = false;
    double _xTickIncrement = 0.0;
    double _yTickIncrement = 0.0;
    // Every how many decades a logarithmic axis is labelled: more than one only where labels would overlap.
    int _logDecadeStep = 1;
    bool _drawTicks = true;
    bool _yAxisIsLogarithmic = false;
    bool _drawZoomRect = false;
    bool _displayGrid = false;
    double _logarithmicMinY = 1e-6;
    std::string _plotTitle = "plot";
    std::string _yAxisLabel = "y axis";
    std::string _xAxisLabel = "x axis";

    DataRectChangedHandler _dataRectChanged;
    ColorOverride _colorOverride;
    TextMeasurer _measure;
};

} // namespace orvane
