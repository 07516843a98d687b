/*
 * Turns field text into numbers and words the messages for values, names and file images that a
 * record cannot accept. The parsers report failure as an empty optional and leave the wording to
 * the text functions.
 */
#include "RecordLayout.h"

#include "Format.h"

#include <charconv>
#include <cmath>

namespace orvane {

std::optional<std::int32_t> wholeNumberText(std::string_view text) {
    std::int32_t v = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, v);
    // Overflow sets ec, so "2147483648" is refused instead of wrapping.
    if (text.empty() || ec != std::errc() || ptr != last)
        return std::nullopt;
    return v;
}

std::optional<double> finiteNumberText(std::string_view text) {
    double v = 0.0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, v);
    // "1e400" fails through ec, as it lies outside the range of a double.
    if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string fieldNeedsText(std::string_view name, const char* what, std::string_view text) {
    return format("%.*s needs %s, not \"%.*s\".", static_cast<int>(name.size()), name.data(), what,
                  static_cast<int>(text.size()), text.data());
}

std::string notAFieldText(std::string_view name, const char* recordName) {
    return format("%.*s is not a %s parameter.", static_cast<int>(name.size()), name.data(), recordName);
}

// The phrase fits the `what` slot of fieldNeedsText.
std::string rangeText(FieldKind kind, std::int32_t low, std::int32_t high) {
    if (kind == FieldKind::Flag)
        return "0 or 1";
    // Only codes use the bounds: integratorType, with 0 and 1, gives "a whole number from 0 to 1".
    if (kind == FieldKind::Code)
        return format("a whole number from %d to %d", low, high);
    return "a whole number";
}

std::string shortImageText(std::size_t size, const char* recordName, std::size_t needed) {
    return format("The file holds %zu bytes, but a %s document needs %zu.", size, recordName, needed);
}

} // namespace orvane
