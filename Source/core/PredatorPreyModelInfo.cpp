/*
 * Describes the four predator-prey models in a fixed table and builds the names of their window
 * controls from each model's prefix. A caller looks up a model's entry by its code and passes it
 * to the two name functions.
 */
#include "PredatorPreyModelInfo.h"

#include <array>

namespace orvane {

namespace {

namespace k = predatorPreyKeys;

constexpr std::array lotkaVolterraFields{k::timeIntervals, k::preyBirthRate, k::predatorDeathRate,
                                         k::predatorEnergyEfficiency, k::preyCaptureProbability};
constexpr std::array leslieFields{k::timeIntervals,          k::preyBirthRate,       k::predatorDeathRate,
                                  k::preyCaptureProbability, k::criticalPreyDensity, k::preyCarryingCapacity};
constexpr std::array hollingFields{
    k::timeIntervals,          k::preyBirthRate,        k::predatorDeathRate,     k::predatorEnergyEfficiency,
    k::preyCaptureProbability, k::preyCarryingCapacity, k::maxPredatorAttackRate, k::halfAttackRateDensity};

// The position is the model code, so the rows must stay in the order of the model constants. Both
// Holling models share one field list.
const std::array<PredatorPreyModelInfo, kPredatorPreyModelCount> models{{
    {"LV", "Lotka-Volterra", "L-V", 416, lotkaVolterraFields},
    {"Les", "Leslie", "L", 443, leslieFields},
    {"H1", "Holling I", "H1", 497, hollingFields},
    {"H2", "Holling II", "H2", 497, hollingFields},
}};

} // namespace

// The pointer leads into the static table, so the caller must not free it; a code outside 0 to 3
// gives null.
const PredatorPreyModelInfo* predatorPreyModelInfo(int model) {
    if (model < 0 || model >= kPredatorPreyModelCount)
        return nullptr;
    return &models[static_cast<std::size_t>(model)];
}

std::string predatorPreyTextFieldName(const PredatorPreyModelInfo& model, std::string_view field) {
    std::string name = model.prefix;
    if (!field.empty()) {
        const char first = field.front();
        // "LV" and "preyBirthRate" give "LVPreyBirthRateTextField". Just a to z are raised,
        // whatever the locale.
        name += (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
        name += field.substr(1);
    }
    return name + "TextField";
}

std::string predatorPreyFineTunePanelName(const PredatorPreyModelInfo& model) {
    return std::string(model.prefix) + "FineTunePanel";
}

} // namespace orvane
