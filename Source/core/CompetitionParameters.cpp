/*
 * Prepares a competition record for a calculation: a fresh seed, the Evaluator's argument list, a
 * readable report and a check on the amount of output. The report and the check leave the record
 * as it is, while building the arguments moves its seed on. Both texts take the stability
 * threshold from the settings, so the record's epsilon appears in neither.
 */
#include "CompetitionParameters.h"

#include <algorithm>

#include "Format.h"
#include "Value.h"

#include <ctime>

namespace orvane {

CompetitionParameters CompetitionParameters::newDocument() {
    CompetitionParameters p;
    // The detour through the unsigned type wraps instead of overflowing: 2147483648 seconds
    // becomes -2147483648.
    p.randomSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    return p;
}

std::vector<std::string> CompetitionParameters::argumentsForEvaluator(const Settings& settings) {
    // The values follow the record's field order, with the setting's threshold in epsilon's place.
    // %lf keeps six decimals and the threshold gets eight, so 0.00000025 is not flattened to
    // 0.000000.
    std::vector<std::string> args{
        format("%d", 4),
        format("%lf", timeIntervals),
        format("%lf", initialPopulation1),
        format("%lf", rateOfIncrease1),
        format("%lf", competitionCoefficient1),
        format("%lf", carryingCapacity1),
        format("%lf", initialPopulation2),
        format("%lf", rateOfIncrease2),
        format("%lf", competitionCoefficient2),
        format("%lf", carryingCapacity2),
        format("%.8f", settings.competitionStabilityThreshold),
        format("%d", integratorType),
        format("%lf", pointStep),
        format("%d", randomSeed),
    };
    // Stepped only once the list is built; any earlier, this run would already get the next run's
    // seed.
    randomSeed = nextSeed(randomSeed);
    return args;
}

std::string CompetitionParameters::parametersReport(const Settings& settings) const {
    std::string report = "Competition:\n\n";
    report += format("Time Intervals: %.1lf\n", timeIntervals);
    report += "Species 1:\n";
    report += format("  Initial Population Size: %.1lf\n", initialPopulation1);
    report += format("  Rate of Increase: %.3lf\n", rateOfIncrease1);
    // Truncated, not rounded; saturated so that a huge or NaN capacity from a file stays defined.
    report += format("  Carrying Capacity: %d\n", truncatedInt(carryingCapacity1));
    report += format("  Competition Coefficient: %.3lf\n", competitionCoefficient1);
    report += "Species 2:\n";
    report += format("  Initial Population Size: %.1lf\n", initialPopulation2);
    report += format("  Rate of Increase: %.3f\n", rateOfIncrease2);
    report += format("  Carrying Capacity: %d\n", truncatedInt(carryingCapacity2));
    report += format("  Competition Coefficient: %.3lf\n", competitionCoefficient2);
    report += format("Epsilon: %.12lf\n", settings.competitionStabilityThreshold);
    if (integratorType == kCompetitionEuler)
        report += "Euler forward Integration\n";
    else if (integratorType == kCompetitionRungeKutta)
        report += "Runge-Kutta Integration\n";
    report += format("Point step: %lf", pointStep);
    return report;
}

std::optional<WorkRefusal> CompetitionParameters::workRefusal() const {
    // Rests on the time span and the point step alone and uses up no seed, so it can be asked
    // before the arguments are built.
    return refuseRows(rowsOverTime(timeIntervals, pointStep), "the time intervals, or raise the point step");
}

} // namespace orvane
