// The population growth experiment's parameter record: its defaults, its 120-byte file image, the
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
enum PopGrowthDistribution : std::int32_t {
    kDistributionFixed = 0,
    kDistributionUniform = 1,
    kDistributionNormal = 2
};
enum PopGrowthModel : std::int32_t { kModelExponential = 0, kModelLogistic = 1 };

// The document file is the record's raw image (see `layout` below): little-endian, with natural
// alignment (doubles on 8-byte boundaries, so two 4-byte gaps inside and the size rounded up to 120).
// Padding is zero in a new document and written back as read from an opened file; epsilon is stored
// and read back, never used.
struct PopGrowthParameters : LaidOutRecord<PopGrowthParameters> {
    static constexpr std::size_t kByteSize = 120;
    using Bytes = std::array<unsigned char, kByteSize>;
    static const RecordLayout<PopGrowthParameters, 21> layout;
    using P = PopGrowthParameters;
    using Field = FieldSpec<P>;
    static constexpr unsigned kUser = kSettable | kInDictionary;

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
    // A new growth document starts from 1, not from the clock, and not from 0: the C library seeds 0 as
    // 1, so the first two calculations would come out the same.
    std::int32_t randomSeed = 1;
    Padding4 paddingAt36{};
    Padding4 paddingAt92{};
    Padding4 paddingAt116{};

    // What reading the window does after the trials field: multipleTrials = numberOfTrials > 1.
    void deriveMultipleTrials() { multipleTrials = numberOfTrials > 1 ? 1 : 0; }

    // The nineteen Evaluator arguments, type code "0" first; consumes the seed, so the record afterwards
    // holds the next calculation's seed (the one the next save stores). `stochastic` is the window's
    // deterministic/stochastic choice: a deterministic run sends both error sizes as 0 and everything else
    // as the record holds it. Argument 14 asks for several trials whenever numberOfTrials is positive.
    std::vector<std::string> argumentsForEvaluator(bool stochastic, const Settings& settings);

    // Refuses a calculation whose output would not fit in memory (see WorkLimits.h).
    std::optional<WorkRefusal> workRefusal() const;
    // The record's values, whatever the deterministic/stochastic choice; the threshold is the setting's.
    std::string parametersReport(const Settings& settings) const;

    // The thirteen keys stored as "params" with every trial (doubles as reals, the others as integers).
    DictionaryPtr parametersDictionary() const;

    friend bool operator==(const PopGrowthParameters&, const PopGrowthParameters&) = default;
};

// A scripted run sets what the window sets; multipleTrials is derived and epsilon never used.
inline constexpr RecordLayout<PopGrowthParameters, 21> PopGrowthParameters::layout{
    "population growth",
    kByteSize,
    {{
        Field::number(popGrowthKeys::timeIntervals, 0, &P::timeIntervals, kUser),
        Field::number(popGrowthKeys::initialPopulation, 8, &P::initialPopulation, kUser),
        Field::number(popGrowthKeys::rateOfIncrease, 16, &P::rateOfIncrease, kUser),
        Field::number(popGrowthKeys::rateOfIncreaseErrorSize, 24, &P::rateOfIncreaseErrorSize, kUser,
                      "rateOfIncreaseErrorTextField"),
        Field::code(popGrowthKeys::rateOfIncreaseErrorDistributionType, 32,
                    &P::rateOfIncreaseErrorDistributionType, kDistributionFixed, kDistributionNormal, kUser,
                    "rateOfIncreaseErrorDistributionPopUpButton"),
        Field::pad(36, &P::paddingAt36),
        Field::number(popGrowthKeys::growthTimeLag, 40, &P::growthTimeLag, kUser),
        Field::number(popGrowthKeys::carryingCapacity, 48, &P::carryingCapacity, kUser),
        Field::number(popGrowthKeys::carryingCapacityErrorSize, 56, &P::carryingCapacityErrorSize, kUser,
                      "carryingCapacityErrorTextField"),
        Field::code(popGrowthKeys::carryingCapacityErrorDistributionType, 64,
                    &P::carryingCapacityErrorDistributionType, kDistributionFixed, kDistributionNormal, kUser,
                    "carryingCapacityErrorDistributionPopUpButton"),
        Field::wholeNumber(popGrowthKeys::numberOfTrials, 68, &P::numberOfTrials, kUser),
        Field::flag(popGrowthKeys::differenceEquation, 72, &P::differenceEquation, kUser),
        Field::flag(popGrowthKeys::timeToK, 76, &P::timeToK, kUser),
        Field::flag(popGrowthKeys::multipleTrials, 80, &P::multipleTrials, kImageOnly),
        Field::code(popGrowthKeys::modelType, 84, &P::modelType, kModelExponential, kModelLogistic, kUser,
                    "modelSelectionMatrix"),
        Field::code(popGrowthKeys::integratorType, 88, &P::integratorType, 0, 1, kSettable),
        Field::pad(92, &P::paddingAt92),
        Field::number(popGrowthKeys::pointStep, 96, &P::pointStep, kSettable),
        Field::number(popGrowthKeys::epsilon, 104, &P::epsilon, kImageOnly),
        Field::wholeNumber(popGrowthKeys::randomSeed, 112, &P::randomSeed, kSettable),
        Field::pad(116, &P::paddingAt116),
    }}};
static_assert(PopGrowthParameters::layout.isValid());

} // namespace orvane
