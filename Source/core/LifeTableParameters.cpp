/*
 * Moves a life table record between its forms: the little-endian file image, the words passed to
 * the Evaluator, the report and plot code of a run, and the text fields of a scripted run. The
 * rows go out as text through dataAsString, which serves both the arguments and the report, so the
 * two show the same rounded values. Input from a file or a script is parsed into a separate table
 * first and reaches a record after it has passed the checks. Building the arguments advances the
 * seed, so it changes the record, unlike writing the report.
 */
#include "LifeTableParameters.h"

#include <algorithm>

#include "Curve.h"
#include "Format.h"
#include "RecordLayout.h"

namespace orvane {
namespace {

namespace k = lifeTableKeys;

const char* const kRecordName = "life table";

// Strips spaces and tabs, not line breaks. The result is a view into the caller's text and must
// not outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. The
// loop runs one step past the last character so that the final part is pushed too. The parts are
// views into the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Sizes beyond the 32-bit range stop at INT32_MAX instead of wrapping to a negative number.
std::int32_t int32Of(std::size_t n) {
    return n > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(n);
}

} // namespace

LifeTableParameters LifeTableParameters::newDocument(std::time_t now) {
    LifeTableParameters p;
    // Going through the unsigned type keeps the low 32 bits of the clock, whatever the width of
    // time_t.
    p.randomSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(now));
    p.lifeTable.push_back(newRowForTable(p.lifeTable));
    return p;
}

std::optional<std::string> LifeTableParameters::toBytes(std::string* error) const {
    std::optional<std::string> table = tableMatrix::toBytes(lifeTable, error);
    if (!table)
        return std::nullopt;
    std::string out;
    out.reserve(kHeaderSize + table->size());
    // The low byte goes first whatever the machine's own byte order: 10 is written as 0a 00 00 00.
    // The value is shifted as unsigned, so a negative one keeps its bit pattern.
    for (std::int32_t v : {timePeriods, stochasticity}) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i, u >>= 8)
            out.push_back(static_cast<char>(u & 0xff));
    }
    out += *table;
    return out;
}

