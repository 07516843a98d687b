/*
 * Collects curve records in a vector of entries and mirrors them in the curve list of a frame
 * copied from a plot. Each change to the entries or the frame ends in frameFollowsEntries(), which
 * refills that list, so both hold the same records in the same order. The entries and the frame's
 * captions also supply the text export.
 */
#include "Accumulator.h"

#include "Curve.h"
#include "Format.h"
#include "RecordKeys.h"

#include <algorithm>

namespace orvane {

void Accumulator::setPlot(const Dictionary& plot) {
    _plot = std::make_shared<Dictionary>(plot);
    // The copied record still shares its values with the source plot, so it needs its own list;
    // otherwise refilling it would empty the source's curves.
    _plot->set(keys::curves, makeList());
    frameFollowsEntries();
}

DictionaryPtr Accumulator::addCurve(const Dictionary& curve, std::string name) {
    auto copy = std::make_shared<Dictionary>(curve);
    _curves.push_back(Entry{copy, std::move(name)});
    frameFollowsEntries();
    // The caller gets the very record the entry holds; removeCurve() compares addresses, so this
    // pointer identifies the entry later.
    return copy;
}

bool Accumulator::hasCurve(const Dictionary& curve) const {
    return std::any_of(_curves.begin(), _curves.end(),
                       [&](const Entry& e) { return Curve::isEqualToCurve(*e.curve, curve); });
}

bool Accumulator::removeCurve(const Dictionary* curve) {
    auto it =
        std::find_if(_curves.begin(), _curves.end(), [&](const Entry& e) { return e.curve.get() == curve; });
    if (it == _curves.end())
        return false;
    _curves.erase(it);
    frameFollowsEntries();
    return true;
}

void Accumulator::removeCurvesAt(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    // Rows 3, 1, 3 become 1, 3. A repeated 3 would otherwise also erase the curve that had just
    // moved up into row 3.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the last row up, so that the rows still to go keep their positions.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < count())
            _curves.erase(_curves.begin() + *it);
    frameFollowsEntries();
}

void Accumulator::clear() {
    _curves.clear();
    frameFollowsEntries();
}

// The frame's list is rebuilt rather than edited curve by curve: the plot view removes every record equal
// by content, which would take two entries' curves for one when two equal records were collected.
void Accumulator::frameFollowsEntries() {
    if (!_plot)
        return;
    ListPtr list = _plot->get(keys::curves).listPtr();
    if (!list) {
        list = makeList();
        _plot->set(keys::curves, list);
    }
    // The existing list is refilled in place, so whoever shares it sees the new content.
    list->clear();
    for (const Entry& e : _curves)
        list->push_back(e.curve);
}

std::string proposedCurveName(const Dictionary& curve, const Dictionary* plot) {
    if (const std::string* title = readString(curve, keys::title))
        return *title;
    if (const std::string* longTitle = plot ? readString(*plot, keys::longTitle) : nullptr)
        return *longTitle;
    return {};
}

namespace {

// A name or caption on one line of its own, whatever the user typed.
std::string oneLine(std::string text) {
    // Names and captions each take one line of the export, so a line break inside one would shift
    // everything after it. Each break character becomes one space.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string captionOf(const Dictionary* plot, const char* key, const char* absent) {
    const std::string* caption = plot ? readString(*plot, key) : nullptr;
    return caption ? oneLine(*caption) : absent;
}

} // namespace

std::string curvesDataText(const Accumulator& accumulator) {
    const Dictionary* frame = accumulator.plot().get();
    const std::string captions =
        captionOf(frame, keys::xAxisLabel, "x") + '\t' + captionOf(frame, keys::yAxisLabel, "y") + '\n';
    std::string text;
    for (const Accumulator::Entry& e : accumulator.entries()) {
        // The block before already ends with a newline, so one more makes the blank line between
        // blocks.
        if (!text.empty())
            text += '\n';
        text += oneLine(e.name) + '\n';
        const Value& x = e.curve->get(keys::xData);
        const Value& y = e.curve->get(keys::yData);
        if (e.curve->has(keys::specialCurve) || !x.isSequence() || !y.isSequence()) {
            text += Curve::summaryOfCurve(*e.curve) + '\n';
            continue;
        }
        text += captions;
        // Stops at the shorter column: 5 x values and 3 y values give 3 lines.
        const std::size_t n = std::min(x.sequenceSize(), y.sequenceSize());
        for (std::size_t i = 0; i < n; ++i)
            text += format("%.15g\t%.15g\n", x.sequenceReal(i), y.sequenceReal(i));
    }
    return text;
}

} // namespace orvane
