// What a view of a curve draws: its points mapped with the geometry's own mapping (so curves and ticks
// agree at any zoom), reduced to what each pixel column can show, cut to the area that can show
// anything, and broken where a point has no number. A frame of ten million points walks only the
// visible stretch, and of it only the few points per column that the column shows.
#pragma once

#include "CurveClipper.h"
#include "CurveIndex.h"
#include "PlotGeometry.h"

#include <memory>
#include <vector>

namespace orvane {

class CurveTracer {
public:
    using Pieces = std::vector<CurveClipper::Polyline>;

    struct Options {
        // The width of a pixel column in view units; 0 keeps every point.
        double columnWidth = 0.0;
        // Where the output puts the points, in view units along x: columns are cut where it draws them.
        double columnOffset = 0.0;
        // Around the plotting area, in view units, curves are still traced.
        double margin = 4.0;
    };

    // The polylines of a data curve (xData against yData) in view coordinates.
    Pieces dataCurvePieces(const PlotGeometry& g, const Dictionary& curve, const Options& options) const;
    // The polylines of a drawn special curve (lines, parabolas, isoclines).
    Pieces specialCurvePieces(const PlotGeometry& g, const Dictionary& curve, double margin) const;

    // Indexes the plot's long data curves now, so that the first frame does not pay for it.
    void prepare(const Dictionary& plot) const;

private:
    // The index of a curve's columns, kept while they live (a record is not changed once built).
    const CurveIndex* indexOf(const ColumnPtr& x, const ColumnPtr& y) const;

    struct KnownIndex {
        std::weak_ptr<Column> x, y;
        std::unique_ptr<CurveIndex> index;
    };
    mutable std::vector<KnownIndex> _indexes;
};

} // namespace orvane
