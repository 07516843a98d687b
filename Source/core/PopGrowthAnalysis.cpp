#include "PopGrowthAnalysis.h"

#include "Format.h"
#include "PopGrowthResults.h"

#include <cmath>
#include <numbers>

namespace orvane::popgrowth {
namespace {

void trialLines(AnalysisLines& lines, std::span<const DictionaryPtr> trials, double epsilon) {
    double sum = 0.0;
    int withRows = 0, extinct = 0;
    std::vector<double> finals;
    for (const DictionaryPtr& trial : trials) {
        const ColumnPtr sizes = trial ? dataSetNamed(*trial, kPopulation) : nullptr;
        if (!sizes || sizes->empty())
            continue;
        finals.push_back(sizes->back());
        sum += sizes->back();
        ++withRows;
        if (sizes->back() < epsilon)
            ++extinct;
    }
    lines.push_back(format("Trials: %d", static_cast<int>(trials.size())));
    if (withRows == 0)
        return;
    const double mean = sum / withRows;
    // The sample standard deviation: the trials are a sample of what the model can do.
    double squares = 0.0;
    for (double n : finals)
        squares += (n - mean) * (n - mean);
    const double sd = withRows > 1 ? std::sqrt(squares / (withRows - 1)) : 0.0;
    lines.push_back(format("Mean N(T): %.6g", mean));
    lines.push_back(format("Standard deviation of N(T): %.6g", sd));
    lines.push_back(format("Extinct trials: %d", extinct));
}

} // namespace

double exactSize(std::int32_t modelType, double N0, double r, double K, double t) {
    const double rt = r * t;
    if (modelType == kModelExponential)
        return N0 * std::exp(rt);
    // Divided through by e^(rt) when it is large, so that neither part overflows.
    if (rt > 0.0)
        return K * N0 / (N0 + (K - N0) * std::exp(-rt));
    const double e = std::exp(rt);
    return K * N0 * e / (K + N0 * (e - 1.0));
}

std::string delayRegime(double rTau) {
    if (rTau < 1.0 / std::numbers::e)
        return "monotone approach to K";
    if (rTau < std::numbers::pi / 2.0)
        return "damped oscillations";
    return "sustained oscillations (limit cycle)";
}

std::string discreteRegime(double r) {
    if (r <= 1.0)
        return "monotone";
    if (r <= 2.0)
        return "damped oscillations";
    if (r <= 2.449)
        return "2-cycle";
    if (r <= 2.5699)
        return "4-cycle and beyond";
    return "chaos";
}

AnalysisLines analysis(const PopGrowthParameters& sent, bool stochastic,
                       std::span<const DictionaryPtr> trials, const Settings& settings) {
    const bool exponential = sent.modelType == kModelExponential;
    const bool logistic = sent.modelType == kModelLogistic;
    const double r = sent.rateOfIncrease;
    const double tau = sent.growthTimeLag;
    // What the engine was sent: a deterministic run has no noise, and a distribution of 0 means none.
    const bool noisyR = stochastic && sent.rateOfIncreaseErrorDistributionType != kDistributionFixed &&
                        sent.rateOfIncreaseErrorSize != 0.0;
    const bool noisyK = stochastic && sent.carryingCapacityErrorDistributionType != kDistributionFixed &&
                        sent.carryingCapacityErrorSize != 0.0;
    // The engine's own rule for its closed form; otherwise it steps.
    const bool stepped = sent.differenceEquation != 0 || noisyR || noisyK || tau != 0.0;
    // Only the logistic model looks back; the exponential one ignores the lag.
    const bool lagged = logistic && tau != 0.0;

    AnalysisLines lines;
    const DictionaryPtr last = trials.empty() ? nullptr : trials.back();
    if ((exponential || logistic) && !noisyR && !(logistic && noisyK) && !lagged) {
        const double T = sent.timeIntervals;
        const double N0 = sent.initialPopulation;
        const double K = sent.carryingCapacity;
        lines.push_back(format("Exact N(T): %.6g", exactSize(sent.modelType, N0, r, K, T)));
        const ColumnPtr times = last ? dataSetNamed(*last, kTimeIntervals) : nullptr;
        const ColumnPtr sizes = last ? dataSetNamed(*last, kPopulation) : nullptr;
        // A run that stopped early (extinction, K reached) has no value at T: its last row lies more than
        // half a step before T.
        if (stepped && times && sizes && !times->empty() && sizes->size() == times->size() &&
            times->back() > T - sent.pointStep / 2.0) {
            const double exact = exactSize(sent.modelType, N0, r, K, times->back());
            if (exact != 0.0 && std::isfinite(exact))
                lines.push_back(format("Integration error at T: %.3g%%",
                                       withoutNegativeZero((sizes->back() - exact) / exact * 100.0)));
        }
    }
    if (exponential && r > 0.0)
        lines.push_back(format("Doubling time: %.6g", std::numbers::ln2 / r));
    else if (exponential && r < 0.0)
        lines.push_back(format("Halving time: %.6g", std::numbers::ln2 / -r));
    if (lagged && tau > 0.0 && r > 0.0) {
        lines.push_back("Delay regime: " + delayRegime(r * tau));
        lines.push_back(format("r times lag: %.4f", r * tau));
    }
    if (logistic && !lagged && sent.differenceEquation != 0 && sent.integratorType == 0 &&
        sent.pointStep == 1.0 && r > 0.0)
        lines.push_back("Discrete regime: " + discreteRegime(r));
    if (trials.size() > 1)
        trialLines(lines, trials, settings.popGrowthCapacityOrExtinctionThreshold);
    return lines;
}

} // namespace orvane::popgrowth
