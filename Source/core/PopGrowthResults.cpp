/*
 * Turns the engine's output into trial records and those records into what is shown: a comment,
 * reports, a plot and the rows of the trials table. A finished calculation stores its parameters
 * in each trial, then describes the last trial alone. The table and the export later read the
 * parameters from the trial itself, so editing the document's record does not change older rows. A
 * trial's doubling time needs its full column of sizes, so it is worked out and stored before the
 * trial is compacted.
 */
#include "PopGrowthResults.h"

#include "Curve.h"
#include "Format.h"
#include "RecordKeys.h"
#include "ReportRows.h"
#include "TrialStream.h"

#include <climits>
#include <cmath>
#include <limits>

namespace orvane::popgrowth {
namespace {

namespace pk = popGrowthKeys;

// A compacted trial's doubling time, worked out while it still had its sizes.
constexpr const char* kDoublingTime = "doubling-time";

// Declared ahead because the trial lookup and the compaction below call it before its definition.
int doublingTime(const Column& sizes);

constexpr double kLn2 = 0.6931471805599453;
constexpr const char* kPlusMinus = "\u00B1";

// The parameters stored with a trial; a record without them reads as all zero.
const Dictionary& storedParams(const Dictionary* trial) {
    // Static, because a reference to it is returned and has to outlive the call. Otherwise the
    // result belongs to the trial's data, so the trial must stay alive while it is used.
    static const Dictionary none;
    const Dictionary* params = trial ? trial->get(kParams).dictionary() : nullptr;
    return params ? *params : none;
}

std::string errorText(double value, double errorSize, int distribution) {
    // Gives, for example, "0.050±0.010 (Normally distributed)". Any code but uniform reads as
    // normal, so callers rule out the fixed distribution first.
    return format("%.3lf%s%.3lf %s", value, kPlusMinus, errorSize,
                  distribution == kDistributionUniform ? "(Uniformly distributed)"
                                                       : "(Normally distributed)");
}

// A trial recorded before runs said how they were made counts as stochastic, as its sizes were sent.
bool ranStochastically(const Dictionary& params) {
    // The key's presence is tested first because a missing number reads as 0, which would make an
    // old trial look deterministic.
    return !params.has(kStochasticRun) || readInt(params, kStochasticRun) != 0;
}

// The table cell and the export show a value with its noise only for a trial that had noise: a non-zero
// size under a fixed distribution, or in a deterministic run, was never applied by the engine.
Value cellWithError(const Dictionary& params, const char* valueKey, const char* sizeKey,
                    const char* typeKey) {
    const double errorSize = readReal(params, sizeKey);
    const int distribution = readInt(params, typeKey);
    if (errorSize != 0.0 && distribution != kDistributionFixed && ranStochastically(params))
        return errorText(readReal(params, valueKey), errorSize, distribution);
    // Without noise the cell stays a number, so the caller can still choose its format.
    return readReal(params, valueKey);
}

std::string exportTextWithError(const Dictionary& params, const char* valueKey, const char* sizeKey,
                                const char* typeKey) {
    const double errorSize = readReal(params, sizeKey);
    const int distribution = readInt(params, typeKey);
    if (errorSize > 0.0 && distribution != kDistributionFixed && ranStochastically(params))
        return errorText(readReal(params, valueKey), errorSize, distribution);
    // Unlike the table cell, the export is text in both cases, here with six decimals.
    return format("%lf", readReal(params, valueKey));
}

} // namespace

std::string titleForPlotWindow(const std::string& displayName) {
    return format("Growth Graphics: %s", displayName.c_str());
}

std::vector<DictionaryPtr> trialsFromOutput(std::string_view evaluatorOutput, const DictionaryPtr& params) {
    TrialStream stream(TrialStream::Layout::Table, params);
    stream.feed(evaluatorOutput);
    return stream.takeTrials();
}

// Gives the first time at which the size is within epsilon of K or above it, or -1 if that never
// happens. With K = 100 and epsilon = 0.01, a size of 99.995 counts and 99.98 does not. A
// population that starts above K counts at its first row. Rows beyond the shorter column are
// ignored.
int timeToKWithTimeIntervals(const Column& times, const Column& sizes, double K, double epsilon) {
    for (std::size_t i = 0; i < times.size() && i < sizes.size(); ++i) {
        const double N = sizes[i];
        if (epsilon > std::fabs(N - K) || N > K)
            return truncatedInt(times[i]);
    }
    return -1;
}

DeferredTextPtr deferredResultsReport(const ColumnPtr& times, const ColumnPtr& sizes,
                                      const std::string& parametersReport) {
    // The text is written only when asked for, so the closure holds its own copies of both
    // pointers and of the report. Neither pointer may be null, as both are dereferenced then.
    return makeDeferredText([times, sizes, parametersReport](const TextSink& out) {
        out(parametersReport);
        out("\nTime Intervals v. Population\n");
        writePairRows(*times, *sizes, out);
    });
}

std::string commentForTrial(const Column& times, const Column& sizes, const PopGrowthParameters& params,
                            const Settings& settings) {
    // The code below reads the last size, which an empty column does not have.
    if (sizes.empty())
        return {};
    const double epsilon = settings.popGrowthCapacityOrExtinctionThreshold;
    // Reaching K takes precedence over extinction and the final size. If K was not reached, the
    // comment falls through to those.
    if (params.timeToK != 0 && params.modelType == kModelLogistic) {
        const int t = timeToKWithTimeIntervals(times, sizes, params.carryingCapacity, epsilon);
        if (t != -1)
            return format("Reached K after %d time intervals", t);
    }
    const double last = sizes.back();
    // The search runs backwards from the row before the last, already known to be low. With a
    // threshold of 1 and sizes 5, 0.5, 2, 0.4, 0.2 it stops at the 2 and reports the time of the
    // 0.4; the earlier dip to 0.5 does not count, as the population recovered.
    if (epsilon > last) {
        // The start of the final run below the threshold.
        for (std::size_t i = sizes.size() - 1; i-- > 0;) {
            if (sizes[i] >= epsilon)
                return i + 1 < times.size() ? format("Extinction after %lf time intervals", times[i + 1])
                                            : "";
        }
        // No size ever stood at or above the threshold, so there is no moment of extinction to
        // report. A single low row ends here too.
        return {};
    }
    // The doubling time ln 2 / r holds only for a constant rate, so it is left out when the record
    // gives the rate an error. A rate of 0.05 gives 13.862944.
    std::string comment = format("Final population size = %g", last);
    if (params.modelType == kModelExponential &&
        (params.rateOfIncreaseErrorSize == 0.0 ||
         params.rateOfIncreaseErrorDistributionType == kDistributionFixed))
        comment += format(", doubling time = %lf", kLn2 / params.rateOfIncrease);
    return comment;
}

XAxis xAxisForTimes(const Column& times) {
    if (times.empty())
        return {};
    // The last time is rounded up to a whole number. Below 10 the axis ends there with one tick
    // per unit, so 6.2 gives a maximum of 7 and 7 ticks.
    const int m = truncatedInt(std::ceil(times.back()));
    if (m < 10)
        return {m, m};
    // Goes to the next multiple of ten strictly above m: 47 gives 50 and 200 gives 210. The sum is
    // made in long long because it could pass INT_MAX.
    const long long max = static_cast<long long>(m) + 10 - m % 10;
    return {max > INT_MAX ? INT_MAX : static_cast<int>(max), 10};
}

// Returns the element itself rather than its real value, so an integer stays an integer. Among
// equal values the first wins.
Value maximumNumber(const List& numbers) {
    if (numbers.empty())
        return -std::numeric_limits<double>::infinity();
    std::size_t best = 0;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i].toReal() > numbers[best].toReal())
            best = i;
    }
    return numbers[best];
}

