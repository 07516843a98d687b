// The plot-code parser and the plot records made from it: any text parses into a tree (or less), and
// the results path reads plots out of it without reading past anything.
#include "FuzzInput.h"
#include "PlotCodeParser.h"
#include "PlotCodeResults.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orvane::Dictionary root;
    orvane::parsePlotCode(text, root);

    // As the plot window reads three texts, with a split at a form feed when there is one.
    const std::size_t split = text.find('\f');
    const std::array<std::string_view, 2> texts{
        text.substr(0, split), split == std::string_view::npos ? std::string_view() : text.substr(split + 1)};
    const auto plots = orvane::plotsFromPlotCode(texts);
    for (std::size_t i = 0; i < plots.size(); ++i)
        (void)orvane::plotMenuTitle(*plots[i], i);
    return 0;
}
