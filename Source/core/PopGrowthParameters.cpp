/*
 * Turns a growth record into what leaves it: the engine's argument list, a readable report, the
 * dictionary kept with a trial, and a check of the run's size before it starts. The argument list
 * and the report take the extinction threshold from the settings, so both show the same number.
 * Building the arguments is the one step here that changes the record, because it moves the random
 * seed on. Code that needs the seed of the coming run has to read it before that call.
 */
#include "PopGrowthParameters.h"

#include <algorithm>

#include "Format.h"

#include <climits>
#include <cmath>

namespace orvane {
namespace {

namespace k = popGrowthKeys;

// The report's "%ld" values: the nearest integer, halves to even; saturated at the range, NaN as 0.
long roundedHalfToEven(double value) {
    // NaN has to go first: both range tests below are false for it, and converting NaN to an
    // integer is undefined.
    if (std::isnan(value))
        return 0;
    double r = std::round(value); // halves away from zero ...
    // 2.5 first rounds to 3, then becomes 2 * round(1.25) = 2; 3.5 gives 2 * round(1.75) = 4. An
    // infinite value fails this test, since infinity minus infinity is NaN, and is caught by the
    // limits below.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0); // ... except that a half goes to the even neighbour
    // With a 64-bit long, LONG_MAX as a double rounds up to 2^63, which no longer fits, so
    // equality has to saturate too.
    if (r >= static_cast<double>(LONG_MAX))
        return LONG_MAX;
    if (r <= static_cast<double>(LONG_MIN))
        return LONG_MIN;
    return static_cast<long>(r);
}

const char* errorDistributionLine(std::int32_t type, const char* normal, const char* uniform,
                                  const char* fixed) {
    // The texts are passed as normal, uniform, fixed, which is the reverse of the numeric codes. A
    // code outside the three adds nothing to the report, not even a blank line.
    switch (type) {
    case kDistributionNormal:
        return normal;
    case kDistributionUniform:
        return uniform;
    case kDistributionFixed:
        return fixed;
    default:
        return "";
    }
}

} // namespace

std::vector<std::string> PopGrowthParameters::argumentsForEvaluator(bool stochastic,
                                                                    const Settings& settings) {
    // The arguments are positional, so their order is part of the contract with the engine. "%lf"
    // keeps six decimals: a rate of 0.0000004 is sent as 0.000000.
    std::vector<std::string> args{
        format("%d", 0),
        format("%lf", timeIntervals),
        format("%lf", initialPopulation),
        format("%lf", rateOfIncrease),
        format("%lf", stochastic ? rateOfIncreaseErrorSize : 0.0),
        format("%d", rateOfIncreaseErrorDistributionType),
        format("%d", differenceEquation),
        format("%lf", growthTimeLag),
        format("%lf", carryingCapacity),
        format("%lf", stochastic ? carryingCapacityErrorSize : 0.0),
        format("%d", carryingCapacityErrorDistributionType),
        format("%d", numberOfTrials),
        format("%d", timeToK),
        // Not the record's multipleTrials: the engine runs numberOfTrials trials whenever that is positive.
        format("%d", numberOfTrials > 0 ? 1 : 0),
        format("%d", modelType),
        // The threshold comes from the settings; the record's epsilon is never sent.
        format("%.8f", settings.popGrowthCapacityOrExtinctionThreshold),
        format("%d", integratorType),
        format("%lf", pointStep),
        format("%d", randomSeed),
    };
    // This must follow the list, which has already turned the current seed into text. A
    // deterministic run moves the seed on as well.
    randomSeed = nextSeed(randomSeed);
    return args;
}

std::string PopGrowthParameters::parametersReport(const Settings& settings) const {
    std::string report = "Population Growth:\n\n";
    report += format("Time Intervals: %ld\n", roundedHalfToEven(timeIntervals));
    report += format("Initial Population Size: %ld\n", roundedHalfToEven(initialPopulation));
    // Two decimals are for reading only: a rate of 0.004 appears as 0.00 here but is sent to the
    // engine as 0.004000.
    report += format("Rate of Increase: %.2f\n", rateOfIncrease);
    report += format("Rate of Increase Error Size: %.2f\n", rateOfIncreaseErrorSize);
    report += errorDistributionLine(rateOfIncreaseErrorDistributionType,
                                    "Normal error distribution for reate of increase\n",
                                    "Uniform error distribution for rate of increase\n",
                                    "\"Fixed\" distribution for rate of increase error (no error)\n");
    report += format("Growth Time Lag: %lf\n", growthTimeLag);
    report += format("Carrying Capacity: %ld\n", roundedHalfToEven(carryingCapacity));
    report += format("Carrying Capacity Error Size: %.2f\n", carryingCapacityErrorSize);
    report += errorDistributionLine(carryingCapacityErrorDistributionType,
                                    "Normal error distribution for carrying capacity\n",
                                    "Uniform error distribution for carrying capacity\n",
                                    "\"Fixed\" distribution for carrying capacity error (no error)\n");
    // The trials line appears once: between "Time to K" and "Model Type" it would only repeat itself.
    report += format("Number of Trials: %d\n", numberOfTrials);
    report += format("Time to K: %s\n", timeToK != 0 ? "Yes" : "No");
    report += format("Model Type: %s\n", modelType != 0 ? "Logisitc" : "Exponential");
    report += format("Epsilon: %.8f\n", settings.popGrowthCapacityOrExtinctionThreshold);
    if (integratorType == 0)
        report += "Euler forward Integration\n";
    else if (integratorType == 1)
        report += "Runge-Kutta Integration\n";
    // This last line has no line break; the results report starts its heading with one.
    if (differenceEquation == 0)
        report += "Difference equations avoided when possible";
    return report;
}

DictionaryPtr PopGrowthParameters::parametersDictionary() const {
    return layout.parametersDictionary(*this);
}

std::optional<WorkRefusal> PopGrowthParameters::workRefusal() const {
    // A count of zero or less is taken as one trial, so it cannot cancel the estimate. Working in
    // double keeps the product from overflowing an int.
    const double trials = std::max(1.0, double(numberOfTrials));
    return refuseRows(rowsOverTime(timeIntervals, pointStep) * trials,
                      "the time intervals or the number of trials, or raise the point step");
}

} // namespace orvane