// NaN entries are passed over, since no comparison with NaN is true. An empty column gives minus
// infinity, which callers have to expect.
double maximumNumber(const Column& numbers) {
    double best = -std::numeric_limits<double>::infinity();
    for (double n : numbers) {
        if (n > best)
            best = n;
    }
    return best;
}

// Both columns must be non-null; they may be empty.
DictionaryPtr plotRecord(const ColumnPtr& times, const ColumnPtr& sizes, const std::string& comment,
                         const std::string& parametersReport, Value resultsReport) {
    const XAxis x = xAxisForTimes(*times);
    auto curves = makeList();
    // A trial without rows has nothing to draw; an empty curve would only trouble the plot view.
    const bool hasRows = !times->empty() && !sizes->empty();
    if (hasRows)
        curves->push_back(Curve::curveWithX(times, sizes));
    auto plot = makeDictionary();
    plot->set(keys::longTitle, "Population v. Time");
    plot->set(keys::shortTitle, "Population v. Time");
    plot->set(keys::xAxisLabel, "Time Intervals");
    plot->set(keys::yAxisLabel, "Population");
    plot->set(keys::xMin, 0);
    plot->set(keys::xMax, x.max);
    plot->set(keys::yMin, 0);
    // Without rows the maximum would be minus infinity, which is no use as an axis limit.
    plot->set(keys::yMax, hasRows ? maximumNumber(*sizes) : 0.0);
    plot->set(keys::xTicks, x.ticks);
    plot->set(keys::yTicks, 10);
    plot->set(keys::curves, curves);
    plot->set(keys::comment, comment);
    plot->set(keys::parametersReport, parametersReport);
    plot->set(keys::resultsReport, std::move(resultsReport));
    return plot;
}

