/*
 * Parses the text given for a record field and words the refusals; setRecordField tries a parser
 * first and builds a refusal text when it returns nothing.
 */
#include "RecordFields.h"

#include "Format.h"

#include <charconv>
#include <cmath>

namespace orvane {

std::optional<std::int32_t> wholeNumberText(std::string_view text) {
    std::int32_t v = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, v);
    // The end check refuses a partly read text: "12abc" stops at the "a".
    if (text.empty() || ec != std::errc() || ptr != last)
        return std::nullopt;
    return v;
}

std::optional<double> finiteNumberText(std::string_view text) {
    double v = 0.0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, v);
    // from_chars accepts "inf" and "nan" as doubles, so finiteness needs its own test.
    if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string fieldNeedsText(std::string_view name, const char* what, std::string_view text) {
    // A string_view need not end in a null, hence the explicit lengths.
    return format("%.*s needs %s, not \"%.*s\".", static_cast<int>(name.size()), name.data(), what,
                  static_cast<int>(text.size()), text.data());
}

std::string notAFieldText(std::string_view name, const char* recordName) {
    return format("%.*s is not a %s parameter.", static_cast<int>(name.size()), name.data(), recordName);
}

} // namespace orvane
