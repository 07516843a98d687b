// The plots of the competition experiment that are made in code: the plot code generated for each run
// (read together with the engine's output and the template "competitionPlotCode"), and the initial
// population selector, a small plot of the two zero-growth isoclines in which the user picks both
// starting sizes.
#pragma once

#include "Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvane::competition {

// The template resource the plot window reads after the engine's output and the generated code.
inline constexpr const char* kTemplateName = "competitionPlotCode";

// The curve identifiers of one run, written as "Curve ID 1" to "Curve ID 5".
inline constexpr std::size_t kCurveIDCount = 5;
using CurveIDs = std::array<std::uint64_t, kCurveIDCount>;

// Five fresh identifiers from nextCurveID, in the order drawn.
CurveIDs nextCurveIDs();

// The run's plot code: the parameters report as "Params", the two species' colours as "Color 1" and
// "Color 2", and the identifiers as 32-bit integers (their low 32 bits).
std::string generatedPlotCode(const std::string& parametersReport, const Color& color1, const Color& color2,
                              const CurveIDs& ids);

// What the selector plot is drawn from: the values the parameters window shows, which need not be the
// record's yet.
struct SelectorValues {
    double initialPopulation1 = 0.0;
    double initialPopulation2 = 0.0;
    double carryingCapacity1 = 0.0;
    double carryingCapacity2 = 0.0;
    double competitionCoefficient1 = 0.0;
    double competitionCoefficient2 = 0.0;
};

// Where the crosshair's centre lies in its picture, and how strongly it is drawn.
inline constexpr double kCrosshairOffset = 8.0;
inline constexpr double kCrosshairOpacity = 0.5;

// The selector plot: species 1's isocline in color1, species 2's in color2 and the crosshair at the
// chosen starting sizes, over 0..K1 by 0..K2. The crosshair may be null (nothing is drawn for it).
DictionaryPtr selectorPlot(const SelectorValues& values, const Color& color1, const Color& color2,
                           const PicturePtr& crosshair);

// A starting size picked with the mouse in the selector, as its field shows it: rounded to the decimals
// that one pixel (unitsPerPixel data units) can tell apart, since a click cannot mean 37.48291…, and kept
// within [low, high] (the shown range, in either order). Without a usable resolution only the bounds apply.
double pickedStartingSize(double value, double unitsPerPixel, double low, double high);

} // namespace orvane::competition
