// The population genetics experiment's parameter record: its defaults, its 72-byte file image, the
// Evaluator's argument vector, the parameters report and the parameters dictionary stored with every trial.
#pragma once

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

// The document file is the record's raw image, little-endian, with the natural alignment of the platform
// the files were first written on (8-byte doubles on 8-byte boundaries, so the size rounds up to 72):
//
//   offset size field
//    0     4    generations               (int32)
//    4     4    populationSize            (int32)
//    8     8    alleleAFrequency          (IEEE-754 double)
//   16     8    genotypeAAFitness         (double)
//   24     8    genotypeAaFitness         (double)
//   32     8    genotypeaaFitness         (double)
//   40     4    numberOfTrials            (int32)
//   44     4    multipleTrials            (int32)
//   48     4    simulateGeneticSelection  (int32)
//   52     4    drift                     (int32)
//   56     8    epsilon                   (double; stored and read back, never used)
//   64     4    randomSeed                (int32)
//   68     4    trailing padding: zero in a new document, written back as read from an opened file
struct PopGenParameters {
    static constexpr std::size_t kByteSize = 72;
    using Bytes = std::array<unsigned char, kByteSize>;

    std::int32_t generations = 500;
    std::int32_t populationSize = 10;
    double alleleAFrequency = 0.5;
    double genotypeAAFitness = 1.0;
    double genotypeAaFitness = 1.0;
    double genotypeaaFitness = 1.0;
    std::int32_t numberOfTrials = 1;
    std::int32_t multipleTrials = 0;  // 1 when numberOfTrials > 1; see deriveMultipleTrials
    std::int32_t simulateGeneticSelection = 0;
    std::int32_t drift = 0;
    double epsilon = 0.0;
    std::int32_t randomSeed = 0;
    std::array<unsigned char, 4> padding{};

    // A new document's record: the defaults above, seeded with the clock's seconds truncated to 32 bits.
    static PopGenParameters newDocument();

    // The record of a document file: its first 72 bytes (a longer file is read from its first 72 bytes).
    // A shorter one cannot fill the record and is refused; `error` then says why, for the open alert.
    static std::optional<PopGenParameters> fromBytes(std::string_view bytes, std::string* error = nullptr);
    Bytes toBytes() const;

    // What reading the window does after the trials field: multipleTrials = numberOfTrials > 1.
    void deriveMultipleTrials() { multipleTrials = numberOfTrials > 1 ? 1 : 0; }

    // The twelve Evaluator arguments, type code first; consumes the seed, so the record afterwards holds
    // the next calculation's seed (the one the next save stores). Without selection the three fitnesses
    // go out as 1, without drift one trial; the record keeps what the user typed.
    std::vector<std::string> argumentsForEvaluator(const Settings& settings);

    // The record's own values, also those the argument vector replaces; the threshold is always the
    // setting's, whether or not stopping at fixation or loss is on. No newline at the end.
    std::string parametersReport(const Settings& settings) const;

    // The ten keys stored as "params" with every trial.
    DictionaryPtr parametersDictionary() const;

    // Setting one field by its name from text, for scripted runs: the ten fields a user types or ticks
    // (not multipleTrials, which is derived, nor epsilon, which is never used). An integer field needs a
    // whole number, a check-box field 0 or 1, a double field a finite number. False (with `error` saying
    // why) leaves the record alone.
    static const std::vector<std::string>& fieldNames();
    bool setField(std::string_view name, std::string_view text, std::string* error = nullptr);

    friend bool operator==(const PopGenParameters&, const PopGenParameters&) = default;
};

} // namespace orvane
