#include "CompetitionAnalysis.h"

#include "Format.h"
#include "PlotCodeParser.h"

#include <algorithm>

namespace orvane::competition {
namespace {

// The share of its carrying capacity below which a species counts as gone at the end of a run.
constexpr double kGoneBelow = 0.01;

constexpr const char* kSpecies1Wins = "species 1 excludes species 2";
constexpr const char* kSpecies2Wins = "species 2 excludes species 1";
constexpr const char* kStable = "stable coexistence";
constexpr const char* kUnstable = "unstable coexistence (the winner depends on the start)";
constexpr const char* kNeutral = "neutral (the isoclines coincide)";

// Whether the run's outcome is one the theory allows.
bool agree(const std::string& theory, const std::string& run) {
    if (theory == kUnstable)
        return run == kSpecies1Wins || run == kSpecies2Wins;
    if (theory == kNeutral)
        return run == kStable;
    return theory == run;
}

} // namespace

std::optional<std::string> theoreticalOutcome(double r1, double r2, double K1, double K2, double a12,
                                              double a21) {
    if (!(r1 > 0.0 && r2 > 0.0 && K1 > 0.0 && K2 > 0.0 && a12 >= 0.0 && a21 >= 0.0))
        return std::nullopt;
    // Each species can invade the other's equilibrium alone when its own isocline lies beyond it there.
    const double s1 = K1 - a12 * K2;
    const double s2 = K2 - a21 * K1;
    if (s1 > 0.0 && s2 > 0.0)
        return kStable;
    if (s1 < 0.0 && s2 < 0.0)
        return kUnstable;
    if (s1 == 0.0 && s2 == 0.0)
        return kNeutral;
    // One isocline outside the other, touching it at an axis at most: that species wins.
    return s1 >= 0.0 && s2 <= 0.0 ? kSpecies1Wins : kSpecies2Wins;
}

AnalysisLines analysis(const CompetitionParameters& sent, std::string_view evaluatorOutput,
                       const Settings& settings) {
    const double K1 = sent.carryingCapacity1;
    const double K2 = sent.carryingCapacity2;
    const double a12 = sent.competitionCoefficient2;
    const double a21 = sent.competitionCoefficient1;
    const std::optional<std::string> theory =
        theoreticalOutcome(sent.rateOfIncrease1, sent.rateOfIncrease2, K1, K2, a12, a21);

    AnalysisLines lines;
    if (theory) {
        lines.push_back("Outcome (theory): " + *theory);
        const double d = 1.0 - a12 * a21;
        if (d != 0.0) {
            const double n1 = (K1 - a12 * K2) / d;
            const double n2 = (K2 - a21 * K1) / d;
            if (n1 > 0.0 && n2 > 0.0)
                lines.push_back(format("Coexistence equilibrium: N1 = %.4f, N2 = %.4f", n1, n2));
        }
    }

    Dictionary root;
    parsePlotCode(evaluatorOutput, root);
    const Column* species1 = root.get("Species 1").column();
    const Column* species2 = root.get("Species 2").column();
    if (!species1 || !species2 || species1->empty() || species2->empty())
        return lines;
    // A run stops once both change slowly, which a loser dwindling towards 0 does too: it has gone when
    // it holds less than 1% of its carrying capacity (or falls below the stability threshold).
    const double threshold = settings.competitionStabilityThreshold;
    const bool present1 = species1->back() > std::max(threshold, kGoneBelow * K1);
    const bool present2 = species2->back() > std::max(threshold, kGoneBelow * K2);
    const std::string run = present1 && present2 ? kStable
                            : present1           ? kSpecies1Wins
                            : present2           ? kSpecies2Wins
                                                 : "neither species remains";
    lines.push_back("Outcome (run): " + run);
    if (!theory)
        return lines;
    const bool agreed = agree(*theory, run);
    lines.push_back(std::string("Run and theory agree: ") + (agreed ? "yes" : "no"));
    // Without the stabilisation comment the run ran out of time, not into its end state.
    if (!agreed && !root.has("comment"))
        lines.push_back("The run ended before the populations settled; a longer run may reach the outcome "
                        "theory predicts.");
    return lines;
}

} // namespace orvane::competition
