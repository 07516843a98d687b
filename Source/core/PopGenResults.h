// What the population genetics document does with a calculation's result: the trial records cut from the
// Evaluator's text, the fixation/loss comment, the three plot records with their reports, and the
// multiple-trials table (queries, cells, text and LaTeX exports). The Qt document only moves these
// between its windows.
#pragma once

#include "PopGenParameters.h"
#include "Settings.h"
#include "Trials.h"
#include "Value.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Keys of trial records and their data sets.
namespace popGenKeys {
inline constexpr const char* params = trialKeys::params;
inline constexpr const char* dataSets = trialKeys::dataSets;
inline constexpr const char* title = trialKeys::title;
inline constexpr const char* data = trialKeys::data;

// Data set titles as the Evaluator writes them.
inline constexpr const char* generationsData = "Generations";
inline constexpr const char* frequency1Data = "Frequency1";
inline constexpr const char* fitness1Data = "Fitness1";
inline constexpr const char* frequency2Data = "Frequency2";
inline constexpr const char* fitness2Data = "Fitness2";
} // namespace popGenKeys

namespace popgen {

// The three plots of a calculation, in plot-menu order.
enum PlotIndex { kGeneticsResults = 0, kMeanFitnessResults = 1, kFitnessResults = 2 };

// The whole interpretation of one framed Evaluator output (from after the start word up to and including
// "EXPERIMENT_DONE"), with the record as it stands when the calculation finishes.
TrialCalculation finishCalculation(std::string_view evaluatorOutput, const PopGenParameters& params,
                                   const Settings& settings);
// The same from trials already read (by a TrialStream as the output arrived); each gets the record's
// parameters as they stand now. `engineMessages` are the output's own messages, for a missing-data alert.
TrialCalculation finishCalculation(std::vector<DictionaryPtr> trials, const PopGenParameters& params,
                                   const Settings& settings, std::string_view engineMessages = {});

// The pieces finishCalculation is made of.

// One trial record per "TRIAL_DONE" block, each holding `params` (shared) and its data sets in column
// order; every data value is a Column of doubles (text that is not a number reads as 0). Fields beyond
// the header's columns are ignored.
std::vector<DictionaryPtr> trialsFromOutput(std::string_view evaluatorOutput, const DictionaryPtr& params);
// The data set titled `title` of a trial record, or null.
ColumnPtr dataSet(const Dictionary& trial, std::string_view title);

// "Loss after %d generations" / "Fixation after %d generations" at the first generation past the
// threshold (loss tested first), else "No fixation or loss".
std::string comment(const Column& frequency1, double epsilon);
// What the comment reads of a trial: the first generation whose frequency of A passed the threshold, loss
// (below epsilon) tested before fixation (above 1 - epsilon).
struct FixationOrLoss {
    enum class Outcome { Undetermined, Fixed, Lost } outcome = Outcome::Undetermined;
    int generation = 0;
};
FixationOrLoss firstFixationOrLoss(const Column& frequency1, double epsilon);
// Tick intervals of the plots over generations: the smallest divisor of lastGeneration from 4 to 50,
// else lastGeneration itself.
int xTickCount(int lastGeneration);
std::string resultsReport(const std::string& parametersReport, const Column& generations,
                          const Column& frequency1, const Column& fitness1, const Column& frequency2,
                          const Column& fitness2);
// The same report handed piece by piece to out.
void writeResultsReport(const std::string& parametersReport, const Column& generations,
                        const Column& frequency1, const Column& fitness1, const Column& frequency2,
                        const Column& fitness2, const TextSink& out);

// Trial queries on trials[index]. A trial without the list it needs logs why and answers 0 or false.
int timeToFixOrLossInTrialIndex(std::span<const DictionaryPtr> trials, int index, const LogSink& log = {});
bool fixationInTrialIndex(std::span<const DictionaryPtr> trials, int index, double epsilon,
                          const LogSink& log = {});
bool lossInTrialIndex(std::span<const DictionaryPtr> trials, int index, double epsilon,
                      const LogSink& log = {});
// "Fixation", "Loss" or "Undetermined", judged on the trial's last frequency.
std::string outcomeInTrialIndex(std::span<const DictionaryPtr> trials, int index, double epsilon,
                                const LogSink& log = {});

// The multiple-trials table. Columns are recognised by title; these are the seven, in export order.
const std::vector<std::string>& multipleTrialsColumnTitles();
// The cell of `row` under the column titled `columnTitle`: the trial's stored parameter (as stored),
// the time as an integer, the outcome text, or "Unknown column". None for a row out of range.
Value multipleTrialsCell(std::span<const DictionaryPtr> trials, int row, std::string_view columnTitle,
                         const Settings& settings, const LogSink& log = {});
// The cell as the table shows it, in the exports' number formats.
std::string multipleTrialsCellText(std::span<const DictionaryPtr> trials, int row,
                                   std::string_view columnTitle, const Settings& settings,
                                   const LogSink& log = {});

// The exports. Every row takes its parameters from its own trial's stored "params".
std::string multipleTrialsText(std::span<const DictionaryPtr> trials, const Settings& settings,
                               const LogSink& log = {});
std::string multipleTrialsLaTeX(std::span<const DictionaryPtr> trials, std::string_view displayName,
                                const Settings& settings, const LogSink& log = {});
// Text that LaTeX typesets as itself, in running text or a caption.
std::string latexEscaped(std::string_view text);

// Names and titles built from the document's display name.
using orvane::multipleTrialsWindowTitle;
using orvane::trialsFileName; // proposed by both save panels
std::string plotWindowTitle(std::string_view displayName);

} // namespace popgen
} // namespace orvane
