// The key vocabulary of plot records and curve records.
#pragma once

namespace orvane::keys {

// Plot record.
inline constexpr const char* longTitle = "long-title";
inline constexpr const char* shortTitle = "short-title";
inline constexpr const char* xAxisLabel = "x-axis-label";
inline constexpr const char* yAxisLabel = "y-axis-label";
inline constexpr const char* xMin = "x-min";
inline constexpr const char* xMax = "x-max";
inline constexpr const char* yMin = "y-min";
inline constexpr const char* yMax = "y-max";
inline constexpr const char* xTicks = "x-ticks";
inline constexpr const char* yTicks = "y-ticks";
inline constexpr const char* curves = "curves";
inline constexpr const char* comment = "comment";
inline constexpr const char* parametersReport = "parameters-report";
inline constexpr const char* resultsReport = "results-report";
inline constexpr const char* customView = "custom-view";
inline constexpr const char* dataMatrix = "data-matrix";
// Present: the plot asks for a logarithmic (non-zero) or linear (0) y axis when it is shown; absent: the
// axis stays as the user set it.
inline constexpr const char* yAxisLogarithmic = "y-axis-logarithmic";

// Curve record.
inline constexpr const char* curveId = "curve-id";
inline constexpr const char* title = "title";
// The isocline code writes a reference here, such as "REF Prey Color", so the curve follows the
// colour defined earlier in the plot code.
inline constexpr const char* color = "color";
// Its value is one of the kinds at the end of this header, and the kind decides which of the keys
// below the curve carries.
inline constexpr const char* specialCurve = "special-curve";
inline constexpr const char* xData = "x-data";
inline constexpr const char* yData = "y-data";
inline constexpr const char* xPadding = "x-padding";
inline constexpr const char* yPadding = "y-padding";
inline constexpr const char* slope = "slope";
inline constexpr const char* yIntercept = "y-intercept";
inline constexpr const char* x = "x";
inline constexpr const char* y = "y";
inline constexpr const char* a = "a";
inline constexpr const char* b = "b";
inline constexpr const char* c = "c";
inline constexpr const char* K = "K";
inline constexpr const char* m = "m";
inline constexpr const char* w = "w";
inline constexpr const char* image = "image";
inline constexpr const char* xOffset = "x-offset";
inline constexpr const char* yOffset = "y-offset";
inline constexpr const char* opacity = "opacity";

// Special-curve kinds.
inline constexpr const char* kindLine = "line";
// Carries x in place of a slope and intercept, since a vertical line has no finite slope.
inline constexpr const char* kindVLine = "vLine";
inline constexpr const char* kindParabola = "parabola";
// preyIsoclineCode writes this text as its own literal, spaces and capitals included, so a change
// here must be made there too.
inline constexpr const char* kindHollingIIIsocline = "Holling II isocline";
inline constexpr const char* kindImage = "image";

} // namespace orvane::keys
