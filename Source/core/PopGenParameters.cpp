#include "PopGenParameters.h"

#include "Format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

namespace orvane {

namespace {

// Explicit little-endian byte order, so the image is the same whatever the host.
class Writer {
public:
    explicit Writer(PopGenParameters::Bytes& out) : _out(out) {}
    void int32(std::size_t at, std::int32_t v) { unsigned64(at, static_cast<std::uint32_t>(v), 4); }
    void real(std::size_t at, double v) { unsigned64(at, std::bit_cast<std::uint64_t>(v), 8); }

private:
    void unsigned64(std::size_t at, std::uint64_t v, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            _out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
    PopGenParameters::Bytes& _out;
};

class Reader {
public:
    explicit Reader(std::string_view in) : _in(in) {}
    std::int32_t int32(std::size_t at) const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(unsigned64(at, 4))); }
    double real(std::size_t at) const { return std::bit_cast<double>(unsigned64(at, 8)); }

private:
    std::uint64_t unsigned64(std::size_t at, std::size_t size) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(_in[at + i])) << (8 * i);
        return v;
    }
    std::string_view _in;
};

const char* yesNo(std::int32_t flag) { return flag != 0 ? "Yes" : "No"; }

enum class FieldKind { Integer, Flag, Real };
struct Field {
    const char* name;
    FieldKind kind;
    std::int32_t PopGenParameters::*integer;
    double PopGenParameters::*real;
};
constexpr Field kFields[] = {
    {"generations", FieldKind::Integer, &PopGenParameters::generations, nullptr},
    {"populationSize", FieldKind::Integer, &PopGenParameters::populationSize, nullptr},
    {"alleleAFrequency", FieldKind::Real, nullptr, &PopGenParameters::alleleAFrequency},
    {"genotypeAAFitness", FieldKind::Real, nullptr, &PopGenParameters::genotypeAAFitness},
    {"genotypeAaFitness", FieldKind::Real, nullptr, &PopGenParameters::genotypeAaFitness},
    {"genotypeaaFitness", FieldKind::Real, nullptr, &PopGenParameters::genotypeaaFitness},
    {"numberOfTrials", FieldKind::Integer, &PopGenParameters::numberOfTrials, nullptr},
    {"simulateGeneticSelection", FieldKind::Flag, &PopGenParameters::simulateGeneticSelection, nullptr},
    {"drift", FieldKind::Flag, &PopGenParameters::drift, nullptr},
    {"randomSeed", FieldKind::Integer, &PopGenParameters::randomSeed, nullptr},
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
    const Reader r(bytes);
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
    std::memcpy(p.padding.data(), bytes.data() + 68, p.padding.size());
    return p;
}

PopGenParameters::Bytes PopGenParameters::toBytes() const {
    Bytes out{};
    Writer w(out);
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
    std::memcpy(out.data() + 68, padding.data(), padding.size());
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
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Field& f : kFields)
            n.emplace_back(f.name);
        return n;
    }();
    return names;
}

bool PopGenParameters::setField(std::string_view name, std::string_view text, std::string* error) {
    const auto fail = [&](const char* what) {
        if (error)
            *error = format("%.*s needs %s, not \"%.*s\".", static_cast<int>(name.size()), name.data(), what,
                            static_cast<int>(text.size()), text.data());
        return false;
    };
    const char* first = text.data();
    const char* last = text.data() + text.size();
    for (const Field& f : kFields) {
        if (name != f.name)
            continue;
        if (f.kind == FieldKind::Real) {
            double v = 0.0;
            const auto [ptr, ec] = std::from_chars(first, last, v);
            if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(v))
                return fail("a number");
            this->*f.real = v;
            return true;
        }
        std::int32_t v = 0;
        const auto [ptr, ec] = std::from_chars(first, last, v);
        if (text.empty() || ec != std::errc() || ptr != last)
            return fail(f.kind == FieldKind::Flag ? "0 or 1" : "a whole number");
        if (f.kind == FieldKind::Flag && v != 0 && v != 1)
            return fail("0 or 1");
        this->*f.integer = v;
        return true;
    }
    if (error)
        *error = format("%.*s is not a population genetics parameter.", static_cast<int>(name.size()), name.data());
    return false;
}

} // namespace orvane
