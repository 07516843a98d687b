// The competition analysis: the outcome that Lotka-Volterra theory predicts from the carrying capacities
// and the competition coefficients, the coexistence equilibrium, and what the run's last values show.
#pragma once

#include "Analysis.h"
#include "CompetitionParameters.h"
#include "Settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane::competition {

// a12 weighs species 2 in species 1's equation (competition coefficient 2), a21 species 1 in species 2's
// (competition coefficient 1), as the engine uses them. From K1 against a12·K2 and K2 against a21·K1:
// "species 1 excludes species 2", "species 2 excludes species 1", "stable coexistence", "unstable
// coexistence (the winner depends on the start)", or, when both isoclines coincide, "neutral (the
// isoclines coincide)". Nothing outside the model's domain (a rate or capacity not positive, a
// coefficient negative).
std::optional<std::string> theoreticalOutcome(double r1, double r2, double K1, double K2, double a12,
                                              double a21);

// The lines of a run from the record as it was sent and the engine's framed output. A species counts as
// present at the end when its last value is above 1% of its carrying capacity and above the stability
// threshold of `settings`.
AnalysisLines analysis(const CompetitionParameters& sent, std::string_view evaluatorOutput,
                       const Settings& settings);

} // namespace orvane::competition
