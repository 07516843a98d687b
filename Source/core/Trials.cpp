/*
 * Holds the trial record's format and the functions that fill, shrink and search it. A record is a
 * dictionary with the parameters and a list of data sets, each a dictionary with a title and a
 * column of numbers. addDataSets creates the columns from a header line, appendRow fills them and
 * makeTrial wraps them up. Compacting may later replace columns by their last value, after which
 * the row count must come from trialRowCount and not from the column's size. The last functions
 * gather engine messages and word alerts and titles.
 */
#include "Trials.h"

#include "NumberText.h"
#include "SplitText.h"

namespace orvane {

std::vector<std::string_view> trialTexts(std::string_view evaluatorOutput) {
    std::vector<std::string_view> pieces = splitAt(evaluatorOutput, "TRIAL_DONE\n");
    // Removes what follows the last end word. splitAt returns at least one piece, so this holds
    // for empty output too, which gives no trials.
    pieces.pop_back();
    return pieces;
}

// Each column is shared by its data set and the columns list, so rows appended through the list
// show up in the set. New entries go after those already there, which lets a second header extend
// the same trial.
void addDataSets(std::string_view header, List& dataSets, std::vector<ColumnPtr>& columns) {
    for (const std::string_view title : splitAt(header, "\t")) {
        auto column = makeColumn();
        auto set = makeDictionary();
        set->set(trialKeys::title, title);
        set->set(trialKeys::data, column);
        dataSets.emplace_back(set);
        columns.push_back(std::move(column));
    }
}

// Field by field along the line: a row is read without a list of its fields.
void appendRow(std::string_view line, const std::vector<ColumnPtr>& columns, std::size_t first) {
    std::size_t start = 0;
    // The line's first field goes to column first. Fields beyond the last column are ignored, and
    // a line with too few fields leaves the remaining columns without a value for that row.
    for (std::size_t k = first; k < columns.size(); ++k) {
        const std::size_t tab = line.find('\t', start);
        // With no tab left, tab - start is a huge count, which substr cuts to the end of the line.
        columns[k]->push_back(leadingReal(line.substr(start, tab - start)));
        if (tab == std::string_view::npos)
            return;
        start = tab + 1;
    }
}

DictionaryPtr makeTrial(const DictionaryPtr& params, const ListPtr& dataSets) {
    auto trial = makeDictionary();
    trial->set(trialKeys::params, params);
    trial->set(trialKeys::dataSets, dataSets);
    return trial;
}

// Keeps each column's last value, except in the set titled keepWhole; an empty keepWhole spares
// none. A trial of 1000 rows ends with one value per column and 1000 under trialKeys::rows.
void compactTrial(Dictionary& trial, std::string_view keepWhole) {
    const List* sets = trial.get(trialKeys::dataSets).list();
    if (!sets)
        return;
    // A trial compacted before with a set kept whole keeps the row count it had then.
    bool first = !trial.has(trialKeys::rows);
    for (const Value& v : *sets) {
        Dictionary* set = v.dictionary();
        const Column* column = set ? set->get(trialKeys::data).column() : nullptr;
        if (!column)
            continue;
        // The count comes from the first set that has a column, and must be taken before that
        // column is replaced below.
        if (first)
            trial.set(trialKeys::rows, static_cast<double>(column->size()));
        first = false;
        const std::string* title = readString(*set, trialKeys::title);
        // A column already down to its last value stays; one reserved for more rows does not.
        if (column->capacity() <= 1 || (!keepWhole.empty() && title && *title == keepWhole))
            continue;
        // Puts a new column in the set instead of cutting the old one, so anyone still holding the
        // old column keeps all its values.
        set->set(trialKeys::data, column->empty() ? makeColumn() : makeColumn(Column{column->back()}));
    }
}

// Prefers the count stored by compactTrial, because a compacted column's size no longer tells how
// many rows there were.
std::size_t trialRowCount(const Dictionary& trial, const Column& column) {
    const Value& rows = trial.get(trialKeys::rows);
    return rows.isNumber() ? static_cast<std::size_t>(rows.toReal()) : column.size();
}

// The first set with the title wins; entries that are not dictionaries are passed over.
ColumnPtr dataSetNamed(const Dictionary& trial, std::string_view title) {
    const List* sets = trial.get(trialKeys::dataSets).list();
    if (!sets)
        return nullptr;
    for (const Value& v : *sets) {
        const Dictionary* set = v.dictionary();
        if (!set)
            continue;
        const std::string* name = readString(*set, trialKeys::title);
        if (name && *name == title)
            return set->get(trialKeys::data).columnPtr();
    }
    return nullptr;
}

const Dictionary* trialAt(std::span<const DictionaryPtr> trials, int index) {
    // The sign is tested first, since a negative index would turn into a huge one in the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= trials.size())
        return nullptr;
    return trials[static_cast<std::size_t>(index)].get();
}

ColumnPtr dataSetOfTrial(std::span<const DictionaryPtr> trials, int index, std::string_view title) {
    const Dictionary* trial = trialAt(trials, index);
    return trial ? dataSetNamed(*trial, title) : nullptr;
}

std::vector<DictionaryPtr> trialRecords(const List& trials) {
    std::vector<DictionaryPtr> records;
    records.reserve(trials.size());
    for (const Value& v : trials)
        records.push_back(v.dictionaryPtr());
    return records;
}

void EngineMessages::take(std::string_view line) {
    constexpr int kMostLines = 5;
    constexpr std::size_t kLongestLine = 300;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Only the first five matching lines are kept, each cut to 300 characters, so the text stays
    // within 1505 bytes however much the engine prints.
    if (_count < kMostLines && line.starts_with("Orvane (")) {
        _text.append(line.substr(0, kLongestLine)).push_back('\n');
        ++_count;
    }
}

// Scans the complete output with the same filter that TrialStream applies line by line, so both
// ways of reading pick the same messages. A last line without a line break counts too.
Alert dataMissingAlert(std::string_view evaluatorOutput) {
    EngineMessages messages;
    for (std::size_t start = 0; start < evaluatorOutput.size();) {
        std::size_t end = evaluatorOutput.find('\n', start);
        if (end == std::string_view::npos)
            end = evaluatorOutput.size();
        messages.take(evaluatorOutput.substr(start, end - start));
        start = end + 1;
    }
    Alert alert{kDataMissingMessage, kDataMissingInformative};
    if (!messages.text().empty()) {
        // One message a line, without the last line break.
        alert.informativeText += "\n\n";
        // take ends each message with a line break, so a text that is not empty has one to leave
        // out.
        alert.informativeText.append(messages.text(), 0, messages.text().size() - 1);
    }
    return alert;
}

std::string saveErrorInformativeText(std::string_view errorDescription) {
    return "An error occurred while attempting to save the table: " + std::string(errorDescription);
}

std::string multipleTrialsWindowTitle(std::string_view displayName) {
    return std::string(displayName) + " Data";
}

std::string trialsFileName(std::string_view displayName) {
    return std::string(displayName) + " Trials";
}

} // namespace orvane
