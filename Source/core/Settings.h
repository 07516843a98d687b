// The five user settings, with their stored keys and first-start defaults.
#pragma once

namespace orvane {

// Pairs each setting's value with the key text it is stored under; key and member are spelled
// alike. A default-constructed object already holds usable values, so a reader need only overwrite
// those it finds stored. Changing a key's text would leave values stored under the old text
// unread.
struct Settings {
    static constexpr const char* kPopGeneticsFixationLossThreshold = "popGeneticsFixationLossThreshold";
    static constexpr const char* kPopGeneticsStopOnFixationOrLoss = "popGeneticsStopOnFixationOrLoss";
    static constexpr const char* kVerifyClosingAccumulator = "verifyClosingAccumulator";
    static constexpr const char* kPopGrowthCapacityOrExtinctionThreshold =
        "popGrowthCapacityOrExtinctionThreshold";
    static constexpr const char* kCompetitionStabilityThreshold = "competitionStabilityThreshold";

    double popGeneticsFixationLossThreshold = 0.0001;
    bool popGeneticsStopOnFixationOrLoss = true;
    bool verifyClosingAccumulator = true;
    double popGrowthCapacityOrExtinctionThreshold = 0.01;
    double competitionStabilityThreshold = 0.01;
};

} // namespace orvane
