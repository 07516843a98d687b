// The plot code a predator-prey calculation generates: its parameters report, the colours of the two
// populations, five curve identifiers for the template's curves, and the two zero-growth isoclines of the
// model, computed here in closed form.
#pragma once

#include "PredatorPreyParameters.h"
#include "Value.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvane::predatorprey {

// Where curve identifiers come from: nextCurveID in the application, a counter in tests.
using CurveIdGenerator = std::function<std::uint64_t()>;

// An identifier as plot code carries it: its low 32 bits as a signed integer.
std::int32_t plotCodeCurveId(std::uint64_t id);

// The "Prey Isocline" and "Predator Isocline" dictionaries of the record's model, each with the given
// identifier; the prey one ends with an empty line. Values are written with "%lf": a zero denominator
// gives "inf", "-inf" or "nan". A model type outside 0 to 3 has no isoclines (empty texts).
std::string preyIsoclineCode(const PredatorPreyParameters& record, std::int32_t curveId);
std::string predatorIsoclineCode(const PredatorPreyParameters& record, std::int32_t curveId);

// Both isoclines, each with a fresh identifier drawn just before it is written, the prey first. A model
// type outside 0 to 3 writes nothing and draws nothing.
std::string isoclineString(const PredatorPreyParameters& record, const CurveIdGenerator& nextId);

// The generated plot code of a calculation: "Params" (the parameters report with `epsilonSetting`, see
// PredatorPreyParameters), "Prey Color" and "Predator Color", "Curve ID 1" to "Curve ID 5" in the order
// drawn, then the isoclines: seven identifiers in all.
std::string generatedPlotCode(const PredatorPreyParameters& record, const Color& preyColor,
                              const Color& predatorColor, const CurveIdGenerator& nextId,
                              double epsilonSetting = 0.0);

} // namespace orvane::predatorprey
