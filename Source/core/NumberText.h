// Reading the leading number of a text, the way records and plot code read numbers: blanks skipped,
// then an optional sign and digits, up to the first character that cannot belong; 0 when there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Plain or exponent notation ("12", "-0.5", "1e-3", ".25"); no hexadecimal, no "inf" or "nan" words.
double leadingReal(std::string_view text);
// Optional blanks and sign, then decimal digits; saturates at the int range.
int leadingInt(std::string_view text);
// Optional blanks and "+", then decimal digits; saturates at the top of the range.
std::uint64_t leadingUInt64(std::string_view text);

// A parameter field's whole text as one number, blanks around it allowed: C locale notation, a decimal
// comma read as a point ("0,05" is 0.05). A whole number is an optional sign and digits within the int
// range. Nothing for an empty text, anything after the number, or a number too large to hold.
std::optional<double> fieldNumber(std::string_view text, bool wholeNumber = false);

// What a parameter field shows for a number: the shortest text that reads back as the same double, in
// plain decimals ("0.00001", "1500000") unless the number is extreme (below 1e-9 or from 1e15 on, in
// exponent form). Not a number and infinities as "nan", "inf", "-inf".
std::string fieldText(double value);

} // namespace orvane
