// The population genetics experiment's parameter record: its defaults, its 72-byte file image, the
// Evaluator's argument vector, the parameters report and the parameters dictionary stored with every trial.
#pragma once

#include "WorkLimits.h"

#include "RecordLayout.h"
#include "Settings.h"
#include "Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Keys of the parameters dictionary.
namespace popGenKeys {
inline constexpr const char* generations = "generations";
inline constexpr const char* populationSize = "populationSize";
inline constexpr const char* alleleAFrequency = "alleleAFrequency";
inline constexpr const char* genotypeAAFitness = "genotypeAAFitness";
inline constexpr const char* genotypeAaFitness = "genotypeAaFitness";
inline constexpr const char* genotypeaaFitness = "genotypeaaFitness";
inline constexpr const char* numberOfTrials = "numberOfTrials";
inline constexpr const char* multipleTrials = "multipleTrials";
inline constexpr const char* simulateGeneticSelection = "simulateGeneticSelection";
inline constexpr const char* drift = "drift";
} // namespace popGenKeys

// The document file is the record's raw image (see `layout` below): little-endian, with the natural
// alignment of the platform the files were first written on (8-byte doubles on 8-byte boundaries, so
// the size rounds up to 72). The trailing padding is zero in a new document and written back as read
// from an opened file; epsilon is stored and read back, never used.
struct PopGenParameters : LaidOutRecord<PopGenParameters> {
    static constexpr std::size_t kByteSize = 72;
    using Bytes = std::array<unsigned char, kByteSize>;
    static const RecordLayout<PopGenParameters, 13> layout;
    using P = PopGenParameters;
    using Field = FieldSpec<P>;
    static constexpr unsigned kUser = kSettable | kInDictionary;

    std::int32_t generations = 500;
    std::int32_t populationSize = 10;
    double alleleAFrequency = 0.5;
    double genotypeAAFitness = 1.0;
    double genotypeAaFitness = 1.0;
    double genotypeaaFitness = 1.0;
    std::int32_t numberOfTrials = 1;
    std::int32_t multipleTrials = 0; // 1 when numberOfTrials > 1; see deriveMultipleTrials
    std::int32_t simulateGeneticSelection = 0;
    std::int32_t drift = 0;
    double epsilon = 0.0;
    std::int32_t randomSeed = 0;
    Padding4 padding{};

    // A new document's record: the defaults above, seeded with the clock's seconds truncated to 32 bits.
    static PopGenParameters newDocument();

    // What reading the window does after the trials field: multipleTrials = numberOfTrials > 1.
    void deriveMultipleTrials() { multipleTrials = numberOfTrials > 1 ? 1 : 0; }

    // The twelve Evaluator arguments, type code first; consumes the seed, so the record afterwards holds
    // the next calculation's seed (the one the next save stores). Without selection the three fitnesses
    // go out as 1, without drift one trial; the record keeps what the user typed.
    std::vector<std::string> argumentsForEvaluator(const Settings& settings);

    // Refuses a calculation whose output would not fit in memory (see WorkLimits.h).
    std::optional<WorkRefusal> workRefusal() const;
    // The record's own values, also those the argument vector replaces; the threshold is always the
    // setting's, whether or not stopping at fixation or loss is on. No newline at the end.
    std::string parametersReport(const Settings& settings) const;

    // The ten keys stored as "params" with every trial; multipleTrials as numberOfTrials implies.
    DictionaryPtr parametersDictionary() const;

    friend bool operator==(const PopGenParameters&, const PopGenParameters&) = default;
};

// Fields a scripted run sets are the ten a user types or ticks: not multipleTrials, which is derived,
// nor epsilon, which is never used.
inline constexpr RecordLayout<PopGenParameters, 13> PopGenParameters::layout{
    "population genetics",
    kByteSize,
    {{
        Field::wholeNumber(popGenKeys::generations, 0, &P::generations, kUser),
        Field::wholeNumber(popGenKeys::populationSize, 4, &P::populationSize, kUser),
        Field::number(popGenKeys::alleleAFrequency, 8, &P::alleleAFrequency, kUser),
        Field::number(popGenKeys::genotypeAAFitness, 16, &P::genotypeAAFitness, kUser),
        Field::number(popGenKeys::genotypeAaFitness, 24, &P::genotypeAaFitness, kUser),
        Field::number(popGenKeys::genotypeaaFitness, 32, &P::genotypeaaFitness, kUser),
        Field::wholeNumber(popGenKeys::numberOfTrials, 40, &P::numberOfTrials, kUser),
        Field::flag(popGenKeys::multipleTrials, 44, &P::multipleTrials, kInDictionary),
        Field::flag(popGenKeys::simulateGeneticSelection, 48, &P::simulateGeneticSelection, kUser,
                    "selectionCheckBox"),
        Field::flag(popGenKeys::drift, 52, &P::drift, kUser),
        Field::number("epsilon", 56, &P::epsilon, kImageOnly),
        Field::wholeNumber("randomSeed", 64, &P::randomSeed, kSettable),
        Field::pad(68, &P::padding),
    }}};
static_assert(PopGenParameters::layout.isValid());

} // namespace orvane
