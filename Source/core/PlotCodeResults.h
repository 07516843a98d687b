// The results of the experiments that describe them in plot code: the calculation's texts parsed in order
// into one root, whose "plots" the results window offers.
#pragma once

#include "Value.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The root's "plots" that are plot records (anything else in the list is skipped). A plot without a
// results report gets the first text (the engine's framed output) as its report.
std::vector<DictionaryPtr> plotsFromPlotCode(std::span<const std::string_view> texts);

// The plot's title in the plot menu: its short title, else its long title, else "Plot N" (N from 1).
std::string plotMenuTitle(const Dictionary& plot, std::size_t index);

} // namespace orvane
