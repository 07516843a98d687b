/*
 * Builds curve records as dictionaries and describes them in one line of text. The constructors
 * fill in the keys for their kind and finish in withId, which stamps the record from a counter
 * shared by the whole process. The presence of the specialCurve key separates lines and images
 * from data curves, and summaryOfCurve branches on it. Equality compares those summaries, so
 * whatever a summary leaves out does not count.
 */
#include "Curve.h"

#include "Format.h"
#include "RecordKeys.h"

#include <ctime>

namespace orvane {

namespace {
std::uint64_t curveID = 0; // 0: no identifier issued yet
}

std::uint64_t nextCurveID() {
    // The clock is read for the first request alone. If it shows 1000, the calls return 1000,
    // 1001, 1002 and so on, however much time passes between them.
    if (curveID == 0)
        curveID = static_cast<std::uint64_t>(std::time(nullptr));
    return curveID++;
}

namespace Curve {

namespace {

// Changes the dictionary it is given and returns that same one. Every call uses up an identifier,
// even if the curve is later dropped.
DictionaryPtr withId(DictionaryPtr curve) {
    curve->set(keys::curveId, CurveId{nextCurveID()});
    return curve;
}

// Sets no specialCurve key; its absence is what marks a data curve for summaryOfCurve.
DictionaryPtr data(const Value& x, const Value& y) {
    auto curve = makeDictionary();
    curve->set(keys::xData, x);
    curve->set(keys::yData, y);
    return curve;
}

DictionaryPtr line(double slope, double intercept) {
    auto curve = makeDictionary();
    curve->set(keys::specialCurve, keys::kindLine);
    curve->set(keys::slope, slope);
    curve->set(keys::yIntercept, intercept);
    return curve;
}

} // namespace

DictionaryPtr curveWithX(const Value& x, const Value& y) {
    return withId(data(x, y));
}

DictionaryPtr curveWithX(const Value& x, const Value& y, const Color& color) {
    auto curve = data(x, y);
    curve->set(keys::color, color);
    return withId(curve);
}

DictionaryPtr curveWithX(const Value& x, const Value& y, const Color& color, const std::string& title) {
    auto curve = data(x, y);
    curve->set(keys::color, color);
    curve->set(keys::title, title);
    return withId(curve);
}

DictionaryPtr lineWithSlope(double slope, double intercept) {
    return withId(line(slope, intercept));
}

DictionaryPtr lineWithSlope(double slope, double intercept, const Color& color) {
    auto curve = line(slope, intercept);
    curve->set(keys::color, color);
    return withId(curve);
}

DictionaryPtr lineWithSlope(double slope, double intercept, const Color& color, const std::string& title) {
    auto curve = line(slope, intercept);
    curve->set(keys::color, color);
    curve->set(keys::title, title);
    return withId(curve);
}

DictionaryPtr vLineWithX(double x, const Color& color, const std::string& title) {
    auto curve = makeDictionary();
    curve->set(keys::specialCurve, keys::kindVLine);
    curve->set(keys::x, x);
    curve->set(keys::color, color);
    curve->set(keys::title, title);
    return withId(curve);
}

// Five numbers of the same type follow the picture, so swapped arguments still compile: position
// first, then offset, then opacity.
DictionaryPtr imageWithImage(const PicturePtr& image, double x, double y, double xOffset, double yOffset,
                             double opacity) {
    auto curve = makeDictionary();
    curve->set(keys::specialCurve, keys::kindImage);
    curve->set(keys::image, image);
    curve->set(keys::x, x);
    curve->set(keys::y, y);
    curve->set(keys::xOffset, xOffset);
    curve->set(keys::yOffset, yOffset);
    curve->set(keys::opacity, opacity);
    return withId(curve);
}

namespace {

// The text of a "%@" placeholder: a string as it stands, another value as its reading as a real.
std::string describe(const Value& v) {
    if (const auto* s = v.string())
        return *s;
    // Integers are written out in full because %g keeps six significant digits and would turn
    // 1234567 into 1.23457e+06.
    if (const auto* i = v.integer())
        return std::to_string(*i);
    return format("%g", v.toReal());
}

} // namespace

std::string summaryOfCurve(const Dictionary& curve) {
    const Value* kind = curve.find(keys::specialCurve);
    const Value* title = curve.find(keys::title);
    if (!kind) {
        const Value* id = curve.find(keys::curveId);
        // A record with neither a kind nor an identifier is not taken for a curve, even if it has
        // a title.
        if (!id)
            return "Not a curve";
        // The cast matches %llu on platforms where the 64-bit type is unsigned long.
        const auto n = static_cast<unsigned long long>(id->toUInt64());
        if (title)
            return format("Curve: \"%s\" (id = %llu)", describe(*title).c_str(), n);
        return format("Unnamed curve (id = %llu)", n);
    }
    const std::string kindText = describe(*kind);
    if (kindText == keys::kindLine) {
        const double slope = readReal(curve, keys::slope);
        const double intercept = readReal(curve, keys::yIntercept);
        // The + flag prints the intercept's sign, which joins the two terms: slope -0.5 and
        // intercept 100 give y = -0.500*x+100.000.
        if (title)
            return format("Line: \"%s\" (y = %.3f*x%+.3f)", describe(*title).c_str(), slope, intercept);
        return format("Unnamed line (y = %.3f*x%+.3f)", slope, intercept);
    }
    if (kindText == keys::kindImage) {
        const double x = readReal(curve, keys::x);
        const double y = readReal(curve, keys::y);
        if (title)
            return format("Image: \"%s\" (x=%.3f, y=%.3f)", describe(*title).c_str(), x, y);
        return format("Unnamed image (x=%.3f, y=%.3f)", x, y);
    }
    return "Unrecognized special curve: " + kindText;
}

// Data curves match when title and identifier do, whatever their points or colours. Lines are
// compared by title and by slope and intercept to three decimals, without the identifier, so
// slopes 0.5001 and 0.5004 count as equal.
bool isEqualToCurve(const Dictionary& curve, const Dictionary& other) {
    return summaryOfCurve(curve) == summaryOfCurve(other);
}

} // namespace Curve
} // namespace orvane
