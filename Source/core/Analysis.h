// What theory predicts beside a run, for every experiment: an ordered list of plain lines, each
// "Name: value" (a plain sentence may follow the named lines). Users read the names from scripts, so a
// name, once given, keeps its words and its number format; new lines go after the existing ones.
#pragma once

#include <string>
#include <vector>

namespace orvane {

using AnalysisLines = std::vector<std::string>;

// The lines as a text file holds them: each line ends with a newline; no lines give an empty text.
std::string analysisText(const AnalysisLines& lines);

// The value a number prints for its sign: -0 shows as 0, so that "%+.4g" never shows "-0".
inline double withoutNegativeZero(double value) {
    return value == 0.0 ? 0.0 : value;
}

} // namespace orvane
