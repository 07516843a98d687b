// The data behind a simple table: rows of cells, each cell a number or, for a matrix parsed from plot
// code, a text read by its leading number. Also the table's small binary format and the row operations
// that do not need a window.
//
// Binary format, little-endian: row count R (int32), column count K (int32, the cells of the first row),
// then R·K doubles, row by row. Reading checks the counts against the bytes before it allocates, so a
// hostile header can neither make it read past the data nor ask for more memory than the file could fill.
#pragma once

#include "Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

using TableRow = std::vector<Value>;
using TableMatrix = std::vector<TableRow>;

namespace tableMatrix {

inline constexpr std::size_t kHeaderSize = 8;

// A cell as a number: numbers give their value, a text its leading number; a missing cell (past the
// row's end) or any other kind reads as 0.
double cellReal(const TableRow& row, std::size_t cell);

// The binary format. Rows longer than the first are written with the first row's count of cells; a row
// shorter than the first cannot be written, and nothing is returned (`error` says which row).
std::optional<std::string> toBytes(const TableMatrix& rows, std::string* error = nullptr);

// The matrix of binary data, every cell a double. Refused with a reason (and nothing returned) when the
// header is missing, a count is negative, rows have no cells, or the cells it announces do not fit in the
// bytes that follow. Bytes after the cells are ignored.
std::optional<TableMatrix> fromBytes(std::string_view bytes, std::string* error = nullptr);

// A plot-code matrix as table rows of text cells.
TableMatrix fromPlotCode(const Matrix& matrix);

// Removes the rows at the given indexes all at once; indexes out of range or repeated are ignored.
void removeRows(TableMatrix& rows, std::vector<int> indexes);

} // namespace tableMatrix
} // namespace orvane
