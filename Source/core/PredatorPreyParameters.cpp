/*
 * Supplies what surrounds a predator-prey calculation: the starting values, the Evaluator's
 * arguments, a readable report and a size check. The model code selects the starting values and
 * the report's optional lines, while the argument list has one shape for every model. Building the
 * arguments changes the record, because it moves the seed on; the report and the size check leave
 * it untouched. The epsilon setting comes from the caller both times, so pass the same value if
 * the report is to match what was sent.
 */
#include "PredatorPreyParameters.h"

#include <algorithm>

#include "Format.h"

namespace orvane {

// A field that a case does not assign keeps its member initialiser, so a Lotka-Volterra record has
// a carrying capacity of 0.
PredatorPreyParameters PredatorPreyParameters::defaults(int model) {
    PredatorPreyParameters p;
    p.initialPreyPopulation = 20.0;
    p.initialPredatorPopulation = 4.0;
    p.integratorType = 1;
    switch (model) {
    case kLeslie:
        p.modelType = kLeslie;
        p.timeIntervals = 100.0;
        p.preyBirthRate = 1.0;
        p.predatorDeathRate = 0.3;
        p.predatorEnergyEfficiency = 0.0;
        p.preyCaptureProbability = 0.5;
        p.criticalPreyDensity = 4.0;
        p.preyCarryingCapacity = 100.0;
        p.pointStep = 0.1;
        break;
    case kHollingI:
        p.modelType = kHollingI;
        // 2000 time units at a point step of 5 make 400 steps; the Leslie values make 1000 (100 /
        // 0.1).
        p.timeIntervals = 2000.0;
        p.preyBirthRate = 0.1;
        p.predatorDeathRate = 0.05;
        p.predatorEnergyEfficiency = 0.02;
        p.preyCaptureProbability = 0.3;
        p.preyCarryingCapacity = 100.0;
        p.maxPredatorAttackRate = 0.5;
        // With these values the isocline's gain d·m/(b·e) − 1 is 0.025/0.006 − 1 ≈ 3.17, so the
        // vertical predator line stands at 70/3.17 ≈ 22.1, within the carrying capacity of 100.
        p.halfAttackRateDensity = 70.0;
        p.pointStep = 5.0;
        break;
    case kHollingII:
        p.modelType = kHollingII;
        p.timeIntervals = 2000.0;
        p.preyBirthRate = 0.2;
        p.predatorDeathRate = 0.04;
        p.predatorEnergyEfficiency = 0.01;
        p.preyCaptureProbability = 0.7;
        p.preyCarryingCapacity = 100.0;
        p.maxPredatorAttackRate = 0.3;
        p.halfAttackRateDensity = 1.0;
        p.pointStep = 5.0;
        break;
    // Also the path for kLotkaVolterra itself. Storing the constant instead of the argument keeps
    // modelType a known code: defaults(7) stores 0, not 7.
    default:
        p.modelType = kLotkaVolterra;
        p.timeIntervals = 10.0;
        p.preyBirthRate = 1.0;
        p.predatorDeathRate = 0.5;
        p.predatorEnergyEfficiency = 0.02;
        p.preyCaptureProbability = 0.3;
        p.pointStep = 0.1;
        break;
    }
    return p;
}

std::vector<std::string> PredatorPreyParameters::argumentsForEvaluator(double epsilonSetting) {
    // Arguments go by position, so fields the model does not use are sent too. "%lf" keeps six
    // decimals: a rate of 0.0000004 is sent as "0.000000".
    std::vector<std::string> args{
        format("%d", 1),
        format("%d", modelType),
        format("%lf", timeIntervals),
        format("%lf", initialPreyPopulation),
        format("%lf", initialPredatorPopulation),
        format("%lf", preyBirthRate),
        format("%lf", predatorDeathRate),
        format("%lf", predatorEnergyEfficiency),
        format("%lf", preyCaptureProbability),
        format("%lf", criticalPreyDensity),
        format("%lf", preyCarryingCapacity),
        format("%lf", maxPredatorAttackRate),
        format("%lf", halfAttackRateDensity),
        // The engine reads this word and ignores it.
        format("%.8f", epsilonSetting),
        format("%d", integratorType),
        format("%lf", pointStep),
        format("%d", randomSeed),
    };
    // The old seed is already text in args, so this step affects the next call only.
    randomSeed = nextSeed(randomSeed);
    return args;
}

std::string PredatorPreyParameters::parametersReport(double epsilonSetting) const {
    std::string report = "Predator-Prey:\n\n";
    switch (modelType) {
    case kLotkaVolterra:
        report += "Lotka-Volterra Model\n";
        break;
    case kLeslie:
        report += "Leslie Model\n";
        break;
    case kHollingI:
        report += "Holling I Model\n";
        break;
    case kHollingII:
        report += "Holling II Model\n";
        break;
    // An unknown model gets no title and, in the second switch, no model-specific lines; the
    // common lines still appear.
    default:
        break;
    }
    report += format("Time Intervals: %.2lf\n", timeIntervals);
    report += format("Initial Prey Population: %.2lf\n", initialPreyPopulation);
    report += format("Initial Predator Population: %.2lf\n", initialPredatorPopulation);
    report += format("Prey Birth Rate: %.3lf\n", preyBirthRate);
    report += format("Predator Death Rate: %.3lf\n", predatorDeathRate);
    // Every model reports the efficiency, the Leslie model too, which does not use it.
    report += format("Predator Energy Efficiency: %.4f\n", predatorEnergyEfficiency);
    switch (modelType) {
    case kLotkaVolterra:
        report += format("Prey Capture Probability: %.3lf\n", preyCaptureProbability);
        break;
    case kLeslie:
        report += format("Prey Capture Probability: %.3lf\n", preyCaptureProbability);
        report += format("Critical Prey Density: %.3lf\n", criticalPreyDensity);
        report += format("Prey Carrying Capacity: %.3lf\n", preyCarryingCapacity);
        break;
    case kHollingI:
    case kHollingII:
        // The Holling models use the capture probability (in their loss term) but do not report it.
        report += format("Prey Carrying Capacity: %.3lf\n", preyCarryingCapacity);
        report += format("Maximum Predator Attack Rate: %.3lf\n", maxPredatorAttackRate);
        report += format("1/2 Saturation Attack Rate: %.3lf\n", halfAttackRateDensity);
        break;
    default:
        break;
    }
    report += format("Epsilon: %.8lf\n", epsilonSetting);
    if (integratorType == 0)
        report += "Euler forward Integration\n";
    else if (integratorType == 1)
        report += "Runge-Kutta Integration\n";
    // The missing newline matters to generatedPlotCode, which adds its own before "END VERBATIM".
    report += format("Point step: %lf", pointStep);
    return report;
}

// Only the duration and the step decide the row count. Being const, the check can run before
// argumentsForEvaluator without spending a seed.
std::optional<WorkRefusal> PredatorPreyParameters::workRefusal() const {
    return refuseRows(rowsOverTime(timeIntervals, pointStep), "the time intervals, or raise the point step");
}

} // namespace orvane
