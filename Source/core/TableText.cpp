/*
 * Builds the whole table in one string, sending the header through the same line writer as the
 * rows.
 */
#include "TableText.h"

namespace orvane {
namespace {

// Replaces character by character, so a carriage return and line feed become two blanks. An empty
// list of cells still gives a line.
void appendLine(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += '\t';
        for (char c : cells[i])
            text += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    }
    text += '\n';
}

} // namespace

std::string tabSeparatedTable(const std::vector<std::string>& header,
                              const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    appendLine(text, header);
    for (const std::vector<std::string>& row : rows)
        appendLine(text, row);
    return text;
}

} // namespace orvane
