/*
 * Makes plot code text for a run and a ready dictionary for the selector. For the text, the caller
 * draws the identifiers first with nextCurveIDs and passes them in, so writing the code again with
 * the same set uses up no new ones. The selector's curves get theirs inside the Curve
 * constructors, from the same counter. A position picked in the selector goes through
 * pickedStartingSize, which rounds and bounds it.
 */
#include "CompetitionPlots.h"

#include "ColorString.h"
#include "Curve.h"
#include "Format.h"
#include "RecordKeys.h"

#include <algorithm>
#include <cmath>

namespace orvane::competition {

CurveIDs nextCurveIDs() {
    CurveIDs ids{};
    for (std::uint64_t& id : ids)
        id = nextCurveID();
    return ids;
}

std::string generatedPlotCode(const std::string& parametersReport, const Color& color1, const Color& color2,
                              const CurveIDs& ids) {
    // The report ends without a newline, so the one after %s is what puts END VERBATIM on its own
    // line.
    std::string code = format("Params: VERBATIM\n%s\nEND VERBATIM\n\n", parametersReport.c_str());
    code += format("Color 1: CLR %s\nColor 2: CLR %s\n\n", stringValue(color1).c_str(),
                   stringValue(color2).c_str());
    // Plot code carries identifiers as "INT": the low 32 bits, as a signed integer.
    const auto int32 = [](std::uint64_t id) {
        // An identifier of 3000000000 is written as -1294967296.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(id));
    };
    code += format("Curve ID 1: INT %d\nCurve ID 2: INT %d\nCurve ID 3: INT %d\nCurve ID 4: INT %d\n"
                   "Curve ID 5: INT %d\n\n",
                   int32(ids[0]), int32(ids[1]), int32(ids[2]), int32(ids[3]), int32(ids[4]));
    return code;
}

DictionaryPtr selectorPlot(const SelectorValues& v, const Color& color1, const Color& color2,
                           const PicturePtr& crosshair) {
    auto curves = makeList();
    // Species 1 stops growing on N1 + c2·N2 = K1, species 2 on N2 + c1·N1 = K2.
    curves->push_back(Curve::lineWithSlope(-1.0 / v.competitionCoefficient2,
                                           v.carryingCapacity1 / v.competitionCoefficient2, color1));
    // With K1 = K2 = 100, c1 = 0.5 and c2 = 0.75, species 1's line starts at 133.33 and falls by
    // 1.333 per unit, this one starts at 100 and falls by 0.5, and they cross at (40, 80).
    curves->push_back(Curve::lineWithSlope(-v.competitionCoefficient1, v.carryingCapacity2, color2));
    curves->push_back(Curve::imageWithImage(crosshair, v.initialPopulation1, v.initialPopulation2,
                                            kCrosshairOffset, kCrosshairOffset, kCrosshairOpacity));

    auto plot = makeDictionary();
    plot->set(keys::longTitle, "Initial Population Selector");
    plot->set(keys::xAxisLabel, "Species 1 Population");
    plot->set(keys::yAxisLabel, "Species 2 Population");
    plot->set(keys::xMin, std::int32_t{0});
    plot->set(keys::yMin, std::int32_t{0});
    plot->set(keys::xMax, v.carryingCapacity1);
    plot->set(keys::yMax, v.carryingCapacity2);
    plot->set(keys::xTicks, std::int32_t{5});
    plot->set(keys::yTicks, std::int32_t{5});
    plot->set(keys::curves, curves);
    return plot;
}

double pickedStartingSize(double value, double unitsPerPixel, double low, double high) {
    constexpr int kMostDecimals = 9;
    if (std::isfinite(value) && std::isfinite(unitsPerPixel) && unitsPerPixel > 0.0) {
        // At 0.25 units per pixel, -log10 gives 0.602, so one decimal is kept and 37.48291 becomes
        // 37.5. Pixels of one unit or more give zero decimals, never a negative count.
        const int decimals =
            std::clamp(static_cast<int>(std::ceil(-std::log10(unitsPerPixel))), 0, kMostDecimals);
        const double scale = std::pow(10.0, decimals);
        // Scaling a huge value can overflow to infinity; the value then stays unrounded and only
        // the bounds apply.
        if (const double scaled = std::round(value * scale); std::isfinite(scaled))
            value = scaled / scale;
    }
    // Rounding may step just past a border that is not a round number.
    return std::clamp(value, std::min(low, high), std::max(low, high));
}

} // namespace orvane::competition
