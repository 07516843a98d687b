// The predator-prey analysis of the calculated model, with the engine's equations: the positive crossing
// of the two isoclines, the eigenvalues of the Jacobian there and what they make of it, and for
// Lotka-Volterra the period of small cycles and how far the run drifted from its conserved quantity.
#pragma once

#include "Analysis.h"
#include "PredatorPreyParameters.h"

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::predatorprey {

struct Equilibrium {
    double prey = 0.0;
    double predator = 0.0;
};

// The crossing of the isoclines with both populations positive (and finite), if the model has one.
std::optional<Equilibrium> equilibrium(const PredatorPreyParameters& record);

// The Jacobian of the model's derivative function at (prey, predator): row 0 the prey's derivative, row 1
// the predator's, column 0 by prey, column 1 by predator.
using Jacobian = std::array<std::array<double, 2>, 2>;
Jacobian jacobian(const PredatorPreyParameters& record, double prey, double predator);

// The Jacobian's two eigenvalues: the one with the larger real part first, of a complex pair the one with
// the positive imaginary part.
std::array<std::complex<double>, 2> eigenvalues(const Jacobian& j);

// "stable node", "stable focus", "unstable node", "unstable focus (cycles grow or reach a limit cycle)",
// "saddle", "neutral centre (closed cycles)"; nothing when an eigenvalue is zero (the linearisation cannot
// tell). Real parts within a relative 1e-9 of the eigenvalues' size count as zero.
std::optional<std::string> stability(const std::array<std::complex<double>, 2>& eigenvalues);

// The Lotka-Volterra quantity δ·x − γ·ln x + β·y − α·ln y that the model keeps constant along a cycle.
double conservedQuantity(const PredatorPreyParameters& record, double prey, double predator);

// The lines of a run from the record as it was sent and the engine's framed output.
AnalysisLines analysis(const PredatorPreyParameters& sent, std::string_view evaluatorOutput);

} // namespace orvane::predatorprey
