#include "PopGrowthParameters.h"

#include "Format.h"
#include "RecordBytes.h"
#include "RecordFields.h"

#include <climits>
#include <cmath>

namespace orvane {
namespace {

namespace k = popGrowthKeys;

// Byte offsets of the file image (see the header).
constexpr std::size_t kTimeIntervals = 0;
constexpr std::size_t kInitialPopulation = 8;
constexpr std::size_t kRateOfIncrease = 16;
constexpr std::size_t kRateOfIncreaseErrorSize = 24;
constexpr std::size_t kRateOfIncreaseErrorDistributionType = 32;
constexpr std::size_t kPadding36 = 36;
constexpr std::size_t kGrowthTimeLag = 40;
constexpr std::size_t kCarryingCapacity = 48;
constexpr std::size_t kCarryingCapacityErrorSize = 56;
constexpr std::size_t kCarryingCapacityErrorDistributionType = 64;
constexpr std::size_t kNumberOfTrials = 68;
constexpr std::size_t kDifferenceEquation = 72;
constexpr std::size_t kTimeToK = 76;
constexpr std::size_t kMultipleTrials = 80;
constexpr std::size_t kModelType = 84;
constexpr std::size_t kIntegratorType = 88;
constexpr std::size_t kPadding92 = 92;
constexpr std::size_t kPointStep = 96;
constexpr std::size_t kEpsilon = 104;
constexpr std::size_t kRandomSeed = 112;
constexpr std::size_t kPadding116 = 116;

// The report's "%ld" values: the nearest integer, halves to even; saturated at the range, NaN as 0.
long roundedHalfToEven(double value) {
    if (std::isnan(value))
        return 0;
    double r = std::round(value); // halves away from zero ...
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0); // ... except that a half goes to the even neighbour
    if (r >= static_cast<double>(LONG_MAX))
        return LONG_MAX;
    if (r <= static_cast<double>(LONG_MIN))
        return LONG_MIN;
    return static_cast<long>(r);
}

const char* errorDistributionLine(std::int32_t type, const char* normal, const char* uniform, const char* fixed) {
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

using Field = RecordField<PopGrowthParameters>;
using P = PopGrowthParameters;
constexpr Field kFields[] = {
    Field::number(k::timeIntervals, &P::timeIntervals),
    Field::number(k::initialPopulation, &P::initialPopulation),
    Field::number(k::rateOfIncrease, &P::rateOfIncrease),
    Field::number(k::rateOfIncreaseErrorSize, &P::rateOfIncreaseErrorSize),
    Field::wholeNumber(k::rateOfIncreaseErrorDistributionType, &P::rateOfIncreaseErrorDistributionType),
    Field::number(k::growthTimeLag, &P::growthTimeLag),
    Field::number(k::carryingCapacity, &P::carryingCapacity),
    Field::number(k::carryingCapacityErrorSize, &P::carryingCapacityErrorSize),
    Field::wholeNumber(k::carryingCapacityErrorDistributionType, &P::carryingCapacityErrorDistributionType),
    Field::wholeNumber(k::numberOfTrials, &P::numberOfTrials),
    Field::wholeNumber(k::differenceEquation, &P::differenceEquation),
    Field::wholeNumber(k::timeToK, &P::timeToK),
    Field::wholeNumber(k::multipleTrials, &P::multipleTrials),
    Field::wholeNumber(k::modelType, &P::modelType),
    Field::wholeNumber(k::integratorType, &P::integratorType),
    Field::number(k::pointStep, &P::pointStep),
    Field::number(k::epsilon, &P::epsilon),
    Field::wholeNumber(k::randomSeed, &P::randomSeed),
};

} // namespace

std::optional<PopGrowthParameters> PopGrowthParameters::fromBytes(std::string_view bytes, std::string* error) {
    if (bytes.size() < kByteSize) {
        if (error)
            *error = format("The file holds %zu bytes, but a population growth document needs %zu.", bytes.size(),
                            kByteSize);
        return std::nullopt;
    }
    const RecordBytesReader r(bytes);
    PopGrowthParameters p;
    p.timeIntervals = r.real(kTimeIntervals);
    p.initialPopulation = r.real(kInitialPopulation);
    p.rateOfIncrease = r.real(kRateOfIncrease);
    p.rateOfIncreaseErrorSize = r.real(kRateOfIncreaseErrorSize);
    p.rateOfIncreaseErrorDistributionType = r.int32(kRateOfIncreaseErrorDistributionType);
    r.copy(kPadding36, p.paddingAt36);
    p.growthTimeLag = r.real(kGrowthTimeLag);
    p.carryingCapacity = r.real(kCarryingCapacity);
    p.carryingCapacityErrorSize = r.real(kCarryingCapacityErrorSize);
    p.carryingCapacityErrorDistributionType = r.int32(kCarryingCapacityErrorDistributionType);
    p.numberOfTrials = r.int32(kNumberOfTrials);
    p.differenceEquation = r.int32(kDifferenceEquation);
    p.timeToK = r.int32(kTimeToK);
    p.multipleTrials = r.int32(kMultipleTrials);
    p.modelType = r.int32(kModelType);
    p.integratorType = r.int32(kIntegratorType);
    r.copy(kPadding92, p.paddingAt92);
    p.pointStep = r.real(kPointStep);
    p.epsilon = r.real(kEpsilon);
    p.randomSeed = r.int32(kRandomSeed);
    r.copy(kPadding116, p.paddingAt116);
    return p;
}

PopGrowthParameters::Bytes PopGrowthParameters::toBytes() const {
    Bytes bytes{};
    RecordBytesWriter w(bytes);
    w.real(kTimeIntervals, timeIntervals);
    w.real(kInitialPopulation, initialPopulation);
    w.real(kRateOfIncrease, rateOfIncrease);
    w.real(kRateOfIncreaseErrorSize, rateOfIncreaseErrorSize);
    w.int32(kRateOfIncreaseErrorDistributionType, rateOfIncreaseErrorDistributionType);
    w.copy(kPadding36, paddingAt36);
    w.real(kGrowthTimeLag, growthTimeLag);
    w.real(kCarryingCapacity, carryingCapacity);
    w.real(kCarryingCapacityErrorSize, carryingCapacityErrorSize);
    w.int32(kCarryingCapacityErrorDistributionType, carryingCapacityErrorDistributionType);
    w.int32(kNumberOfTrials, numberOfTrials);
    w.int32(kDifferenceEquation, differenceEquation);
    w.int32(kTimeToK, timeToK);
    w.int32(kMultipleTrials, multipleTrials);
    w.int32(kModelType, modelType);
    w.int32(kIntegratorType, integratorType);
    w.copy(kPadding92, paddingAt92);
    w.real(kPointStep, pointStep);
    w.real(kEpsilon, epsilon);
    w.int32(kRandomSeed, randomSeed);
    w.copy(kPadding116, paddingAt116);
    return bytes;
}

std::vector<std::string> PopGrowthParameters::argumentsForEvaluator(bool stochastic, const Settings& settings) {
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
    // Wraps instead of overflowing: the engine only needs a different seed each time.
    randomSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(randomSeed) + 1u);
    return args;
}

