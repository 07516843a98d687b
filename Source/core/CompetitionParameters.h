// The competition experiment's parameter record: its defaults, its 104-byte file image, the Evaluator's
// argument vector and the parameters report.
#pragma once

#include "WorkLimits.h"

#include "RecordLayout.h"
#include "Settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// The integrator codes of the integrator settings panel.
enum CompetitionIntegrator : std::int32_t { kCompetitionEuler = 0, kCompetitionRungeKutta = 1 };

// The document file is the record's raw image (see `layout` below): little-endian, with natural alignment
// (doubles on 8-byte boundaries, so a 4-byte gap after each of the two ints and the size rounded up to
// 104). Padding is zero in a new document and written back as read from an opened file; epsilon is
// stored and read back, never used: the stability threshold is the user's setting.
struct CompetitionParameters : LaidOutRecord<CompetitionParameters> {
    static constexpr std::size_t kByteSize = 104;
    using Bytes = std::array<unsigned char, kByteSize>;
    static const RecordLayout<CompetitionParameters, 15> layout;
    using P = CompetitionParameters;
    using Field = FieldSpec<P>;

    double timeIntervals = 50.0;
    double initialPopulation1 = 20.0;
    double rateOfIncrease1 = 0.5;
    double competitionCoefficient1 = 0.5; // weight of species 1 in species 2's equation
    double carryingCapacity1 = 100.0;
    double initialPopulation2 = 20.0;
    double rateOfIncrease2 = 0.25;
    double competitionCoefficient2 = 0.75; // weight of species 2 in species 1's equation
    double carryingCapacity2 = 100.0;
    double epsilon = 0.0;
    std::int32_t integratorType = kCompetitionRungeKutta;
    double pointStep = 0.1;
    std::int32_t randomSeed = 0; // newDocument() seeds it from the clock
    Padding4 paddingAt84{};
    Padding4 paddingAt100{};

    // A new document's record: the defaults above, seeded with the clock's seconds truncated to 32 bits.
    static CompetitionParameters newDocument();

    // The fourteen Evaluator arguments, type code "4" first; the threshold is the setting's, not epsilon.
    // Consumes the seed, so the record afterwards holds the next calculation's seed (the one the next
    // save stores).
    std::vector<std::string> argumentsForEvaluator(const Settings& settings);

    // Refuses a calculation whose output would not fit in memory (see WorkLimits.h).
    std::optional<WorkRefusal> workRefusal() const;
    // The record's values and the setting's threshold; the carrying capacities truncated to whole numbers,
    // the integration line left out for an unknown integrator code. No newline at the end.
    std::string parametersReport(const Settings& settings) const;

    friend bool operator==(const CompetitionParameters&, const CompetitionParameters&) = default;
};

// A scripted run sets what the window and its integrator panel set: everything but epsilon.
inline constexpr RecordLayout<CompetitionParameters, 15> CompetitionParameters::layout{
    "competition",
    kByteSize,
    {{
        Field::number("timeIntervals", 0, &P::timeIntervals, kSettable),
        Field::number("initialPopulation1", 8, &P::initialPopulation1, kSettable),
        Field::number("rateOfIncrease1", 16, &P::rateOfIncrease1, kSettable),
        Field::number("competitionCoefficient1", 24, &P::competitionCoefficient1, kSettable),
        Field::number("carryingCapacity1", 32, &P::carryingCapacity1, kSettable),
        Field::number("initialPopulation2", 40, &P::initialPopulation2, kSettable),
        Field::number("rateOfIncrease2", 48, &P::rateOfIncrease2, kSettable),
        Field::number("competitionCoefficient2", 56, &P::competitionCoefficient2, kSettable),
        Field::number("carryingCapacity2", 64, &P::carryingCapacity2, kSettable),
        Field::number("epsilon", 72, &P::epsilon, kImageOnly),
        Field::code("integratorType", 80, &P::integratorType, kCompetitionEuler, kCompetitionRungeKutta,
                    kSettable),
        Field::pad(84, &P::paddingAt84),
        Field::number("pointStep", 88, &P::pointStep, kSettable),
        Field::wholeNumber("randomSeed", 96, &P::randomSeed, kSettable),
        Field::pad(100, &P::paddingAt100),
    }}};
static_assert(CompetitionParameters::layout.isValid());

} // namespace orvane
