// One predator-prey model's parameter record: the defaults of each of the four models, its 128-byte
// image (a quarter of the document file, see PredatorPreyData), the Evaluator's argument vector and the
// parameters report.
#pragma once

#include "WorkLimits.h"

#include "RecordLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// The record's field names, which are also the names a scripted run sets.
namespace predatorPreyKeys {
inline constexpr const char* modelType = "modelType";
inline constexpr const char* timeIntervals = "timeIntervals";
inline constexpr const char* initialPreyPopulation = "initialPreyPopulation";
inline constexpr const char* initialPredatorPopulation = "initialPredatorPopulation";
inline constexpr const char* preyBirthRate = "preyBirthRate";
inline constexpr const char* predatorDeathRate = "predatorDeathRate";
inline constexpr const char* predatorEnergyEfficiency = "predatorEnergyEfficiency";
inline constexpr const char* preyCaptureProbability = "preyCaptureProbability";
inline constexpr const char* criticalPreyDensity = "criticalPreyDensity";
inline constexpr const char* preyCarryingCapacity = "preyCarryingCapacity";
inline constexpr const char* maxPredatorAttackRate = "maxPredatorAttackRate";
inline constexpr const char* halfAttackRateDensity = "halfAttackRateDensity";
inline constexpr const char* epsilon = "epsilon";
inline constexpr const char* integratorType = "integratorType";
inline constexpr const char* pointStep = "pointStep";
inline constexpr const char* randomSeed = "randomSeed";
} // namespace predatorPreyKeys

// Model codes: the record's modelType, the document's current model and the index of its tab.
enum PredatorPreyModel : std::int32_t {
    kLotkaVolterra = 0,
    kLeslie = 1,
    kHollingI = 2,
    kHollingII = 3,
};
inline constexpr int kPredatorPreyModelCount = 4;

// The user setting that argument 14 and the report's "Epsilon" line read. No part of the application
// registers it (the competition threshold's key begins with a small c), so it normally reads as 0; the
// caller reads it and passes the value in.
inline constexpr const char* kPredatorPreyEpsilonSettingKey = "CompetitionStabilityThreshold";

// Little-endian with natural alignment: 4-byte gaps after modelType, integratorType and randomSeed,
// zero in a new document and written back as read from an opened file. epsilon is stored and read back,
// never set or sent.
struct PredatorPreyParameters : LaidOutRecord<PredatorPreyParameters> {
    static constexpr std::size_t kByteSize = 128;
    using Bytes = std::array<unsigned char, kByteSize>;
    static const RecordLayout<PredatorPreyParameters, 19> layout;
    using P = PredatorPreyParameters;
    using Field = FieldSpec<P>;

    std::int32_t modelType = kLotkaVolterra;
    double timeIntervals = 0.0;
    double initialPreyPopulation = 0.0;
    double initialPredatorPopulation = 0.0;
    double preyBirthRate = 0.0;
    double predatorDeathRate = 0.0;
    double predatorEnergyEfficiency = 0.0;
    double preyCaptureProbability = 0.0;
    double criticalPreyDensity = 0.0;
    double preyCarryingCapacity = 0.0;
    double maxPredatorAttackRate = 0.0;
    double halfAttackRateDensity = 0.0;
    double epsilon = 0.0;
    std::int32_t integratorType = 1; // 0 forward Euler, 1 Runge-Kutta
    double pointStep = 0.1;
    std::int32_t randomSeed = 0;
    Padding4 paddingAt4{};
    Padding4 paddingAt108{};
    Padding4 paddingAt124{};

    // A new document's record of `model` (0 to 3; another value gives the Lotka-Volterra record), with the
    // seed 0: the document seeds its records from the clock.
    static PredatorPreyParameters defaults(int model);

    // The seventeen Evaluator arguments, type code "1" first; consumes the seed, so the record afterwards
    // holds the next calculation's seed. `epsilon` is the setting under kPredatorPreyEpsilonSettingKey,
    // sent with "%.8f"; the record's own epsilon is never sent.
    std::vector<std::string> argumentsForEvaluator(double epsilonSetting = 0.0);

    // Refuses a calculation whose output would not fit in memory (see WorkLimits.h).
    std::optional<WorkRefusal> workRefusal() const;
    // The report of the record's model, with the same setting as "Epsilon". No newline at the end.
    std::string parametersReport(double epsilonSetting = 0.0) const;

    friend bool operator==(const PredatorPreyParameters&, const PredatorPreyParameters&) = default;
};

// A scripted run sets every field a window sets in some model; modelType belongs to the record's slot
// and epsilon is never used. The two starting populations are shared by the four models: PredatorPreyData
// sets them in all records at once.
inline constexpr RecordLayout<PredatorPreyParameters, 19> PredatorPreyParameters::layout{
    "predator-prey",
    kByteSize,
    {{
        Field::wholeNumber(predatorPreyKeys::modelType, 0, &P::modelType, kImageOnly),
        Field::pad(4, &P::paddingAt4),
        Field::number(predatorPreyKeys::timeIntervals, 8, &P::timeIntervals, kSettable),
        Field::number(predatorPreyKeys::initialPreyPopulation, 16, &P::initialPreyPopulation, kSettable),
        Field::number(predatorPreyKeys::initialPredatorPopulation, 24, &P::initialPredatorPopulation,
                      kSettable),
        Field::number(predatorPreyKeys::preyBirthRate, 32, &P::preyBirthRate, kSettable),
        Field::number(predatorPreyKeys::predatorDeathRate, 40, &P::predatorDeathRate, kSettable),
        Field::number(predatorPreyKeys::predatorEnergyEfficiency, 48, &P::predatorEnergyEfficiency,
                      kSettable),
        Field::number(predatorPreyKeys::preyCaptureProbability, 56, &P::preyCaptureProbability, kSettable),
        Field::number(predatorPreyKeys::criticalPreyDensity, 64, &P::criticalPreyDensity, kSettable),
        Field::number(predatorPreyKeys::preyCarryingCapacity, 72, &P::preyCarryingCapacity, kSettable),
        Field::number(predatorPreyKeys::maxPredatorAttackRate, 80, &P::maxPredatorAttackRate, kSettable),
        Field::number(predatorPreyKeys::halfAttackRateDensity, 88, &P::halfAttackRateDensity, kSettable),
        Field::number(predatorPreyKeys::epsilon, 96, &P::epsilon, kImageOnly),
        Field::code(predatorPreyKeys::integratorType, 104, &P::integratorType, 0, 1, kSettable),
        Field::pad(108, &P::paddingAt108),
        Field::number(predatorPreyKeys::pointStep, 112, &P::pointStep, kSettable),
        Field::wholeNumber(predatorPreyKeys::randomSeed, 120, &P::randomSeed, kSettable),
        Field::pad(124, &P::paddingAt124),
    }}};
static_assert(PredatorPreyParameters::layout.isValid());

} // namespace orvane
