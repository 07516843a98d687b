// A table as tab-separated text, the form spreadsheets paste: a header line, then one line per row.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// Cells are written as they are, except that a tab or a line break inside one becomes a blank, so that
// every line keeps its columns.
std::string tabSeparatedTable(const std::vector<std::string>& header,
                              const std::vector<std::vector<std::string>>& rows);

} // namespace orvane