TrialCalculation finishCalculation(std::string_view evaluatorOutput, const PopGrowthParameters& params,
                                   const Settings& settings, bool stochastic) {
    // No parameters are passed to the parser, because the overload below sets them on each trial
    // itself. The raw output goes along so that an alert can draw on the engine's messages.
    return finishCalculation(trialsFromOutput(evaluatorOutput, nullptr), params, settings, stochastic,
                             evaluatorOutput);
}

TrialCalculation finishCalculation(std::vector<DictionaryPtr> trials, const PopGrowthParameters& params,
                                   const Settings& settings, bool stochastic,
                                   std::string_view engineMessages) {
    TrialCalculation result;
    // The record as it stands when the calculation finishes, with how the run was made.
    const DictionaryPtr stored = params.parametersDictionary();
    // Set before the trials receive the dictionary; the table later reads this flag to decide
    // whether an error size was really applied.
    stored->set(kStochasticRun, stochastic ? 1 : 0);
    for (const DictionaryPtr& trial : trials)
        trial->set(kParams, stored);
    // A result without any trial (the engine refused its arguments) has no data of its own; looking at the
    // document's earlier trials instead would show an old result as this one.
    if (trials.empty()) {
        result.alert = dataMissingAlert(engineMessages);
        return result;
    }
    // Only the last trial is plotted and described, even when the run made several.
    const ColumnPtr times = dataSetNamed(*trials.back(), kTimeIntervals);
    const ColumnPtr sizes = dataSetNamed(*trials.back(), kPopulation);
    // Trials that lack a column are still handed over as new trials, but with an alert in place of
    // plots and reports.
    if (!times || !sizes) {
        result.newTrials = std::move(trials);
        result.alert = dataMissingAlert(engineMessages);
        return result;
    }
    result.comment = commentForTrial(*times, *sizes, params, settings);
    result.parametersReport = params.parametersReport(settings);
    result.resultsReport = deferredResultsReport(times, sizes, result.parametersReport);
    result.plots = {plotRecord(times, sizes, result.comment, result.parametersReport, result.resultsReport)};
    // Both fields are tested because multipleTrials is stored separately and can disagree with the
    // count: a flag of 1 with one trial does not open the table.
    result.showMultipleTrialsWindow = params.multipleTrials != 0 && params.numberOfTrials > 1;
    // Copied before the removal and the move below, so this list keeps all trials of the run,
    // including a single one.
    result.runTrials = trials;
    if (!result.showMultipleTrialsWindow)
        trials.pop_back(); // such a calculation ran one trial, which the table does not keep
    result.newTrials = std::move(trials);
    return result;
}

// A missing column is logged and gives 0; an empty one gives 0 silently. The log function may be
// unset, so it is tested before the call.
double finalPopulationInTrialIndex(std::span<const DictionaryPtr> trials, int index, const LogSink& log) {
    const ColumnPtr sizes = dataSetOfTrial(trials, index, kPopulation);
    if (!sizes) {
        if (log)
            log(format("No populationData data found for trial %d", index));
        return 0.0;
    }
    return sizes->empty() ? 0.0 : sizes->back();
}

double finalTimeInTrialIndex(std::span<const DictionaryPtr> trials, int index, const LogSink& log) {
    const ColumnPtr times = dataSetOfTrial(trials, index, kTimeIntervals);
    if (!times) {
        if (log)
            log(format("No time data found for trial %d", index));
        return 0.0;
    }
    return times->empty() ? 0.0 : times->back();
}

int doublingTimeInTrialIndex(std::span<const DictionaryPtr> trials, int index, const LogSink& log) {
    const ColumnPtr sizes = dataSetOfTrial(trials, index, kPopulation);
    if (!sizes) {
        if (log)
            log(format("No populationData data found for trial %d", index));
        return 0;
    }
    // A stored value wins, because a compacted trial no longer has the sizes to work it out again.
    // The trial can be dereferenced here since its sizes were just found.
    if (const Value& kept = trialAt(trials, index)->get(kDoublingTime); kept.isNumber())
        return kept.toInt();
    return doublingTime(*sizes);
}

void compactTrial(Dictionary& trial) {
    // A trial that already has this key is left alone; computing again would replace the stored
    // doubling time with one from reduced data.
    if (trial.has(trialKeys::rows))
        return;
    if (const ColumnPtr sizes = dataSetNamed(trial, kPopulation))
        trial.set(kDoublingTime, std::int32_t{doublingTime(*sizes)});
    // The qualifier selects the general function of the outer namespace, which has the same name
    // as this one.
    orvane::compactTrial(trial);
}

