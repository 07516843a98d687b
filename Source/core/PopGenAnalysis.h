// The population genetics analysis: the kind of selection the fitnesses make, the equilibrium of over- and
// underdominance, the diffusion theory of fixation under drift, and what the run's trials show against it.
#pragma once

#include "Analysis.h"
#include "PopGenParameters.h"
#include "Value.h"

#include <span>
#include <string>

namespace orvane::popgen {

// "none" (all three equal), "overdominance", "underdominance", "directional, favouring A" or
// "directional, favouring a".
std::string selectionKind(double wAA, double wAa, double waa);

// The lines of a run. `sent` is the record as its arguments were made: without selection the engine got
// fitnesses of 1, without drift no drift and one trial. `trials` are all trial records of the run (also
// the one of a single-trial run, which the trials table does not keep); each trial is judged as the
// comment judges, at the first generation within `epsilon` of 0 or 1.
AnalysisLines analysis(const PopGenParameters& sent, std::span<const DictionaryPtr> trials, double epsilon);

} // namespace orvane::popgen
