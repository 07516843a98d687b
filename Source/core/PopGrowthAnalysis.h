// The population growth analysis: the continuous model's exact size at T and how far a stepped run is
// from it, the doubling or halving time, the regime of the delayed and of the discrete logistic model,
// and the spread of the final sizes over several trials.
#pragma once

#include "Analysis.h"
#include "PopGrowthParameters.h"
#include "Value.h"

#include <span>
#include <string>

namespace orvane::popgrowth {

// The closed form of the continuous model at time t: N0·e^(rt) for the exponential model,
// K·N0·e^(rt)/(K + N0·(e^(rt) − 1)) for the logistic one (evaluated so that a large rt does not overflow).
double exactSize(std::int32_t modelType, double N0, double r, double K, double t);

// "monotone approach to K" (rτ < 1/e), "damped oscillations" (below π/2), "sustained oscillations (limit
// cycle)".
std::string delayRegime(double rTau);
// The logistic map N + r·N·(1 − N/K): "monotone" (r ≤ 1), "damped oscillations" (≤ 2), "2-cycle"
// (≤ 2.449), "4-cycle and beyond" (≤ 2.5699), "chaos"; r is taken to be positive.
std::string discreteRegime(double r);

// The lines of a run. `sent` is the record as its arguments were made and `stochastic` the window's
// choice with it (a deterministic run sends no noise); `trials` are all trial records of the run;
// extinction is judged with the growth threshold of `settings`.
AnalysisLines analysis(const PopGrowthParameters& sent, bool stochastic,
                       std::span<const DictionaryPtr> trials, const Settings& settings);

} // namespace orvane::popgrowth
