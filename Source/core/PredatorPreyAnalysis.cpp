/*
 * Works out what a parameter record implies for its populations and, for Lotka-Volterra, measures
 * how well a run kept to it. analysis() drives the chain: the equilibrium feeds the Jacobian,
 * whose ordered eigenvalues feed both the printed text and the stability label, and the run's
 * first and last rows feed the drift. No state is kept between calls. The equations are written
 * out separately for the equilibrium, the Jacobian and the conserved quantity, so a change to a
 * model has to be made in all of them.
 */
#include "PredatorPreyAnalysis.h"

#include "Format.h"
#include "PlotCodeParser.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::predatorprey {
namespace {

// The engine's model variables: α prey birth rate, β capture probability, γ the predator death rate
// argument, δ = β·energy efficiency, K prey carrying capacity, c critical prey density, A maximum attack
// rate, H half attack rate density. In the Holling models γ multiplies the attack term and δ is the loss.
struct Model {
    // delta is derived: a capture probability of 0.01 with an energy efficiency of 0.5 gives
    // 0.005.
    double alpha, beta, gamma, delta, K, c, A, H;
    explicit Model(const PredatorPreyParameters& r)
        : alpha(r.preyBirthRate), beta(r.preyCaptureProbability), gamma(r.predatorDeathRate),
          delta(r.preyCaptureProbability * r.predatorEnergyEfficiency), K(r.preyCarryingCapacity),
          c(r.criticalPreyDensity), A(r.maxPredatorAttackRate), H(r.halfAttackRateDensity) {}
};

// Relative to the eigenvalues' size, what counts as a zero part.
constexpr double kNegligible = 1e-9;

// NaN is refused too, since comparing it gives false. equilibrium() relies on this: its divisions
// are unguarded, and a zero divisor arrives here as an infinity, a NaN or a value that is not
// positive.
bool positive(double v) {
    return v > 0.0 && std::isfinite(v);
}

// A part within `negligible` of 0 is rounding (a centre's real part, a node's imaginary one) and prints
// as 0, as stability() reads it.
std::string complexText(std::complex<double> z, double negligible) {
    // With eigenvalues 1e-17 ± 0.5i the limit is 5e-10, so the first prints as "0+0.5i". A
    // negative zero also becomes plain 0.
    const auto shown = [&](double v) { return std::fabs(v) <= negligible ? 0.0 : v; };
    return format("%.4g%+.4gi", shown(z.real()), shown(z.imag()));
}

} // namespace

std::optional<Equilibrium> equilibrium(const PredatorPreyParameters& record) {
    const Model m(record);
    double x = 0.0, y = 0.0;
    switch (record.modelType) {
    case kLotkaVolterra:
        x = m.gamma / m.delta;
        y = m.alpha / m.beta;
        break;
    case kLeslie:
        // Predator isocline y = x/c; on the prey isocline α·(1 − x/K) = β·y.
        x = m.alpha / (m.alpha / m.K + m.beta / m.c);
        // With α = 1, K = 100, β = 0.1 and c = 10, x is 1/(0.01 + 0.01) = 50 and y is 5; both
        // sides of the prey isocline are then 0.5.
        y = x / m.c;
        break;
    case kHollingI:
        // Predator isocline: the attack term A·x/(H + x) reaches δ/γ.
        x = m.H * m.delta / (m.gamma * m.A - m.delta);
        // The prey isocline solved for y. With positive parameters, x above K makes 1 − x/K
        // negative, so no equilibrium is reported. H = 20, δ = 0.1, γ = 0.5, A = 1, α = 1 and K =
        // 50 give x = 2/0.4 = 5 and y = 0.9·25 = 22.5.
        y = m.alpha * (1.0 - x / m.K) * (m.H + x) / m.A;
        break;
    case kHollingII: {
        // Predator isocline y = k·x; the prey isocline then fixes x.
        const double gain = m.gamma * m.A - m.delta;
        // Along y = k·x the prey's relative loss A·y/(H·y + x) is the constant gain/(γ·H), so α·(1
        // − x/K) equals it at a single x.
        x = m.K * (1.0 - gain / (m.H * m.alpha * m.gamma));
        y = x * gain / (m.delta * m.H);
        break;
    }
    default:
        return std::nullopt;
    }
    if (!positive(x) || !positive(y))
        return std::nullopt;
    return Equilibrium{x, y};
}

// The caller must keep x from being 0 for Leslie, and H·y + x for Holling II, as both are
// divisors. An unknown model gives four zeros.
Jacobian jacobian(const PredatorPreyParameters& record, double x, double y) {
    const Model m(record);
    switch (record.modelType) {
    case kLotkaVolterra:
        return {{{m.alpha - m.beta * y, -m.beta * x}, {m.delta * y, -(m.gamma - m.delta * x)}}};
    case kLeslie:
        // The predator's equation is γ·y·(1 − c·y/x). At the equilibrium c·y/x is 1, which makes
        // the last entry −γ.
        return {{{m.alpha - 2.0 * m.alpha * x / m.K - m.beta * y, -m.beta * x},
                 {m.gamma * m.c * y * y / (x * x), m.gamma - 2.0 * m.gamma * m.c * y / x}}};
    case kHollingI: {
        const double attack = m.A * x / (m.H + x);
        const double attackByPrey = m.A * m.H / ((m.H + x) * (m.H + x));
        return {{{m.alpha - 2.0 * m.alpha * x / m.K - attackByPrey * y, -attack},
                 {m.gamma * attackByPrey * y, attack * m.gamma - m.delta}}};
    }
    case kHollingII: {
        const double s = m.H * y + x;
        const double attack = m.A * x / s;
        const double attackByPrey = m.A * m.H * y / (s * s);
        const double attackByPredator = -m.A * m.H * x / (s * s);
        return {{{m.alpha - 2.0 * m.alpha * x / m.K - attackByPrey * y, -(attackByPredator * y + attack)},
                 {m.gamma * attackByPrey * y, attack * m.gamma - m.delta + m.gamma * attackByPredator * y}}};
    }
    default:
        return {};
    }
}