namespace {

// Averages how many rows each successive doubling takes. Sizes 10, 15, 20, 40 double after 2 rows
// and again after 1, so the mean of 1.5 is rounded up to 2. The result counts rows, not units of
// time.
int doublingTime(const Column& s) {
    double total = 0.0;
    std::size_t count = 0;
    std::size_t b = 0;
    while (b + 1 < s.size()) {
        std::size_t l = b + 1;
        // Written as a negated >= so that a NaN size is skipped; a plain < would be false for it
        // and end the search as if the size had doubled.
        while (l < s.size() && !(s[l] >= 2.0 * s[b]))
            ++l;
        // A doubling still under way at the last row is not counted.
        if (l == s.size())
            break;
        total += static_cast<double>(l - b);
        ++count;
        // The next doubling is measured from the size actually reached, not from exactly twice the
        // old base.
        b = l;
    }
    // Marks a population that never doubled, and avoids dividing by zero.
    if (count == 0)
        return -1;
    return truncatedInt(std::ceil(total / static_cast<double>(count)));
}

} // namespace

const std::vector<std::string>& multipleTrialsColumnTitles() {
    // These titles are also what multipleTrialsCell compares against, and the export repeats them
    // in its header line, so a change has to be made in all three places.
    static const std::vector<std::string> titles{"N(0)", "r", "K", "Time Lag", "t", "N(t)"};
    return titles;
}

Value multipleTrialsCell(std::span<const DictionaryPtr> trials, int row, std::string_view columnTitle,
                         const LogSink& log) {
    // A row without a trial gives an empty value, which the text version turns into an empty
    // string.
    const Dictionary* trial = trialAt(trials, row);
    if (!trial)
        return {};
    const Dictionary& params = storedParams(trial);
    if (columnTitle == "N(0)")
        return readReal(params, pk::initialPopulation);
    if (columnTitle == "r")
        return cellWithError(params, pk::rateOfIncrease, pk::rateOfIncreaseErrorSize,
                             pk::rateOfIncreaseErrorDistributionType);
    if (columnTitle == "K")
        return cellWithError(params, pk::carryingCapacity, pk::carryingCapacityErrorSize,
                             pk::carryingCapacityErrorDistributionType);
    if (columnTitle == "Time Lag")
        return readReal(params, pk::growthTimeLag);
    if (columnTitle == "t")
        return finalTimeInTrialIndex(trials, row, log);
    if (columnTitle == "N(t)")
        return finalPopulationInTrialIndex(trials, row, log);
    return "Unknown column";
}

std::string multipleTrialsCellText(std::span<const DictionaryPtr> trials, int row,
                                   std::string_view columnTitle, const Settings&, const LogSink& log) {
    const Value cell = multipleTrialsCell(trials, row, columnTitle, log);
    // Values with an error are already text and pass through unchanged.
    if (const std::string* s = cell.string())
        return *s;
    // The final sizes in one column read best with the same decimals: the engine's six.
    if (cell.isNumber() && columnTitle == "N(t)")
        return format("%lf", cell.toReal());
    // Drops trailing zeros, so a capacity of 100 appears as "100" rather than "100.000000".
    if (cell.isNumber())
        return format("%.10g", cell.toReal());
    return {};
}

// Writes one tab-separated line per trial under the header. A trial without stored parameters or
// data still gets its line, with zeros, so the lines stay in step with the trials.
std::string multipleTrialsText(std::span<const DictionaryPtr> trials, const LogSink& log) {
    std::string text = "N(0)\tr\tK\tTime Lag\tt\tN(t)\n";
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const int index = static_cast<int>(i);
        const Dictionary& params = storedParams(trials[i].get());
        const std::string r = exportTextWithError(params, pk::rateOfIncrease, pk::rateOfIncreaseErrorSize,
                                                  pk::rateOfIncreaseErrorDistributionType);
        const std::string K = exportTextWithError(params, pk::carryingCapacity, pk::carryingCapacityErrorSize,
                                                  pk::carryingCapacityErrorDistributionType);
        const double finalTime = finalTimeInTrialIndex(trials, index, log);
        const double finalSize = finalPopulationInTrialIndex(trials, index, log);
        // The order of these values has to match the header string above.
        text += format("%lf\t%s\t%s\t%lf\t%lf\t%lf\n", readReal(params, pk::initialPopulation), r.c_str(),
                       K.c_str(), readReal(params, pk::growthTimeLag), finalTime, finalSize);
    }
    return text;
}

} // namespace orvane::popgrowth
