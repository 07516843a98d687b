// The population growth experiment's parameter record: its defaults, its 120-byte file image, the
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

// Keys of the parameters dictionary (the record's field names).
namespace popGrowthKeys {
inline constexpr const char* timeIntervals = "timeIntervals";
inline constexpr const char* initialPopulation = "initialPopulation";
inline constexpr const char* rateOfIncrease = "rateOfIncrease";
inline constexpr const char* rateOfIncreaseErrorSize = "rateOfIncreaseErrorSize";
inline constexpr const char* rateOfIncreaseErrorDistributionType = "rateOfIncreaseErrorDistributionType";
inline constexpr const char* growthTimeLag = "growthTimeLag";
inline constexpr const char* carryingCapacity = "carryingCapacity";
inline constexpr const char* carryingCapacityErrorSize = "carryingCapacityErrorSize";
inline constexpr const char* carryingCapacityErrorDistributionType = "carryingCapacityErrorDistributionType";
inline constexpr const char* numberOfTrials = "numberOfTrials";
inline constexpr const char* differenceEquation = "differenceEquation";
inline constexpr const char* timeToK = "timeToK";
inline constexpr const char* multipleTrials = "multipleTrials";
inline constexpr const char* modelType = "modelType";
inline constexpr const char* integratorType = "integratorType";
inline constexpr const char* pointStep = "pointStep";
inline constexpr const char* epsilon = "epsilon";
inline constexpr const char* randomSeed = "randomSeed";
} // namespace popGrowthKeys

// Error distribution codes (the pop-ups' item indexes) and model codes.
enum PopGrowthDistribution : std::int32_t { kDistributionFixed = 0, kDistributionUniform = 1, kDistributionNormal = 2 };
enum PopGrowthModel : std::int32_t { kModelExponential = 0, kModelLogistic = 1 };

// The document file is the record's raw image, little-endian, with natural alignment (doubles on 8-byte
// boundaries, so two 4-byte gaps inside and the size rounded up to 120):
//
//   offset size field
//    0     8    timeIntervals                          (IEEE-754 double)
//    8     8    initialPopulation                      (double)
//   16     8    rateOfIncrease                         (double)
//   24     8    rateOfIncreaseErrorSize                (double)
//   32     4    rateOfIncreaseErrorDistributionType    (int32)
//   36     4    padding
//   40     8    growthTimeLag                          (double)
//   48     8    carryingCapacity                       (double)
//   56     8    carryingCapacityErrorSize              (double)
//   64     4    carryingCapacityErrorDistributionType  (int32)
//   68     4    numberOfTrials                         (int32)
//   72     4    differenceEquation                     (int32)
//   76     4    timeToK                                (int32)
//   80     4    multipleTrials                         (int32)
//   84     4    modelType                              (int32)
//   88     4    integratorType                         (int32)
//   92     4    padding
//   96     8    pointStep                              (double)
//  104     8    epsilon                                (double; stored and read back, never used)
//  112     4    randomSeed                             (int32)
//  116     4    trailing padding
//
// Padding is zero in a new document and written back as read from an opened file.
struct PopGrowthParameters {
    static constexpr std::size_t kByteSize = 120;
    using Bytes = std::array<unsigned char, kByteSize>;
    using Padding = std::array<unsigned char, 4>;

    double timeIntervals = 200.0;
    double initialPopulation = 10.0;
    double rateOfIncrease = 0.05;
    double rateOfIncreaseErrorSize = 0.0;
    std::int32_t rateOfIncreaseErrorDistributionType = kDistributionFixed;
    double growthTimeLag = 0.0;
    double carryingCapacity = 100.0;
    double carryingCapacityErrorSize = 0.0;
    std::int32_t carryingCapacityErrorDistributionType = kDistributionFixed;
    std::int32_t numberOfTrials = 1;
    std::int32_t differenceEquation = 0;
    std::int32_t timeToK = 0;
    std::int32_t multipleTrials = 0; // 1 when numberOfTrials > 1; see deriveMultipleTrials
    std::int32_t modelType = kModelExponential;
    std::int32_t integratorType = 0; // 0 forward Euler, 1 Runge-Kutta
    double pointStep = 1.0;
    double epsilon = 0.0;
    std::int32_t randomSeed = 0; // a new growth document starts from 0, not from the clock
    Padding paddingAt36{};
    Padding paddingAt92{};
    Padding paddingAt116{};

    // The record of a document file: its first 120 bytes (a longer file is read from its first 120 bytes).
    // A shorter one cannot fill the record and is refused; `error` then says why, for the open alert.
    static std::optional<PopGrowthParameters> fromBytes(std::string_view bytes, std::string* error = nullptr);
    Bytes toBytes() const;

    // What reading the window does after the trials field: multipleTrials = numberOfTrials > 1.
    void deriveMultipleTrials() { multipleTrials = numberOfTrials > 1 ? 1 : 0; }

    // The nineteen Evaluator arguments, type code "0" first; consumes the seed, so the record afterwards
    // holds the next calculation's seed (the one the next save stores). `stochastic` is the window's
    // deterministic/stochastic choice: a deterministic run sends both error sizes as 0 and everything else
    // as the record holds it. Argument 14 asks for several trials whenever numberOfTrials is positive.
    std::vector<std::string> argumentsForEvaluator(bool stochastic, const Settings& settings);

    // The record's values, whatever the deterministic/stochastic choice; the threshold is the setting's.
    std::string parametersReport(const Settings& settings) const;

    // The thirteen keys stored as "params" with every trial (doubles as reals, the others as integers).
    DictionaryPtr parametersDictionary() const;

    // Setting one field by its name from text, for scripted runs. The text must be a whole number for an
    // integer field and a number for a double field. False (with `error` saying why) leaves the record alone.
    static const std::vector<std::string>& fieldNames();
    bool setField(std::string_view name, std::string_view text, std::string* error = nullptr);

    friend bool operator==(const PopGrowthParameters&, const PopGrowthParameters&) = default;
};

} // namespace orvane
