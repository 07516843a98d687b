// What the population growth document makes of a calculation's result: the trial records, the comment on
// how the last trial ended, the plot record, the reports, and the multiple-trials table with its text
// export. The Qt document moves these between its windows; everything here is computed without one.
#pragma once

#include "PopGrowthParameters.h"
#include "Settings.h"
#include "Trials.h"
#include "Value.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::popgrowth {

// Trial record keys, and the data set titles of the engine's header line.
inline constexpr const char* kParams = trialKeys::params;
inline constexpr const char* kDataSets = trialKeys::dataSets;
inline constexpr const char* kTitle = trialKeys::title;
inline constexpr const char* kData = trialKeys::data;
inline constexpr const char* kTimeIntervals = "TimeIntervals";
inline constexpr const char* kPopulation = "Population";

// The plot window's title from the document's display name: "Growth Graphics: %@".
std::string titleForPlotWindow(const std::string& displayName);

// Cuts the framed engine output (it ends with "EXPERIMENT_DONE") into trial records, in arrival order:
// {"params": params, "dataSets": [{"title": header name, "data": Column}, ...]}. Each trial shares `params`.
// A field that is not a number reads as 0; fields beyond the header's names are ignored.
std::vector<DictionaryPtr> trialsFromOutput(std::string_view evaluatorOutput, const DictionaryPtr& params);

// The data set of a trial record with that title, or null.
using orvane::dataSetNamed;

// The first index whose size is within epsilon of K or above it, as that row's time truncated to an
// integer; -1 when none is.
int timeToKWithTimeIntervals(const Column& times, const Column& sizes, double K, double epsilon);

// The results report, made only when it is read or saved: the parameters report, then
// "\nTime Intervals v. Population\n" and a "%.3f %.3f" row per time.
DeferredTextPtr deferredResultsReport(const ColumnPtr& times, const ColumnPtr& sizes,
                                      const std::string& parametersReport);

// The comment on how the sizes ended: reached K, extinction, or the final size (with the doubling time
// ln 2 / r for a noiseless exponential record). Empty for a trial without rows.
std::string commentForTrial(const Column& times, const Column& sizes, const PopGrowthParameters& params,
                            const Settings& settings);

// The x axis from the last time: m = ceil(last); below 10 the axis ends at m with m ticks, otherwise at
// the next multiple of 10 above m with 10 ticks. Without rows: 0 and 0.
struct XAxis {
    int max = 0;
    int ticks = 0;
};
XAxis xAxisForTimes(const Column& times);

// The largest number of a list, the first of equal ones; -infinity for an empty list.
Value maximumNumber(const List& numbers);
double maximumNumber(const Column& numbers);

// The plot record with exactly its fourteen keys; its one curve shares the two columns.
DictionaryPtr plotRecord(const ColumnPtr& times, const ColumnPtr& sizes, const std::string& comment,
                         const std::string& parametersReport, Value resultsReport);

// Everything finishCalculation does that needs no window: one plot, the population over time. A result
// without any trial (the engine refused its arguments) or without the two data sets is missing data.
// `stochastic` says how the run was made: its trials record it under kStochasticRun, and the table shows
// the error sizes of stochastic trials only (a deterministic run sends none).
inline constexpr const char* kStochasticRun = "stochastic";
TrialCalculation finishCalculation(std::string_view evaluatorOutput, const PopGrowthParameters& params,
                                   const Settings& settings, bool stochastic = true);
// The same from trials already read (by a TrialStream as the output arrived); each gets the record's
// parameters as they stand now. `engineMessages` are the output's own messages, for a missing-data alert.
TrialCalculation finishCalculation(std::vector<DictionaryPtr> trials, const PopGrowthParameters& params,
                                   const Settings& settings, bool stochastic = true,
                                   std::string_view engineMessages = {});

// Trial queries over the document's trials list. A trial without the list (or an index outside the
// list) logs "No populationData data found for trial %d" / "No time data found for trial %d" and
// answers 0.
double finalPopulationInTrialIndex(std::span<const DictionaryPtr> trials, int index, const LogSink& log = {});
double finalTimeInTrialIndex(std::span<const DictionaryPtr> trials, int index, const LogSink& log = {});
// The mean number of rows the population took to double, rounded up; -1 when it never doubled.
int doublingTimeInTrialIndex(std::span<const DictionaryPtr> trials, int index, const LogSink& log = {});

// Keeps of a finished trial only what the table and the queries above read (see orvane::compactTrial).
void compactTrial(Dictionary& trial);

// The multiple-trials table: one row per trial record, columns recognised by their titles.
const std::vector<std::string>& multipleTrialsColumnTitles(); // "N(0)", "r", "K", "Time Lag", "t", "N(t)"
// A number, or for "r" and "K" of a noisy trial the text "0.050±0.100 (Uniformly distributed)";
// "Unknown column" for another title; nothing for a row outside the list.
Value multipleTrialsCell(std::span<const DictionaryPtr> trials, int row, std::string_view columnTitle,
                         const LogSink& log = {});
// The cell as the table shows it (numbers with ten significant digits). The settings play no part; they
// are taken so that both experiments' tables read their cells alike.
std::string multipleTrialsCellText(std::span<const DictionaryPtr> trials, int row,
                                   std::string_view columnTitle, const Settings& settings,
                                   const LogSink& log = {});
// The tab-separated text export, header line first.
std::string multipleTrialsText(std::span<const DictionaryPtr> trials, const LogSink& log = {});

} // namespace orvane::popgrowth
