// Curve records: the constructors, the one-line summary and equality by summary; and the process-wide
// curve identifier generator.
#pragma once

#include "Value.h"

#include <cstdint>
#include <string>

namespace orvane {

// The next curve identifier: the clock's seconds at the first request, then counting up by one.
std::uint64_t nextCurveID();

namespace Curve {

// Data curves. The x and y lists (a List or a Column) are stored by reference, not copied.
DictionaryPtr curveWithX(const Value& x, const Value& y);
DictionaryPtr curveWithX(const Value& x, const Value& y, const Color& color);
DictionaryPtr curveWithX(const Value& x, const Value& y, const Color& color, const std::string& title);

// Special curves.
DictionaryPtr lineWithSlope(double slope, double intercept);
DictionaryPtr lineWithSlope(double slope, double intercept, const Color& color);
DictionaryPtr lineWithSlope(double slope, double intercept, const Color& color, const std::string& title);
DictionaryPtr vLineWithX(double x, const Color& color, const std::string& title);
DictionaryPtr imageWithImage(const PicturePtr& image, double x, double y, double xOffset, double yOffset,
                             double opacity);

std::string summaryOfCurve(const Dictionary& curve);
bool isEqualToCurve(const Dictionary& curve, const Dictionary& other);

} // namespace Curve
} // namespace orvane
