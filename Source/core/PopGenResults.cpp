/*
 * Carries a calculation from the Evaluator's text to everything the windows show. Text becomes
 * trial records, finishCalculation stamps them with the parameters and builds reports and plots
 * from the last one, and the table functions later read the stored records by index. Those
 * functions share no state: the trials, the threshold and the log sink are passed in on each call.
 * Two judgements of a trial exist side by side: the comment looks for the first generation past
 * the threshold, the table looks at the last frequency.
 */
#include "PopGenResults.h"

#include "Curve.h"
#include "Format.h"
#include "RecordKeys.h"
#include "ReportRows.h"
#include "TrialStream.h"

#include <algorithm>
#include <climits>

namespace orvane::popgen {

namespace {

// The trial queries default to an empty sink, so the test is what lets callers leave logging out.
void emit(const LogSink& log, const std::string& line) {
    if (log)
        log(line);
}

// The last frequency of a trial, or nothing when it has none to judge.
std::optional<double> lastFrequency(std::span<const DictionaryPtr> trials, int index, const LogSink& log) {
    const ColumnPtr frequencies = dataSetOfTrial(trials, index, popGenKeys::frequency1Data);
    if (!frequencies) {
        emit(log, format("No frequency1Data found for trial %d", index));
        return std::nullopt;
    }
    // A trial of no generations has no last frequency: neither fixed nor lost.
    if (frequencies->empty())
        return std::nullopt;
    // The last value alone decides the table's outcome, whatever the frequency did in earlier
    // generations.
    return frequencies->back();
}

// Gives null both for an index without a trial and for a trial whose params entry is no
// dictionary. The pointer is borrowed from the trial record and must not be used after the record
// is gone.
const Dictionary* storedParams(std::span<const DictionaryPtr> trials, int index) {
    const Dictionary* trial = trialAt(trials, index);
    if (!trial)
        return nullptr;
    return trial->get(popGenKeys::params).dictionary();
}

// One line of the text and LaTeX exports. The zero defaults are what gets printed for a trial that
// has no stored parameters.
struct Row {
    double alleleAFrequency = 0.0;
    int populationSize = 0;
    double genotypeAAFitness = 0.0;
    double genotypeAaFitness = 0.0;
    double genotypeaaFitness = 0.0;
    int time = 0;
    std::string outcome;
};

Row exportRow(std::span<const DictionaryPtr> trials, int index, double epsilon, const LogSink& log) {
    Row row;
    if (const Dictionary* p = storedParams(trials, index)) {
        row.alleleAFrequency = readReal(*p, popGenKeys::alleleAFrequency);
        row.populationSize = readInt(*p, popGenKeys::populationSize);
        row.genotypeAAFitness = readReal(*p, popGenKeys::genotypeAAFitness);
        row.genotypeAaFitness = readReal(*p, popGenKeys::genotypeAaFitness);
        row.genotypeaaFitness = readReal(*p, popGenKeys::genotypeaaFitness);
    }
    // Time and outcome come from the data sets, not from the stored parameters, so they are worked
    // out even when the block above was skipped.
    row.time = timeToFixOrLossInTrialIndex(trials, index, log);
    row.outcome = outcomeInTrialIndex(trials, index, epsilon, log);
    return row;
}

// Builds one plot with a single curve. The reports are read from c, so finishCalculation must have
// filled c.parametersReport and c.resultsReport before calling this. The x limits are passed as
// Value because the time plots give integers and the frequency plot gives reals.
DictionaryPtr plotRecord(const char* longTitle, const char* shortTitle, const char* xLabel,
                         const char* yLabel, Value xMin, Value xMax, int xTicks, DictionaryPtr curve,
                         const std::string& comment, const TrialCalculation& c) {
    auto plot = makeDictionary();
    plot->set(keys::longTitle, longTitle);
    plot->set(keys::shortTitle, shortTitle);
    plot->set(keys::xAxisLabel, xLabel);
    plot->set(keys::yAxisLabel, yLabel);
    plot->set(keys::xMin, std::move(xMin));
    plot->set(keys::xMax, std::move(xMax));
    // The y axis is fixed at 0 to 1 in ten intervals for all three plots, and is not fitted to the
    // data.
    plot->set(keys::yMin, 0.0);
    plot->set(keys::yMax, 1.0);
    plot->set(keys::xTicks, std::int32_t{xTicks});
    plot->set(keys::yTicks, std::int32_t{10});
    auto curves = makeList();
    curves->emplace_back(std::move(curve));
    plot->set(keys::curves, curves);
    plot->set(keys::comment, comment);
    plot->set(keys::parametersReport, c.parametersReport);
    plot->set(keys::resultsReport, Value(c.resultsReport));
    return plot;
}

} // namespace

// Feeds the whole text to a TrialStream in one piece, the same reader that can take output as it
// arrives, so both routes yield the same kind of record.
std::vector<DictionaryPtr> trialsFromOutput(std::string_view evaluatorOutput, const DictionaryPtr& params) {
    TrialStream stream(TrialStream::Layout::GeneticsAndFitness, params);
    stream.feed(evaluatorOutput);
    return stream.takeTrials();
}

ColumnPtr dataSet(const Dictionary& trial, std::string_view title) {
    return dataSetNamed(trial, title);
}

// The row index serves as the generation number; the Generations column is not consulted. With
// epsilon 0.01, the frequencies 0.5, 0.2, 0.005 give Lost at generation 2. The comparisons are
// strict, so an epsilon of 0 matches no frequency from 0 to 1. An empty column, or one that never
// crosses, gives Undetermined with generation 0.
FixationOrLoss firstFixationOrLoss(const Column& frequency1, double epsilon) {
    for (std::size_t i = 0; i < frequency1.size(); ++i) {
        const double f = frequency1[i];
        // Loss is tested first, which matters when epsilon exceeds 0.5 and one frequency can meet
        // both conditions.
        if (epsilon > f)
            return {FixationOrLoss::Outcome::Lost, static_cast<int>(i)};
        if (epsilon > 1.0 - f)
            return {FixationOrLoss::Outcome::Fixed, static_cast<int>(i)};
    }
    return {};
}

std::string comment(const Column& frequency1, double epsilon) {
    const FixationOrLoss first = firstFixationOrLoss(frequency1, epsilon);
    switch (first.outcome) {
    case FixationOrLoss::Outcome::Lost:
        return format("Loss after %d generations", first.generation);
    case FixationOrLoss::Outcome::Fixed:
        return format("Fixation after %d generations", first.generation);
    case FixationOrLoss::Outcome::Undetermined:
        break;
    }
    return "No fixation or loss";
}

// 500 gives 4, since 4 divides it; 10 gives 5; the prime 53 finds no divisor in range and gives
// 53. For 0 the first test already succeeds, so the result is 4 and not 0.
int xTickCount(int lastGeneration) {
    for (int n = 4; n <= 50; ++n)
        if (lastGeneration % n == 0)
            return n;
    return lastGeneration;
}

std::string resultsReport(const std::string& parametersReport, const Column& generations,
                          const Column& frequency1, const Column& fitness1, const Column& frequency2,
                          const Column& fitness2) {
    std::string text;
    // The sink appends to a local string by reference, which is sound because writeResultsReport
    // uses it only during the call.
    writeResultsReport(parametersReport, generations, frequency1, fitness1, frequency2, fitness2,
                       [&text](std::string_view piece) { text.append(piece); });
    return text;
}

void writeResultsReport(const std::string& parametersReport, const Column& generations,
                        const Column& frequency1, const Column& fitness1, const Column& frequency2,
                        const Column& fitness2, const TextSink& out) {
    out(parametersReport);
    // The parameters report ends without a newline, so the first break ends its last line and the
    // second leaves a blank one.
    out("\n\nGenetics v. Time\n");
    writePairRows(generations, frequency1, out);
    out("\nFitness v. Time\n");
    writePairRows(generations, fitness1, out);
    out("\nFitness v. Genetics\n");
    // The third section pairs the second frequency and fitness columns, with frequency as the x
    // value; the first two sections pair the Generations column with the first ones.
    writePairRows(frequency2, fitness2, out);
}

TrialCalculation finishCalculation(std::string_view evaluatorOutput, const PopGenParameters& params,
                                   const Settings& settings) {
    // The trials are read with null parameters because the other overload sets params on each of
    // them. The full output doubles as the engine messages for a possible alert.
    return finishCalculation(trialsFromOutput(evaluatorOutput, nullptr), params, settings, evaluatorOutput);
}

TrialCalculation finishCalculation(std::vector<DictionaryPtr> trials, const PopGenParameters& params,
                                   const Settings& settings, std::string_view engineMessages) {
    TrialCalculation c;
    // The record as it stands when the calculation finishes.
    const DictionaryPtr stored = params.parametersDictionary();
    // All trials of the run point to one dictionary, built once, so changing it through one trial
    // would show in the others. The trial pointers are dereferenced unchecked and must not be
    // null.
    for (const DictionaryPtr& trial : trials)
        trial->set(popGenKeys::params, stored);
    c.newTrials = std::move(trials);

    // Only this calculation's last trial may be plotted: without one, data are missing.
    ColumnPtr generations, frequency1, fitness1, frequency2, fitness2;
    if (!c.newTrials.empty()) {
        const Dictionary& last = *c.newTrials.back();
        generations = dataSet(last, popGenKeys::generationsData);
        frequency1 = dataSet(last, popGenKeys::frequency1Data);
        fitness1 = dataSet(last, popGenKeys::fitness1Data);
        frequency2 = dataSet(last, popGenKeys::frequency2Data);
        fitness2 = dataSet(last, popGenKeys::fitness2Data);
    }
    // One missing column is enough to give up. The result then carries the alert and the stamped
    // newTrials, but no plots or reports, and runTrials is not filled.
    if (!generations || !frequency1 || !fitness1 || !frequency2 || !fitness2) {
        c.alert = dataMissingAlert(engineMessages);
        return c;
    }

    const double epsilon = settings.popGeneticsFixationLossThreshold;
    // The comment and both reports are set before any plot is built, because plotRecord copies
    // them from c into each record.
    c.comment = comment(*frequency1, epsilon);
    c.parametersReport = params.parametersReport(settings);
    // The text is produced on request, possibly after this function has returned. The lambda
    // therefore captures the report text and the column pointers by value, and must not refer to c
    // or other locals.
    c.resultsReport = makeDeferredText([p = c.parametersReport, generations, frequency1, fitness1, frequency2,
                                        fitness2](const TextSink& out) {
        writeResultsReport(p, *generations, *frequency1, *fitness1, *frequency2, *fitness2, out);
    });

    // A run of no generations (a negative count) is drawn like one of generation 0 alone.
    const auto lastGeneration =
        static_cast<int>(std::clamp<std::size_t>(generations->size(), 1, std::size_t{INT_MAX}) - 1);
    // Clamping the size to at least 1 before subtracting keeps an empty column from wrapping
    // around. 501 rows give lastGeneration 500 and 4 tick intervals of 125 generations each.
    const int ticks = xTickCount(lastGeneration);

    // Sized up front because the plots are stored by their PlotIndex values, which must stay below
    // 3.
    c.plots.resize(3);
    c.plots[kGeneticsResults] =
        plotRecord("Allele Frequency v. Generations", "Allele Frequency v. Time", "Generations",
                   "Frequency of allele A", std::int32_t{0}, std::int32_t{lastGeneration}, ticks,
                   Curve::curveWithX(generations, frequency1), c.comment, c);
    c.plots[kMeanFitnessResults] =
        plotRecord("Population Fitness v. Generations", "Mean Fitness v. Time", "Generations",
                   "Mean Population Fitness", std::int32_t{0}, std::int32_t{lastGeneration}, ticks,
                   Curve::curveWithX(generations, fitness1), c.comment, c);
    // This plot has allele frequency on its x axis, so its limits are the fixed reals 0 and 1,
    // independent of the run's length, and its comment is empty.
    c.plots[kFitnessResults] = plotRecord(
        "Mean Population Fitness v. Allele Frequency", "Mean Fitness v. Allele Frequency", "Allele Frequency",
        "Mean Population Fitness", 0.0, 1.0, 10, Curve::curveWithX(frequency2, fitness2), "", c);

    c.showMultipleTrialsWindow = params.multipleTrials != 0 && params.numberOfTrials > 1;
    // Copied before the removal below, so runTrials still holds the trial that newTrials drops.
    // pop_back cannot meet an empty vector here, since a run without trials has already returned
    // with the alert.
    c.runTrials = c.newTrials;
    if (!c.showMultipleTrialsWindow)
        c.newTrials.pop_back(); // the table keeps multiple-trials results only
    return c;
}

// The answer is the trial's last generation, rows minus one, whether or not an allele was fixed or
// lost: 501 rows give 500. It equals the time to fixation or loss when the trial ended there. Zero
// rows give -1, while a missing Generations column is logged and gives 0.
int timeToFixOrLossInTrialIndex(std::span<const DictionaryPtr> trials, int index, const LogSink& log) {
    const ColumnPtr generations = dataSetOfTrial(trials, index, popGenKeys::generationsData);
    if (!generations) {
        emit(log, format("No generations data found for trial %d", index));
        return 0;
    }
    // Dereferencing trialAt needs no check of its own: generations was found, so the trial at this
    // index exists.
    const std::size_t rows = trialRowCount(*trialAt(trials, index), *generations);
    return static_cast<int>(std::min<std::size_t>(rows, INT_MAX)) - 1;
}

bool fixationInTrialIndex(std::span<const DictionaryPtr> trials, int index, double epsilon,
                          const LogSink& log) {
    const auto f = lastFrequency(trials, index, log);
    // Without a last frequency the optional is empty and the answer is false. With epsilon 0.01, a
    // last frequency of 0.995 counts as fixation, since 0.005 is below it.
    return f && 1.0 - *f < epsilon;
}

bool lossInTrialIndex(std::span<const DictionaryPtr> trials, int index, double epsilon, const LogSink& log) {
    const auto f = lastFrequency(trials, index, log);
    return f && *f < epsilon;
}

// Can differ from comment(): with epsilon 0.05, the frequencies 0.5, 0.04, 0.2 read "Loss after 1
// generations" there but "Undetermined" here. Fixation is tested first, the reverse of
// firstFixationOrLoss, which matters for an epsilon above 0.5.
std::string outcomeInTrialIndex(std::span<const DictionaryPtr> trials, int index, double epsilon,
                                const LogSink& log) {
    if (fixationInTrialIndex(trials, index, epsilon, log))
        return "Fixation";
    if (lossInTrialIndex(trials, index, epsilon, log))
        return "Loss";
    return "Undetermined";
}

// These strings are also the keys multipleTrialsCell compares against, and both exports spell them
// out again in their header rows. A renamed, added or reordered column has to be changed in all of
// these places.
const std::vector<std::string>& multipleTrialsColumnTitles() {
    static const std::vector<std::string> titles{"Allele A Freq", "Population Size", "AA Fitness",
                                                 "Aa Fitness",    "aa Fitness",      "Time to Fix/Loss",
                                                 "Fixation/Loss"};
    return titles;
}

Value multipleTrialsCell(std::span<const DictionaryPtr> trials, int row, std::string_view columnTitle,
                         const Settings& settings, const LogSink& log) {
    if (!trialAt(trials, row))
        return {};
    // A trial without stored parameters yields an empty Value, so its cells are blank in the
    // table, whereas the exports print zeros for it.
    const auto stored = [&](const char* key) -> Value {
        const Dictionary* p = storedParams(trials, row);
        return p ? p->get(key) : Value();
    };
    if (columnTitle == "Allele A Freq")
        return stored(popGenKeys::alleleAFrequency);
    if (columnTitle == "Population Size")
        return stored(popGenKeys::populationSize);
    if (columnTitle == "AA Fitness")
        return stored(popGenKeys::genotypeAAFitness);
    if (columnTitle == "Aa Fitness")
        return stored(popGenKeys::genotypeAaFitness);
    if (columnTitle == "aa Fitness")
        return stored(popGenKeys::genotypeaaFitness);
    if (columnTitle == "Time to Fix/Loss")
        return std::int32_t{timeToFixOrLossInTrialIndex(trials, row, log)};
    if (columnTitle == "Fixation/Loss")
        return outcomeInTrialIndex(trials, row, settings.popGeneticsFixationLossThreshold, log);
    return "Unknown column";
}

std::string multipleTrialsCellText(std::span<const DictionaryPtr> trials, int row,
                                   std::string_view columnTitle, const Settings& settings,
                                   const LogSink& log) {
    // The cell's own type picks the format: a population size of 10 shows as "10", a frequency of
    // 0.5 as "0.5000", and the outcome as it is. An empty Value matches none of the three and
    // becomes empty text.
    const Value cell = multipleTrialsCell(trials, row, columnTitle, settings, log);
    if (const std::string* s = cell.string())
        return *s;
    if (const std::int32_t* i = cell.integer())
        return format("%d", *i);
    if (const double* d = cell.real())
        return format("%.4f", *d);
    return {};
}

std::string multipleTrialsText(std::span<const DictionaryPtr> trials, const Settings& settings,
                               const LogSink& log) {
    std::string text = "Allele A Freq\tPopulation Size\tAA Fitness\tAa Fitness\taa Fitness\tTime to "
                       "Fix/Loss\tFixation/Loss\n";
    // The bound on i keeps the cast to int in exportRow's argument valid. Each row has seven
    // tab-separated fields in the order of the header above.
    for (std::size_t i = 0; i < trials.size() && i <= INT_MAX; ++i) {
        const Row r = exportRow(trials, static_cast<int>(i), settings.popGeneticsFixationLossThreshold, log);
        text +=
            format("%.4f\t%d\t%.4f\t%.4f\t%.4f\t%d\t%s\n", r.alleleAFrequency, r.populationSize,
                   r.genotypeAAFitness, r.genotypeAaFitness, r.genotypeaaFitness, r.time, r.outcome.c_str());
    }
    return text;
}

std::string multipleTrialsLaTeX(std::span<const DictionaryPtr> trials, std::string_view displayName,
                                const Settings& settings, const LogSink& log) {
    // The seven c's in the column specification must match the seven titles and the seven fields
    // of each row.
    std::string text = "\\begin{table}[htbp]\n"
                       "\\centering\n"
                       "\\begin{tabular}{ccccccc}\n"
                       "Allele A Freq & Population Size & AA Fitness & Aa Fitness & aa Fitness & "
                       "Time to Fix/Loss & Fixation/Loss \\\\ \n";
    for (std::size_t i = 0; i < trials.size() && i <= INT_MAX; ++i) {
        const Row r = exportRow(trials, static_cast<int>(i), settings.popGeneticsFixationLossThreshold, log);
        // The outcome goes in unescaped because it is one of three fixed words without LaTeX
        // special characters.
        text +=
            format("%.4f & %d & %.4f & %.4f & %.4f & %d & %s \\\\ \n", r.alleleAFrequency, r.populationSize,
                   r.genotypeAAFitness, r.genotypeAaFitness, r.genotypeaaFitness, r.time, r.outcome.c_str());
    }
    text += "\\end{tabular}\n";
    // The caption is built from the display name, which may hold characters such as an underscore
    // that would break the table if they were not escaped.
    text += "\\caption{" + latexEscaped(trialsFileName(displayName)) + "}\n";
    text += "\\end{table}\n";
    return text;
}

std::string latexEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
        // These seven print as themselves after a backslash. The three characters below cannot be
        // handled that way: a double backslash is a line break, and \^ and \~ are accents.
        case '#':
        case '$':
        case '%':
        case '&':
        case '_':
        case '{':
        case '}':
            out += '\\';
            out += ch;
            break;
        case '\\':
            // The empty braces end the command name, so that a letter after it is not read as part
            // of it and a following space is not swallowed.
            out += "\\textbackslash{}";
            break;
        case '^':
            out += "\\textasciicircum{}";
            break;
        case '~':
            out += "\\textasciitilde{}";
            break;
        // Not errors, but the default font encoding would print other glyphs for them.
        case '<':
            out += "\\textless{}";
            break;
        case '>':
            out += "\\textgreater{}";
            break;
        case '|':
            out += "\\textbar{}";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::string plotWindowTitle(std::string_view displayName) {
    return "Genetics Graphics: " + std::string(displayName);
}

} // namespace orvane::popgen
