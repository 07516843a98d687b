// Reading the leading number of a text, the way records and plot code read numbers: blanks skipped,
// then an optional sign and digits, up to the first character that cannot belong; 0 when there is none.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

// Plain or exponent notation ("12", "-0.5", "1e-3", ".25"); no hexadecimal, no "inf" or "nan" words.
double leadingReal(std::string_view text);
// Optional blanks and sign, then decimal digits; saturates at the int range.
int leadingInt(std::string_view text);
// Optional blanks and "+", then decimal digits; saturates at the top of the range.
std::uint64_t leadingUInt64(std::string_view text);

} // namespace orvane
