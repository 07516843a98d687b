// The trial records of the experiments that run several trials, as both keep them:
// {"params": the run's parameters, "dataSets": [{"title": header name, "data": Column}, ...]}.
// Cutting the Evaluator's output into trials, building and reading the records, and the texts of the
// multiple-trials window that every such experiment shares.
#pragma once

#include "Value.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

namespace trialKeys {
inline constexpr const char* params = "params";
inline constexpr const char* dataSets = "dataSets";
inline constexpr const char* title = "title";
inline constexpr const char* data = "data";
// A compacted trial's row count (see compactTrial).
inline constexpr const char* rows = "rows";
} // namespace trialKeys

// Where diagnostics go ("No time data found for trial 3"): the Qt layer hands them to qWarning().
using LogSink = std::function<void(const std::string&)>;

struct Alert {
    std::string message;
    std::string informativeText;
};

// What a completed calculation of an experiment that runs trials gives its document.
struct TrialCalculation {
    // Trial records to append to the document's trials list: only a multiple-trials calculation keeps its
    // trials; when data are missing, the records cut from the text are kept as they are.
    std::vector<DictionaryPtr> newTrials;
    // Every trial of this calculation, also the one of a single-trial run that the table does not keep:
    // the analysis reads them all.
    std::vector<DictionaryPtr> runTrials;
    // Set when the text lacks data the experiment needs: show it on the document's window; no plots.
    std::optional<Alert> alert;

    // The rest is filled only without an alert. Plots in plot-menu order.
    std::vector<DictionaryPtr> plots;
    std::string comment;
    std::string parametersReport;
    // Made when it is first shown or saved.
    DeferredTextPtr resultsReport;
    // Bring the multiple-trials window to the front and watch it close.
    bool showMultipleTrialsWindow = false;
};

// The text of each trial of a framed output: what stands before each "TRIAL_DONE\n" (what follows the
// last one, "EXPERIMENT_DONE" or a trial cut short, is no trial).
std::vector<std::string_view> trialTexts(std::string_view evaluatorOutput);

// Appends {"title": name, "data": an empty Column} to a trial's data sets for each name of a tab-separated
// header line, and each new column to columns.
void addDataSets(std::string_view header, List& dataSets, std::vector<ColumnPtr>& columns);
// Appends a tab-separated row's numbers to columns[first], columns[first + 1], ...; a field that is not a
// number reads as 0, fields beyond the columns are ignored.
void appendRow(std::string_view line, const std::vector<ColumnPtr>& columns, std::size_t first = 0);
DictionaryPtr makeTrial(const DictionaryPtr& params, const ListPtr& dataSets);

// Keeps of a trial only what the multiple-trials table reads: each column becomes a new column of its last
// value alone (the old one is left to whoever shares it), and the first data set's row count is stored
// under "rows". A plot needs the full columns of the last trial only. The data set titled keepWhole, if
// any, is kept as it is (what reads a trial's whole course, such as its first fixation, needs it) until
// the trial is compacted again without it.
void compactTrial(Dictionary& trial, std::string_view keepWhole = {});
// The rows of a trial's data set: the stored count of a compacted trial, else the column's size.
std::size_t trialRowCount(const Dictionary& trial, const Column& column);

// The data set of a trial record with that title, or null.
ColumnPtr dataSetNamed(const Dictionary& trial, std::string_view title);
// trials[index], or null outside the list.
const Dictionary* trialAt(std::span<const DictionaryPtr> trials, int index);
// The data set of trials[index] with that title, or null.
ColumnPtr dataSetOfTrial(std::span<const DictionaryPtr> trials, int index, std::string_view title);
// A document's trials list as records (an entry that is not a dictionary gives null).
std::vector<DictionaryPtr> trialRecords(const List& trials);

// The alert of a result that lacks data the experiment needs.
inline constexpr const char* kDataMissingMessage = "Data are missing.";
inline constexpr const char* kDataMissingInformative =
    "An error has occurred.  The evaluator did not return all of the data required by the experiment.";
// The engine's own messages in an output ("Orvane (PopGrowth) error, invalid point step ..."), taken line
// by line: as many as an alert shows, each of sensible length, so that a hostile output cannot grow them.
class EngineMessages {
public:
    // A line of the output, without its line break.
    void take(std::string_view line);
    // The messages kept, each ending in a line break.
    const std::string& text() const { return _text; }

private:
    std::string _text;
    int _count = 0;
};
// The engine's messages in the output follow the informative text, so that the user learns what was
// refused.
Alert dataMissingAlert(std::string_view evaluatorOutput = {});
// The alert of a failed trials table save.
inline constexpr const char* kSaveErrorMessage = "An error occurred while saving.";
std::string saveErrorInformativeText(std::string_view errorDescription);
// From the document's display name: "%@ Data" and the proposed file name "%@ Trials".
std::string multipleTrialsWindowTitle(std::string_view displayName);
std::string trialsFileName(std::string_view displayName);

} // namespace orvane