std::array<std::complex<double>, 2> eigenvalues(const Jacobian& j) {
    Eigen::Matrix2d matrix;
    matrix << j[0][0], j[0][1], j[1][0], j[1][1];
    // The false skips the eigenvectors, which nothing here reads.
    const Eigen::EigenSolver<Eigen::Matrix2d> solver(matrix, false);
    std::array<std::complex<double>, 2> values{solver.eigenvalues()[0], solver.eigenvalues()[1]};
    // stability() depends on this order: it takes the imaginary part from the first value and
    // looks for a saddle with the positive root first.
    std::sort(values.begin(), values.end(), [](std::complex<double> p, std::complex<double> q) {
        return p.real() != q.real() ? p.real() > q.real() : p.imag() > q.imag();
    });
    return values;
}

std::optional<std::string> stability(const std::array<std::complex<double>, 2>& values) {
    // The tolerance scales with the larger eigenvalue, so slow and fast models are judged alike.
    // For −1e-12 ± 0.5i it is 5e-10, and the real part counts as 0: a centre, not a stable focus.
    const double tolerance = kNegligible * std::max(std::abs(values[0]), std::abs(values[1]));
    const auto sign = [&](double v) { return v > tolerance ? 1 : v < -tolerance ? -1 : 0; };
    if (sign(values[0].imag()) != 0) {
        switch (sign(values[0].real())) {
        case -1:
            return "stable focus";
        case 1:
            return "unstable focus (cycles grow or reach a limit cycle)";
        default:
            return "neutral centre (closed cycles)";
        }
    }
    const int first = sign(values[0].real());
    const int second = sign(values[1].real());
    if (first < 0 && second < 0)
        return "stable node";
    if (first > 0 && second > 0)
        return "unstable node";
    if (first > 0 && second < 0)
        return "saddle";
    // With the larger real part first, what gets here has a real part that counts as zero.
    return std::nullopt;
}

// Both populations must be above 0 for the logarithms; analysis() checks this before each call.
double conservedQuantity(const PredatorPreyParameters& record, double x, double y) {
    const Model m(record);
    return m.delta * x - m.gamma * std::log(x) + m.beta * y - m.alpha * std::log(y);
}

AnalysisLines analysis(const PredatorPreyParameters& sent, std::string_view evaluatorOutput) {
    AnalysisLines lines;
    const std::optional<Equilibrium> e = equilibrium(sent);
    if (!e) {
        lines.push_back("Equilibrium: none");
    } else {
        lines.push_back(format("Equilibrium: prey = %.4f, predator = %.4f", e->prey, e->predator));
        const auto values = eigenvalues(jacobian(sent, e->prey, e->predator));
        // The same limit as in stability(), so a part printed as 0 is one the label also treated
        // as 0.
        const double negligible = kNegligible * std::max(std::abs(values[0]), std::abs(values[1]));
        lines.push_back("Eigenvalues: " + complexText(values[0], negligible) + ", " +
                        complexText(values[1], negligible));
        if (const std::optional<std::string> s = stability(values))
            lines.push_back("Stability: " + *s);
    }
    if (sent.modelType != kLotkaVolterra)
        return lines;

    // The Lotka-Volterra eigenvalues at the equilibrium are ±i·√(α·γ), hence a period of
    // 2π/√(α·γ): α = 1 and γ = 0.25 give 12.57. The test keeps the root and the division valid.
    const double alphaGamma = sent.preyBirthRate * sent.predatorDeathRate;
    if (alphaGamma > 0.0)
        lines.push_back(
            format("Period of small cycles: %.4g", 2.0 * std::numbers::pi / std::sqrt(alphaGamma)));

    Dictionary root;
    parsePlotCode(evaluatorOutput, root);
    const Column* prey = root.get("Prey").column();
    const Column* predator = root.get("Predator").column();
    // The empty test must come before front(), and equal sizes make the last rows belong to the
    // same time. The negated comparisons also turn away NaN.
    if (!prey || !predator || prey->empty() || predator->size() != prey->size() || !(prey->front() > 0.0) ||
        !(predator->front() > 0.0))
        return lines;
    const double start = conservedQuantity(sent, prey->front(), predator->front());
    // A population that reached 0 took the quantity to infinity: the drift is unbounded.
    const double end = prey->back() > 0.0 && predator->back() > 0.0
                           ? conservedQuantity(sent, prey->back(), predator->back())
                           : std::numeric_limits<double>::infinity();
    if (start == 0.0 || !std::isfinite(start))
        return lines;
    // Dividing by the absolute value keeps the sign of the change: from −2 to −1.9 is +5%, a rise,
    // though the quantity is negative.
    const double drift = (end - start) / std::fabs(start) * 100.0;
    lines.push_back(format("Conserved quantity drift: %.3g%%", withoutNegativeZero(drift)));
    // Written as a negation so that a NaN drift brings the advice as well as an infinite one.
    if (!(std::fabs(drift) <= 1.0))
        lines.push_back(sent.integratorType == 0
                            ? "The integrator, not the model, is changing the cycles: the model keeps this "
                              "quantity constant. Try Runge-Kutta or a smaller step."
                            : "The integrator, not the model, is changing the cycles: the model keeps this "
                              "quantity constant. Try a smaller step.");
    return lines;
}

} // namespace orvane::predatorprey
