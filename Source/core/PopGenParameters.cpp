/*
 * Converts the population genetics record into the forms other code consumes: engine arguments, a
 * readable report, a dictionary and a check on output size. The report and the dictionary leave
 * the record unchanged, whereas building the arguments replaces its seed, so that call belongs
 * once to each calculation. The selection and drift switches mask values in the arguments, not in
 * the record.
 */
#include "PopGenParameters.h"

#include <algorithm>

#include "Format.h"

#include <ctime>

namespace orvane {

namespace {

const char* yesNo(std::int32_t flag) {
    return flag != 0 ? "Yes" : "No";
}

} // namespace

PopGenParameters PopGenParameters::newDocument() {
    PopGenParameters p;
    // The other members keep their in-class defaults. Two documents created within the same second
    // start from the same seed.
    p.randomSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    return p;
}

std::vector<std::string> PopGenParameters::argumentsForEvaluator(const Settings& settings) {
    const bool selection = simulateGeneticSelection != 0;
    const bool drifting = drift != 0;
    // The arguments are positional, so their order must not change. %lf keeps six decimals: a
    // frequency of 0.1234567 goes out as 0.123457. With stopping switched off, -1.0 takes the
    // threshold's place.
    std::vector<std::string> args{
        format("%d", 2),
        format("%d", generations),
        format("%d", populationSize),
        format("%lf", alleleAFrequency),
        format("%lf", selection ? genotypeAAFitness : 1.0),
        format("%lf", selection ? genotypeAaFitness : 1.0),
        format("%lf", selection ? genotypeaaFitness : 1.0),
        format("%d", drifting ? numberOfTrials : 1),
        format("%d", drifting ? multipleTrials : 0),
        format("%d", drift),
        settings.popGeneticsStopOnFixationOrLoss ? format("%.8f", settings.popGeneticsFixationLossThreshold)
                                                 : std::string("-1.0"),
        format("%d", randomSeed),
    };
    // Must follow the building of args, which takes the current seed; done earlier, this run would
    // be sent the next one's.
    randomSeed = nextSeed(randomSeed);
    return args;
}

std::string PopGenParameters::parametersReport(const Settings& settings) const {
    std::string report = "Population Genetics:\n\n";
    report += format("Generations: %d\n", generations);
    report += format("Population Size: %d\n", populationSize);
    report += format("Allele A Frequency: %.2f\n", alleleAFrequency);
    report += format("Genotype AA Fitness: %.2f\n", genotypeAAFitness);
    report += format("Genotype Aa Fitness: %.2f\n", genotypeAaFitness);
    report += format("Genotype aa Fitness: %.2f\n", genotypeaaFitness);
    report += format("Number of Trials: %d\n", numberOfTrials);
    report += format("Multiple Trials?: %s\n", yesNo(multipleTrials));
    report += format("Simulate darwinian selection?: %s\n", yesNo(simulateGeneticSelection));
    report += format("Simulate stochastic drift?: %s\n", yesNo(drift));
    report += format("Epsilon: %.8f", settings.popGeneticsFixationLossThreshold);
    return report;
}

DictionaryPtr PopGenParameters::parametersDictionary() const {
    // The layout's entries come first so that the line below has the last word on multipleTrials,
    // even if the stored flag was not derived yet.
    DictionaryPtr d = layout.parametersDictionary(*this);
    // A boolean in the value tree is the integer 0 or 1.
    d->set(popGenKeys::multipleTrials, std::int32_t{numberOfTrials > 1 ? 1 : 0});
    return d;
}

std::optional<WorkRefusal> PopGenParameters::workRefusal() const {
    // A trial writes its generations and the hundred rows of its fitness curve.
    const double trials = drift != 0 ? std::max(1.0, double(numberOfTrials)) : 1.0;
    // Working in doubles keeps the product from overflowing an int: 500 generations with drift and
    // 20 trials make 601 * 20 = 12020 rows. Negative generations count as 0.
    return refuseRows((std::max(0.0, double(generations)) + 101.0) * trials,
                      "the generations or the number of trials");
}

} // namespace orvane