std::string PopGrowthParameters::parametersReport(const Settings& settings) const {
    std::string report = "Population Growth:\n\n";
    report += format("Time Intervals: %ld\n", roundedHalfToEven(timeIntervals));
    report += format("Initial Population Size: %ld\n", roundedHalfToEven(initialPopulation));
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
    if (differenceEquation == 0)
        report += "Difference equations avoided when possible";
    return report;
}

DictionaryPtr PopGrowthParameters::parametersDictionary() const {
    auto d = makeDictionary();
    d->set(k::timeIntervals, timeIntervals);
    d->set(k::initialPopulation, initialPopulation);
    d->set(k::rateOfIncrease, rateOfIncrease);
    d->set(k::rateOfIncreaseErrorSize, rateOfIncreaseErrorSize);
    d->set(k::growthTimeLag, growthTimeLag);
    d->set(k::carryingCapacity, carryingCapacity);
    d->set(k::carryingCapacityErrorSize, carryingCapacityErrorSize);
    d->set(k::rateOfIncreaseErrorDistributionType, rateOfIncreaseErrorDistributionType);
    d->set(k::carryingCapacityErrorDistributionType, carryingCapacityErrorDistributionType);
    d->set(k::numberOfTrials, numberOfTrials);
    d->set(k::differenceEquation, differenceEquation);
    d->set(k::timeToK, timeToK);
    d->set(k::modelType, modelType);
    return d;
}

const std::vector<std::string>& PopGrowthParameters::fieldNames() {
    static const std::vector<std::string> names = recordFieldNames<PopGrowthParameters>(kFields);
    return names;
}

bool PopGrowthParameters::setField(std::string_view name, std::string_view text, std::string* error) {
    return setRecordField<PopGrowthParameters>(*this, kFields, name, text, "population growth", error);
}

} // namespace orvane
