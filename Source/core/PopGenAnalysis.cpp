/*
 * Turns the parameters and trials of a run into text lines that set theory beside simulation.
 * analysis() names the kind of selection from the three fitnesses, and that name decides whether
 * an equilibrium or a neutral mean time is added. The theory lines depend on the parameters alone,
 * while trialLines counts outcomes from the recorded frequencies. No state is kept between calls.
 */
#include "PopGenAnalysis.h"

#include "FixationProbability.h"
#include "Format.h"
#include "PopGenResults.h"

#include <cmath>

namespace orvane::popgen {
namespace {

// z of the two-sided 95% normal interval.
constexpr double kZ95 = 1.959963984540054;

using Outcome = FixationOrLoss::Outcome;

// Gives x ln x its limit 0 at x = 0, where 0 * log(0) would be NaN; analysis() reaches that case
// when p0 is 0 or 1.
double xLogX(double x) {
    return x > 0.0 ? x * std::log(x) : 0.0;
}

void trialLines(AnalysisLines& lines, std::span<const DictionaryPtr> trials, double epsilon) {
    int fixed = 0, lost = 0, undetermined = 0;
    double totalTime = 0.0;
    for (const DictionaryPtr& trial : trials) {
        // A null trial, or one without frequencies, falls back to a default FixationOrLoss, so it
        // counts as undetermined and still shows in the total.
        const ColumnPtr frequencies = trial ? dataSet(*trial, popGenKeys::frequency1Data) : nullptr;
        // As the comment reads each trial.
        const FixationOrLoss j = frequencies ? firstFixationOrLoss(*frequencies, epsilon) : FixationOrLoss{};
        switch (j.outcome) {
        case Outcome::Fixed:
            ++fixed;
            totalTime += j.generation;
            break;
        case Outcome::Lost:
            ++lost;
            totalTime += j.generation;
            break;
        case Outcome::Undetermined:
            ++undetermined;
            break;
        }
    }
    lines.push_back(format("Trials: %d (fixed %d, lost %d, undetermined %d)", fixed + lost + undetermined,
                           fixed, lost, undetermined));
    // Undetermined trials stay out of the fraction, the interval and the mean time; with no
    // decided trial, n would be 0 and the divisions meaningless.
    const int decided = fixed + lost;
    if (decided == 0)
        return;
    // Wilson's score interval keeps within [0, 1] and stays honest for few trials or a fraction near 0 or 1.
    const double n = decided;
    const double p = fixed / n;
    const double z2 = kZ95 * kZ95;
    // With 0 fixed of 10 decided, centre and half are both about 0.1388, so the interval prints as
    // 0.0000 to 0.2775.
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = kZ95 / (1.0 + z2 / n) * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    lines.push_back(format("Fixation fraction (trials): %.4f", p));
    lines.push_back(format("Fixation fraction 95%% interval: %.4f to %.4f", std::max(0.0, centre - half),
                           std::min(1.0, centre + half)));
    lines.push_back(format("Mean time to fixation or loss (trials): %.1f generations", totalTime / n));
}

} // namespace

// The strict comparisons leave ties between two neighbours to the directional case: fitnesses 1, 1
// and 0.8 favour A.
std::string selectionKind(double wAA, double wAa, double waa) {
    if (wAA == wAa && wAa == waa)
        return "none";
    if (wAa > wAA && wAa > waa)
        return "overdominance";
    if (wAa < wAA && wAa < waa)
        return "underdominance";
    // Monotone in the number of A alleles, not all equal.
    return wAA >= waa ? "directional, favouring A" : "directional, favouring a";
}

AnalysisLines analysis(const PopGenParameters& sent, std::span<const DictionaryPtr> trials, double epsilon) {
    const bool selection = sent.simulateGeneticSelection != 0;
    const bool drift = sent.drift != 0;
    const double wAA = selection ? sent.genotypeAAFitness : 1.0;
    const double wAa = selection ? sent.genotypeAaFitness : 1.0;
    const double waa = selection ? sent.genotypeaaFitness : 1.0;
    const std::string kind = selectionKind(wAA, wAa, waa);

    AnalysisLines lines;
    lines.push_back("Selection: " + kind);
    if (kind == "overdominance" || kind == "underdominance") {
        // Both heterozygote differences have the same sign here, so the denominator is not zero
        // and the result lies between 0 and 1: fitnesses 0.8, 1.0 and 0.6 give 0.4 / 0.6 = 0.6667.
        lines.push_back(format("Equilibrium frequency: %.4f", (wAa - waa) / (2.0 * wAa - wAA - waa)));
        lines.push_back(std::string("Equilibrium stability: ") +
                        (kind == "overdominance" ? "stable" : "unstable"));
    }
    const double N = sent.populationSize;
    const double p0 = sent.alleleAFrequency;
    if (drift && N > 0.0 && p0 >= 0.0 && p0 <= 1.0) {
        lines.push_back(
            format("Fixation probability (theory): %.4f", fixationProbability(p0, N, wAA - wAa, wAa - waa)));
        // The formula holds for the neutral case: p0 = 0.5 and N = 10 give about 27.7 generations.
        // With p0 at 0 or 1 the product is -0.0, hence withoutNegativeZero.
        if (kind == "none")
            lines.push_back(format("Mean time to fixation or loss (theory): %.1f generations",
                                   withoutNegativeZero(-4.0 * N * (xLogX(p0) + xLogX(1.0 - p0)))));
    }
    if (trials.size() > 1)
        trialLines(lines, trials, epsilon);
    return lines;
}

} // namespace orvane::popgen
