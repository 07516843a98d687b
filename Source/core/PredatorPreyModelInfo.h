// What the predator-prey window shows per model, so that the window only moves values: the outlet prefix,
// the tab labels, the window height, and the record fields that the model's text fields edit.
#pragma once

#include "PredatorPreyParameters.h"

#include <span>
#include <string>
#include <string_view>

namespace orvane {

struct PredatorPreyModelInfo {
    const char* prefix;     // of the model's outlets: "LV", "Les", "H1", "H2"
    const char* longLabel;  // its tab's label while it is the current model
    const char* shortLabel; // its tab's label otherwise
    int windowHeight;       // the parameters window's height while it is the current model
    // The record fields of the model's text fields, in the window's order. The shared starting
    // populations and the integrator panel's two values are not among them.
    std::span<const char* const> fields;
};

// The model's row; nullptr for a value outside 0 to 3.
const PredatorPreyModelInfo* predatorPreyModelInfo(int model);

// "<prefix><Field>TextField": "LVTimeIntervalsTextField" for the Lotka-Volterra time intervals.
std::string predatorPreyTextFieldName(const PredatorPreyModelInfo& model, std::string_view field);
// "<prefix>FineTunePanel".
std::string predatorPreyFineTunePanelName(const PredatorPreyModelInfo& model);

} // namespace orvane