std::optional<LifeTableParameters> LifeTableParameters::fromBytes(std::string_view bytes,
                                                                  std::string* error) {
    // int32At and substr below rely on this check: the reads at offsets 0 and 4 have no bounds
    // test of their own.
    if (bytes.size() < kHeaderSize + tableMatrix::kHeaderSize) {
        if (error)
            *error = format("The file holds %zu bytes, but a life table document needs at least %zu.",
                            bytes.size(), kHeaderSize + tableMatrix::kHeaderSize);
        return std::nullopt;
    }
    auto int32At = [&](std::size_t at) {
        std::uint32_t u = 0;
        // Runs from the highest byte down, the reverse of toBytes. The cast to unsigned char keeps
        // a byte of 0x80 or more from being sign-extended over the bytes already gathered.
        for (std::size_t i = 4; i-- > 0;)
            u = (u << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<std::int32_t>(u);
    };
    std::string why;
    std::optional<TableMatrix> table = tableMatrix::fromBytes(bytes.substr(kHeaderSize), &why);
    if (!table) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    // A table without rows passes, as it has no front row to take a width from.
    if (!table->empty() && table->front().size() != kLifeTableColumnCount) {
        if (error)
            *error = format("The life table's rows have %zu cells; a life table row has %d.",
                            table->front().size(), static_cast<int>(kLifeTableColumnCount));
        return std::nullopt;
    }
    LifeTableParameters p;
    p.timePeriods = int32At(0);
    p.stochasticity = int32At(4);
    p.lifeTable = std::move(*table);
    return p;
}

std::string LifeTableParameters::dataAsString() const {
    std::string text;
    for (const TableRow& row : lifeTable) {
        using tableMatrix::cellReal;
        const int count = truncatedInt(cellReal(row, kStartingCountColumn));
        // The layout depends on stochasticity, three values a row or five, so the reader needs
        // that flag, sent earlier among the arguments, to know where a row ends.
        if (stochasticity == 0)
            text += format("%d %.2lf %.2lf ", count, cellReal(row, kSurvivorshipColumn),
                           cellReal(row, kFecundityColumn));
        else
            text += format("%d %.2f %.2f %.2f %.2f ", count, cellReal(row, kSurvivorshipColumn),
                           cellReal(row, kSurvivalErrorColumn), cellReal(row, kFecundityColumn),
                           cellReal(row, kFecundityErrorColumn));
    }
    return text;
}

std::vector<std::string> LifeTableParameters::argumentsForEvaluator() {
    std::vector<std::string> args{
        format("%d", 3),           format("%d", ageGroups()),
        format("%d", timePeriods), format("%d", stochasticity),
        format("%d", randomSeed),
    };
    // The seed in use is already in the list as text; from here on the record holds the one for
    // the next run. Calling this twice therefore gives two different argument lists.
    randomSeed = nextSeed(randomSeed);
    const std::string data = dataAsString();
    // With stochasticity off, one row "5 1.00 0.00 " splits into "5", "1.00", "0.00" and "", so
    // the list has 5 + 4 = 9 entries.
    for (std::string_view word : split(data, ' '))
        args.emplace_back(word);
    return args;
}

std::string LifeTableParameters::parametersReport() const {
    std::string report = "LIFE TABLE PARAMETERS REPORT\n----------------------------\n";
    report += format("Time periods: %d\n", timePeriods);
    report += format("Stochasticity: %s\n", stochasticity != 0 ? "On" : "Off");
    report += "Life table:\n" + dataAsString() + "\n";
    return report;
}

std::string LifeTableParameters::generatedPlotCode(std::string_view parametersReport,
                                                   std::string_view evaluatorOutput, std::uint64_t curveID1,
                                                   std::uint64_t curveID2) {
    // The two texts go in unchanged between VERBATIM and END VERBATIM; the curve identifiers
    // follow outside the blocks.
    std::string code = "Params: VERBATIM\n";
    code.append(parametersReport);
    code += "\nEND VERBATIM\n\n";
    code += "Results: VERBATIM\nLIFE TABLE RESULTS REPORT\n-------------------------\n";
    code.append(evaluatorOutput);
    code += "\nEND VERBATIM\n\n";
    // Plot code carries identifiers as 32-bit integers: the low 32 bits, as the reader keeps them.
    code += format("Curve ID 1: INT %d\nCurve ID 2: INT %d\n\n",
                   static_cast<std::int32_t>(static_cast<std::uint32_t>(curveID1)),
                   static_cast<std::int32_t>(static_cast<std::uint32_t>(curveID2)));
    return code;
}

std::string LifeTableParameters::generatedPlotCode(std::string_view evaluatorOutput) const {
    // Drawn in two statements to fix their order: as arguments of one call they could be evaluated
    // in either order.
    const std::uint64_t first = nextCurveID();
    const std::uint64_t second = nextCurveID();
    return generatedPlotCode(parametersReport(), evaluatorOutput, first, second);
}

TableRow LifeTableParameters::newRowForTable(const TableMatrix& table) {
    std::int32_t age = 0;
    if (!table.empty()) {
        const int last = truncatedInt(tableMatrix::cellReal(table.back(), kAgeIndexColumn));
        // Adding 1 to INT32_MAX would be signed overflow, so an age index at the limit is
        // repeated.
        age = last == INT32_MAX ? last : last + 1;
    }
    return {Value(age), Value(std::int32_t{0}), Value(1.0), Value(0.0), Value(0.0), Value(0.0)};
}

void LifeTableParameters::didRemoveRowsFromTable(TableMatrix& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A row without cells gets one, so that the age index below has a place to go.
        if (table[i].empty())
            table[i].emplace_back();
        // Ages 0, 2, 3, left after removing age 1, become 0, 1, 2.
        table[i][kAgeIndexColumn] = Value(int32Of(i));
    }
}

const std::vector<std::string>& LifeTableParameters::fieldNames() {
    static const std::vector<std::string> names{k::timePeriods, k::stochasticity, k::randomSeed,
                                                k::lifeTable};
    return names;
}

