#include "PopGrowthParameters.h"

#include "Format.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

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

// Little-endian whatever the host, so files move between machines.
std::uint64_t loadU64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
std::uint32_t loadU32(const unsigned char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
void storeU64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8)
        p[i] = static_cast<unsigned char>(v & 0xff);
}
void storeU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i, v >>= 8)
        p[i] = static_cast<unsigned char>(v & 0xff);
}

double loadDouble(const unsigned char* b, std::size_t at) { return std::bit_cast<double>(loadU64(b + at)); }
std::int32_t loadInt(const unsigned char* b, std::size_t at) { return std::bit_cast<std::int32_t>(loadU32(b + at)); }
void storeDouble(unsigned char* b, std::size_t at, double v) { storeU64(b + at, std::bit_cast<std::uint64_t>(v)); }
void storeInt(unsigned char* b, std::size_t at, std::int32_t v) { storeU32(b + at, std::bit_cast<std::uint32_t>(v)); }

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

enum class FieldKind { Real, Integer };
struct Field {
    const char* name;
    FieldKind kind;
    double PopGrowthParameters::*real;
    std::int32_t PopGrowthParameters::*integer;
};

constexpr Field real(const char* name, double PopGrowthParameters::*m) { return {name, FieldKind::Real, m, nullptr}; }
constexpr Field integer(const char* name, std::int32_t PopGrowthParameters::*m) {
    return {name, FieldKind::Integer, nullptr, m};
}

using P = PopGrowthParameters;
const Field kFields[] = {
    real(k::timeIntervals, &P::timeIntervals),
    real(k::initialPopulation, &P::initialPopulation),
    real(k::rateOfIncrease, &P::rateOfIncrease),
    real(k::rateOfIncreaseErrorSize, &P::rateOfIncreaseErrorSize),
    integer(k::rateOfIncreaseErrorDistributionType, &P::rateOfIncreaseErrorDistributionType),
    real(k::growthTimeLag, &P::growthTimeLag),
    real(k::carryingCapacity, &P::carryingCapacity),
    real(k::carryingCapacityErrorSize, &P::carryingCapacityErrorSize),
    integer(k::carryingCapacityErrorDistributionType, &P::carryingCapacityErrorDistributionType),
    integer(k::numberOfTrials, &P::numberOfTrials),
    integer(k::differenceEquation, &P::differenceEquation),
    integer(k::timeToK, &P::timeToK),
    integer(k::multipleTrials, &P::multipleTrials),
    integer(k::modelType, &P::modelType),
    integer(k::integratorType, &P::integratorType),
    real(k::pointStep, &P::pointStep),
    real(k::epsilon, &P::epsilon),
    integer(k::randomSeed, &P::randomSeed),
};

} // namespace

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

std::optional<PopGrowthParameters> PopGrowthParameters::fromBytes(std::string_view bytes, std::string* error) {
    if (bytes.size() < kByteSize) {
        if (error)
            *error = format("The file holds %zu bytes, but a population growth document needs %zu.", bytes.size(),
                            kByteSize);
        return std::nullopt;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    PopGrowthParameters p;
    p.timeIntervals = loadDouble(b, kTimeIntervals);
    p.initialPopulation = loadDouble(b, kInitialPopulation);
    p.rateOfIncrease = loadDouble(b, kRateOfIncrease);
    p.rateOfIncreaseErrorSize = loadDouble(b, kRateOfIncreaseErrorSize);
    p.rateOfIncreaseErrorDistributionType = loadInt(b, kRateOfIncreaseErrorDistributionType);
    std::memcpy(p.paddingAt36.data(), b + kPadding36, 4);
    p.growthTimeLag = loadDouble(b, kGrowthTimeLag);
    p.carryingCapacity = loadDouble(b, kCarryingCapacity);
    p.carryingCapacityErrorSize = loadDouble(b, kCarryingCapacityErrorSize);
    p.carryingCapacityErrorDistributionType = loadInt(b, kCarryingCapacityErrorDistributionType);
    p.numberOfTrials = loadInt(b, kNumberOfTrials);
    p.differenceEquation = loadInt(b, kDifferenceEquation);
    p.timeToK = loadInt(b, kTimeToK);
    p.multipleTrials = loadInt(b, kMultipleTrials);
    p.modelType = loadInt(b, kModelType);
    p.integratorType = loadInt(b, kIntegratorType);
    std::memcpy(p.paddingAt92.data(), b + kPadding92, 4);
    p.pointStep = loadDouble(b, kPointStep);
    p.epsilon = loadDouble(b, kEpsilon);
    p.randomSeed = loadInt(b, kRandomSeed);
    std::memcpy(p.paddingAt116.data(), b + kPadding116, 4);
    return p;
}

PopGrowthParameters::Bytes PopGrowthParameters::toBytes() const {
    Bytes bytes{};
    unsigned char* b = bytes.data();
    storeDouble(b, kTimeIntervals, timeIntervals);
    storeDouble(b, kInitialPopulation, initialPopulation);
    storeDouble(b, kRateOfIncrease, rateOfIncrease);
    storeDouble(b, kRateOfIncreaseErrorSize, rateOfIncreaseErrorSize);
    storeInt(b, kRateOfIncreaseErrorDistributionType, rateOfIncreaseErrorDistributionType);
    std::memcpy(b + kPadding36, paddingAt36.data(), 4);
    storeDouble(b, kGrowthTimeLag, growthTimeLag);
    storeDouble(b, kCarryingCapacity, carryingCapacity);
    storeDouble(b, kCarryingCapacityErrorSize, carryingCapacityErrorSize);
    storeInt(b, kCarryingCapacityErrorDistributionType, carryingCapacityErrorDistributionType);
    storeInt(b, kNumberOfTrials, numberOfTrials);
    storeInt(b, kDifferenceEquation, differenceEquation);
    storeInt(b, kTimeToK, timeToK);
    storeInt(b, kMultipleTrials, multipleTrials);
    storeInt(b, kModelType, modelType);
    storeInt(b, kIntegratorType, integratorType);
    std::memcpy(b + kPadding92, paddingAt92.data(), 4);
    storeDouble(b, kPointStep, pointStep);
    storeDouble(b, kEpsilon, epsilon);
    storeInt(b, kRandomSeed, randomSeed);
    std::memcpy(b + kPadding116, paddingAt116.data(), 4);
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
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Field& f : kFields)
            n.emplace_back(f.name);
        return n;
    }();
    return names;
}

bool PopGrowthParameters::setField(std::string_view name, std::string_view text, std::string* error) {
    for (const Field& f : kFields) {
        if (name != f.name)
            continue;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (f.kind == FieldKind::Integer) {
            std::int32_t v = 0;
            auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || ptr != last || text.empty()) {
                if (error)
                    *error = format("%s needs a whole number, not \"%.*s\".", f.name, static_cast<int>(text.size()),
                                    text.data());
                return false;
            }
            this->*f.integer = v;
        } else {
            double v = 0.0;
            auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || ptr != last || text.empty() || !std::isfinite(v)) {
                if (error)
                    *error = format("%s needs a number, not \"%.*s\".", f.name, static_cast<int>(text.size()),
                                    text.data());
                return false;
            }
            this->*f.real = v;
        }
        return true;
    }
    if (error)
        *error = format("%.*s is not a population growth parameter.", static_cast<int>(name.size()), name.data());
    return false;
}

} // namespace orvane
