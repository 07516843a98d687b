// The life table experiment's document data: time periods, stochasticity, the seed and the input table
// (one row per age group), with the file image, the Evaluator's argument vector, the parameters report,
// the generated plot code, the input table's new rows and renumbering, and the names a scripted run sets.
#pragma once

#include "WorkLimits.h"

#include "TableMatrix.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

namespace lifeTableKeys {
inline constexpr const char* timePeriods = "timePeriods";
inline constexpr const char* stochasticity = "stochasticity";
inline constexpr const char* randomSeed = "randomSeed";
inline constexpr const char* lifeTable = "lifeTable";
} // namespace lifeTableKeys

// The cells of an input-table row, in this order; the window shows the error columns only while
// stochasticity is on.
enum LifeTableColumn : int {
    kAgeIndexColumn = 0,
    kStartingCountColumn = 1,  // N
    kSurvivorshipColumn = 2,   // l
    kSurvivalErrorColumn = 3,  // px err
    kFecundityColumn = 4,      // m
    kFecundityErrorColumn = 5, // mx err
    kLifeTableColumnCount = 6,
};

// Document file, little-endian: timePeriods (int32), stochasticity (int32), then the input table in the
// table's binary format (see TableMatrix.h). The seed is not stored.
struct LifeTableParameters {
    static constexpr std::size_t kHeaderSize = 8;

    std::int32_t timePeriods = 10;
    std::int32_t stochasticity = 0;
    std::int32_t randomSeed = 0;
    // Six cells per row (LifeTableColumn); the rows the calculation sends, as last taken from the window.
    TableMatrix lifeTable;

    // A new document: the defaults, the seed from the clock's seconds (truncated to 32 bits) and one
    // default row.
    static LifeTableParameters newDocument(std::time_t now = std::time(nullptr));

    std::int32_t ageGroups() const { return static_cast<std::int32_t>(lifeTable.size()); }

    // The file image; nothing when the table cannot be written (a row shorter than the first), with
    // `error` saying why.
    std::optional<std::string> toBytes(std::string* error = nullptr) const;
    // Refuses (with `error` saying why) a file shorter than its two counts, table data shorter than its
    // counts announce or with negative counts, and a table whose rows are not of six cells. The seed
    // keeps its default: the caller gives a reopened document a fresh one.
    static std::optional<LifeTableParameters> fromBytes(std::string_view bytes, std::string* error = nullptr);

    // The rows as the Evaluator reads them, each value followed by one space: "%d %.2lf %.2lf " (N cut to
    // an integer, l, m) per row, or with stochasticity "%d %.2f %.2f %.2f %.2f " (N, l, px err, m, mx err).
    std::string dataAsString() const;

    // "3", ageGroups, timePeriods, stochasticity, randomSeed, then dataAsString split at every space (so
    // the list ends with one empty argument). Consumes the seed.
    std::vector<std::string> argumentsForEvaluator();

    // Refuses a calculation whose output would not fit in memory (see WorkLimits.h).
    std::optional<WorkRefusal> workRefusal() const;
    std::string parametersReport() const;

    // The run's plot code: the parameters report, the results report around the Evaluator's framed output,
    // and two curve identifiers written as 32-bit integers in the order given.
    static std::string generatedPlotCode(std::string_view parametersReport, std::string_view evaluatorOutput,
                                         std::uint64_t curveID1, std::uint64_t curveID2);
    // The same with two identifiers drawn from nextCurveID.
    std::string generatedPlotCode(std::string_view evaluatorOutput) const;

    // The input table's delegate: a new row [x, 0, 1.0, 0.0, 0.0, 0.0], x being the last row's age index
    // plus 1 (0 for an empty table), the count an integer.
    static TableRow newRowForTable(const TableMatrix& table);
    // After rows were removed: every row's age index becomes its position.
    static void didRemoveRowsFromTable(TableMatrix& table);

    // A scripted run: timePeriods (a whole number), stochasticity (0 or 1), randomSeed (a whole number),
    // and lifeTable, rows separated by ";" and cells by ",", each row "N,l,m" or "N,l,px-err,m,mx-err",
    // the age index being the row's position. False (with `error` saying why) leaves the record alone.
    static const std::vector<std::string>& fieldNames();
    bool setField(std::string_view name, std::string_view text, std::string* error = nullptr);
    // The rows of a lifeTable value, or nothing with `error` naming the row or cell at fault.
    static std::optional<TableMatrix> lifeTableFromText(std::string_view text, std::string* error = nullptr);
};

} // namespace orvane