bool LifeTableParameters::setField(std::string_view name, std::string_view text, std::string* error) {
    std::string why;
    if (name == k::lifeTable) {
        // The rows are parsed into their own table and moved in on success, so a refused text
        // leaves the old rows in place.
        if (std::optional<TableMatrix> rows = lifeTableFromText(text, &why)) {
            lifeTable = std::move(*rows);
            return true;
        }
    } else if (name == k::timePeriods || name == k::randomSeed || name == k::stochasticity) {
        const std::optional<std::int32_t> v = wholeNumberText(text);
        const bool flag = name == k::stochasticity;
        // The flag takes 0 or 1; the other two fields take any whole number that wholeNumberText
        // accepts, with no range check here.
        if (v && (!flag || *v == 0 || *v == 1)) {
            (name == k::timePeriods ? timePeriods : flag ? stochasticity : randomSeed) = *v;
            return true;
        }
        why = fieldNeedsText(name, flag ? "0 or 1" : "a whole number", text);
    } else {
        why = notAFieldText(name, kRecordName);
    }
    if (error)
        *error = std::move(why);
    return false;
}

std::optional<TableMatrix> LifeTableParameters::lifeTableFromText(std::string_view text, std::string* error) {
    static const char* const kShortNames[] = {"N", "l", "m"};
    static const char* const kLongNames[] = {"N", "l", "px-err", "m", "mx-err"};
    auto refuse = [error](std::string why) -> std::optional<TableMatrix> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    // Blank text gets its own message here, since split would turn it into one empty row and the
    // error would speak of row 1.
    if (trimmed(text).empty())
        return refuse(
            fieldNeedsText(k::lifeTable, "rows N,l,m or N,l,px-err,m,mx-err separated by \";\"", text));
    TableMatrix table;
    const std::vector<std::string_view> rows = split(text, ';');
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A closing ";" makes one more, empty row, which is refused: "10,1,0;" fails at row 2.
        // Split gives that row one empty cell, but the message counts it as 0.
        const std::vector<std::string_view> cells = split(rows[r], ',');
        const bool full = cells.size() == 5;
        if (cells.size() != 3 && !full)
            return refuse(format("lifeTable row %zu (\"%.*s\") has %zu cells; a row needs 3 (N,l,m) or 5 "
                                 "(N,l,px-err,m,mx-err).",
                                 r + 1, static_cast<int>(rows[r].size()), rows[r].data(),
                                 trimmed(rows[r]).empty() ? std::size_t{0} : cells.size()));
        double v[5] = {};
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::string_view cell = trimmed(cells[c]);
            const std::optional<double> number = finiteNumberText(cell);
            if (!number)
                return refuse(format("lifeTable row %zu: %s needs a number, not \"%.*s\".", r + 1,
                                     full ? kLongNames[c] : kShortNames[c], static_cast<int>(cell.size()),
                                     cell.data()));
            v[c] = *number;
        }
        // Three cells leave both error sizes at 0.
        const double survivalError = full ? v[2] : 0.0;
        // The third cell changes meaning with the row's length: "100,0.5,2" has fecundity 2, while
        // "100,0.5,0.1,2,0.3" has survival error 0.1, fecundity 2 and fecundity error 0.3.
        const double fecundity = full ? v[3] : v[2];
        const double fecundityError = full ? v[4] : 0.0;
        // The cells must follow the order of LifeTableColumn. N stays a real number here and is
        // cut to an integer when dataAsString writes it.
        table.push_back({Value(int32Of(r)), Value(v[0]), Value(v[1]), Value(survivalError), Value(fecundity),
                         Value(fecundityError)});
    }
    return table;
}

std::optional<WorkRefusal> LifeTableParameters::workRefusal() const {
    // Every period writes a row per age group, after the table itself.
    const double rows = (std::max(0.0, double(timePeriods)) + 2.0) * std::max(1.0, double(lifeTable.size()));
    return refuseRows(rows, "the time periods or the number of age groups");
}

} // namespace orvane
