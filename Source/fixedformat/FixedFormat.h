// Fixed-point number text without printf, shared by the engine and the application: both write rows of
// numbers by the million, and both must write exactly the bytes printf's "%.<n>f" and "%d" would.
// Plain C++ on the standard library, so the engine can link it without anything of the application.
#pragma once

#include <cstddef>

namespace orvane::fixedformat {

// Longest "%f" text: sign, 309 integer digits, point, up to 17 decimals.
inline constexpr std::size_t maxFixedLength = 330 + 17;
// Longest "%lld" text.
inline constexpr std::size_t maxIntegerLength = 21;

// Writes value as printf "%.<precision>f" does (0 <= precision <= 17) at p, which has room for
// maxFixedLength characters; returns the end.
char* writeFixed(char* p, double value, int precision);
// Writes value as printf "%lld" does at p (room for maxIntegerLength characters); returns the end.
char* writeInteger(char* p, long long value);

} // namespace orvane::fixedformat
