/*
 * Joins analysis lines into one text, with a newline after each line.
 */
#include "Analysis.h"

namespace orvane {

std::string analysisText(const AnalysisLines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace orvane
