// The plot geometry over whatever a plot record can hold: ranges from the curves, tick spacing and
// labels, the mapping, the shapes of a drawing pass and the traced curves, for a frame and label limits
// from the input.
#include "CurveTracer.h"
#include "FuzzInput.h"
#include "PlotCodeResults.h"
#include "PlotGeometry.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const auto width = input.take<std::uint16_t>();
    const auto height = input.take<std::uint16_t>();
    const auto labels = input.take<std::uint8_t>();
    const auto options = input.take<std::uint8_t>();
    const std::array<std::string_view, 1> texts{input.rest()};

    for (const orvane::DictionaryPtr& plot : orvane::plotsFromPlotCode(texts)) {
        orvane::PlotGeometry g;
        g.setTextMeasurer(
            [](const std::string& text) { return orvane::Rect(0, 0, 6.0 * double(text.size()), 10); });
        g.setMaxXLabels(labels % 16);
        g.setMaxYLabels(labels / 16);
        g.setDisplayGrid(options & 1);
        g.displayPlot(plot);
        if (options & 2)
            g.setYAxisIsLogarithmic(true);
        g.setFrame(orvane::Rect(0, 0, double(width % 4000), double(height % 3000)));
        g.updateTicks();
        (void)g.axesPath();
        (void)g.gridPath();
        (void)g.xTicksPath();
        (void)g.yTicksPath();
        orvane::CurveTracer tracer;
        tracer.prepare(*plot);
        const orvane::CurveTracer::Options tracing{options & 4 ? 1.0 / (1 + options / 8) : 0.0, 0.5, 4.0};
        if (const orvane::List* curves = g.curves()) {
            for (const orvane::Value& curve : *curves) {
                if (const orvane::Dictionary* c = curve.dictionary()) {
                    (void)g.specialCurvePath(*c);
                    (void)g.imageOrigin(*c);
                    (void)tracer.dataCurvePieces(g, *c, tracing);
                    (void)tracer.specialCurvePieces(g, *c, 4.0);
                }
            }
        }
        const orvane::Point p = g.pixelPointFromDataPoint({1.5, -2.5});
        (void)g.dataPointFromPixelPoint(p);
    }
    return 0;
}
