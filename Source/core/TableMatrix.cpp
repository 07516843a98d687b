/*
 * Converts table rows to and from a compact byte string, and builds or trims them in memory. Both
 * directions share the byte order of the two little-endian helpers, so a change to one needs the
 * same change in the other. Writing checks the whole table before it produces a byte, and reading
 * checks the announced counts before it creates a row. Failures go through the optional result,
 * with the reason put in error when the caller passed one.
 */
#include "TableMatrix.h"

#include "Format.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace orvane::tableMatrix {
namespace {

void storeLittleEndian(std::string& out, std::uint64_t v, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i, v >>= 8)
        out.push_back(static_cast<char>(v & 0xff));
}

// Starts at the highest byte and shifts each lower one in, so the bytes 01 02 00 00 give 513. The
// cast to unsigned char keeps a byte above 127 from being sign-extended over the bits already
// gathered.
std::uint64_t loadLittleEndian(const char* p, std::size_t size) {
    std::uint64_t v = 0;
    for (std::size_t i = size; i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// Keeps the bit pattern, so four FF bytes read as -1, which fromBytes then refuses as a count.
std::int32_t loadInt32(const char* p) {
    return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(loadLittleEndian(p, 4)));
}

} // namespace

double cellReal(const TableRow& row, std::size_t cell) {
    return cell < row.size() ? row[cell].toReal() : 0.0;
}

std::optional<std::string> toBytes(const TableMatrix& rows, std::string* error) {
    const std::size_t columns = rows.empty() ? 0 : rows.front().size();
    // Both counts are stored as int32, so a larger one would not read back as itself.
    if (rows.size() > INT32_MAX || columns > INT32_MAX) {
        if (error)
            *error = "The table is too large to be saved.";
        return std::nullopt;
    }
    // This pass makes row[c] valid for every c below columns in the writing loop. The message
    // counts rows from 1.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() < columns) {
            if (error)
                *error = format("Row %zu of the table has %zu cells, fewer than the %zu of the first row.",
                                r + 1, rows[r].size(), columns);
            return std::nullopt;
        }
    }
    std::string out;
    // Two rows of three cells take 8 + 2 * 3 * 8 = 56 bytes.
    out.reserve(kHeaderSize + rows.size() * columns * 8);
    storeLittleEndian(out, static_cast<std::uint32_t>(rows.size()), 4);
    storeLittleEndian(out, static_cast<std::uint32_t>(columns), 4);
    for (const TableRow& row : rows)
        for (std::size_t c = 0; c < columns; ++c)
            storeLittleEndian(out, std::bit_cast<std::uint64_t>(row[c].toReal()), 8);
    return out;
}

std::optional<TableMatrix> fromBytes(std::string_view bytes, std::string* error) {
    auto refuse = [error](std::string why) -> std::optional<TableMatrix> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize)
        return refuse(
            format("The table data holds %zu bytes, fewer than the %zu of its row and column counts.",
                   bytes.size(), kHeaderSize));
    const std::int32_t rowCount = loadInt32(bytes.data());
    const std::int32_t columnCount = loadInt32(bytes.data() + 4);
    if (rowCount < 0 || columnCount < 0)
        return refuse(format("The table data announces %d rows of %d cells: a count cannot be negative.",
                             rowCount, columnCount));
    // Rows without cells would cost memory that no byte of the data pays for.
    if (rowCount > 0 && columnCount == 0)
        return refuse(format("The table data announces %d rows without cells.", rowCount));
    // Both counts are below 2^31, so their product fits in 64 bits; compared with what the bytes can
    // hold before anything is allocated.
    const std::uint64_t cells =
        static_cast<std::uint64_t>(rowCount) * static_cast<std::uint64_t>(columnCount);
    // The subtraction cannot wrap, since the header's size was checked above. The division drops
    // an incomplete last cell: 20 bytes after the header hold two cells.
    const std::uint64_t available = (bytes.size() - kHeaderSize) / 8;
    if (cells > available)
        return refuse(format("The table data announces %d rows of %d cells, but its %zu bytes hold only "
                             "%llu cells.",
                             rowCount, columnCount, bytes.size(),
                             static_cast<unsigned long long>(available)));
    TableMatrix rows(static_cast<std::size_t>(rowCount));
    const char* p = bytes.data() + kHeaderSize;
    for (TableRow& row : rows) {
        row.reserve(static_cast<std::size_t>(columnCount));
        for (std::int32_t c = 0; c < columnCount; ++c, p += 8)
            row.emplace_back(std::bit_cast<double>(loadLittleEndian(p, 8)));
    }
    return rows;
}

TableMatrix fromPlotCode(const Matrix& matrix) {
    TableMatrix rows;
    rows.reserve(matrix.size());
    for (const auto& cells : matrix) {
        TableRow row;
        row.reserve(cells.size());
        for (const std::string& cell : cells)
            row.emplace_back(cell);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Takes the indexes by value because it sorts its own copy; the caller's list keeps its order.
void removeRows(TableMatrix& rows, std::vector<int> indexes) {
    std::sort(indexes.begin(), indexes.end());
    // std::unique drops only neighbouring duplicates, so the sort must come first. Indexes 4, 1, 4
    // become 1, 4, and row 4 goes before row 1; a repeated 4 would otherwise remove the row that
    // moved into its place.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // From the last to the first, so that each index still names the row it named before.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        if (*it >= 0 && static_cast<std::size_t>(*it) < rows.size())
            rows.erase(rows.begin() + *it);
}

} // namespace orvane::tableMatrix
