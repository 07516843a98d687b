#include "PopGenParameters.h"

#include "Format.h"
#include "RecordBytes.h"
#include "RecordFields.h"

#include <ctime>

namespace orvane {

namespace {

const char* yesNo(std::int32_t flag) { return flag != 0 ? "Yes" : "No"; }

using Field = RecordField<PopGenParameters>;
using P = PopGenParameters;
constexpr Field kFields[] = {
    Field::wholeNumber("generations", &P::generations),
    Field::wholeNumber("populationSize", &P::populationSize),
    Field::number("alleleAFrequency", &P::alleleAFrequency),
    Field::number("genotypeAAFitness", &P::genotypeAAFitness),
    Field::number("genotypeAaFitness", &P::genotypeAaFitness),
    Field::number("genotypeaaFitness", &P::genotypeaaFitness),
    Field::wholeNumber("numberOfTrials", &P::numberOfTrials),
    Field::flag("simulateGeneticSelection", &P::simulateGeneticSelection),
    Field::flag("drift", &P::drift),
    Field::wholeNumber("randomSeed", &P::randomSeed),
};

} // namespace

PopGenParameters PopGenParameters::newDocument() {
    PopGenParameters p;
    p.randomSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    return p;
}

std::optional<PopGenParameters> PopGenParameters::fromBytes(std::string_view bytes, std::string* error) {
    if (bytes.size() < kByteSize) {
        if (error)
            *error = format("The file holds %zu bytes, but a population genetics document needs %zu.", bytes.size(),
                            kByteSize);
        return std::nullopt;
    }
    const RecordBytesReader r(bytes);
    PopGenParameters p;
    p.generations = r.int32(0);
    p.populationSize = r.int32(4);
    p.alleleAFrequency = r.real(8);
    p.genotypeAAFitness = r.real(16);
    p.genotypeAaFitness = r.real(24);
    p.genotypeaaFitness = r.real(32);
    p.numberOfTrials = r.int32(40);
    p.multipleTrials = r.int32(44);
    p.simulateGeneticSelection = r.int32(48);
    p.drift = r.int32(52);
    p.epsilon = r.real(56);
    p.randomSeed = r.int32(64);
    r.copy(68, p.padding);
    return p;
}

PopGenParameters::Bytes PopGenParameters::toBytes() const {
    Bytes out{};
    RecordBytesWriter w(out);
    w.int32(0, generations);
    w.int32(4, populationSize);
    w.real(8, alleleAFrequency);
    w.real(16, genotypeAAFitness);
    w.real(24, genotypeAaFitness);
    w.real(32, genotypeaaFitness);
    w.int32(40, numberOfTrials);
    w.int32(44, multipleTrials);
    w.int32(48, simulateGeneticSelection);
    w.int32(52, drift);
    w.real(56, epsilon);
    w.int32(64, randomSeed);
    w.copy(68, padding);
    return out;
}

std::vector<std::string> PopGenParameters::argumentsForEvaluator(const Settings& settings) {
    const bool selection = simulateGeneticSelection != 0;
    const bool drifting = drift != 0;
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
    // Wraps at the top of the int range instead of overflowing.
    randomSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(randomSeed) + 1u);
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
    auto d = makeDictionary();
    d->set(popGenKeys::generations, generations);
    d->set(popGenKeys::populationSize, populationSize);
    d->set(popGenKeys::alleleAFrequency, alleleAFrequency);
    d->set(popGenKeys::genotypeAAFitness, genotypeAAFitness);
    d->set(popGenKeys::genotypeAaFitness, genotypeAaFitness);
    d->set(popGenKeys::genotypeaaFitness, genotypeaaFitness);
    d->set(popGenKeys::numberOfTrials, numberOfTrials);
    // A boolean in the value tree is the integer 0 or 1.
    d->set(popGenKeys::multipleTrials, std::int32_t{numberOfTrials > 1 ? 1 : 0});
    d->set(popGenKeys::simulateGeneticSelection, simulateGeneticSelection);
    d->set(popGenKeys::drift, drift);
    return d;
}

const std::vector<std::string>& PopGenParameters::fieldNames() {
    static const std::vector<std::string> names = recordFieldNames<PopGenParameters>(kFields);
    return names;
}

bool PopGenParameters::setField(std::string_view name, std::string_view text, std::string* error) {
    return setRecordField<PopGenParameters>(*this, kFields, name, text, "population genetics", error);
}

} // namespace orvane
