/*
 * All texts are parsed into one shared root before "plots" is looked up, so a later text can add
 * to, replace or refer to what an earlier one defined.
 */
#include "PlotCodeResults.h"

#include "Format.h"
#include "PlotCodeParser.h"
#include "RecordKeys.h"

namespace orvane {

std::vector<DictionaryPtr> plotsFromPlotCode(std::span<const std::string_view> texts) {
    auto root = makeDictionary();
    for (const std::string_view text : texts)
        parsePlotCode(text, *root);
    std::vector<DictionaryPtr> plots;
    const List* list = root->get("plots").list();
    if (!list)
        return plots;
    for (const Value& v : *list) {
        DictionaryPtr plot = v.dictionaryPtr();
        if (!plot)
            continue;
        // A report set by the plot code itself is kept.
        if (!plot->has(keys::resultsReport) && !texts.empty())
            plot->set(keys::resultsReport, texts.front());
        plots.push_back(std::move(plot));
    }
    return plots;
}

std::string plotMenuTitle(const Dictionary& plot, std::size_t index) {
    // An empty title counts as missing, so index 0 with neither title gives "Plot 1".
    for (const char* key : {keys::shortTitle, keys::longTitle})
        if (const std::string* s = readString(plot, key); s && !s->empty())
            return *s;
    return format("Plot %zu", index + 1);
}

} // namespace orvane
