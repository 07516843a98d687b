#include "Output.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace evaluator {

Output out;

namespace {

constexpr std::uint64_t powersOf10[] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
};

// Longest "%f" text: sign, 309 integer digits, point, up to 17 decimals.
constexpr std::size_t maxFixedLength = 330 + 17;

char* writeUnsigned(char* p, std::uint64_t value)
{
    char digits[20];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

} // namespace

char* writeFixed(char* p, double value, int precision)
{
    if (!std::isfinite(value))
        return p + std::snprintf(p, 8, "%.*f", precision, value); // "nan", "-nan", "inf", "-inf"

    // value·10^precision rounded half to even, computed exactly from the binary significand: this is
    // what printf does, and it takes a few integer operations where the general algorithm takes many.
    double magnitude = std::fabs(value);
    if (magnitude >= 1e18 / double(powersOf10[precision]))
        return std::to_chars(p, p + maxFixedLength, value, std::chars_format::fixed, precision).ptr;

    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (bits >> 63)
        *p++ = '-'; // printf keeps the sign of -0 and of negatives that round to 0
    int biasedExponent = int((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent;
    if (biasedExponent == 0) {
        exponent = -1074;
    } else {
        significand |= std::uint64_t(1) << 52;
        exponent = biasedExponent - 1075;
    }

    __extension__ using u128 = unsigned __int128;
    u128 scaled = u128(significand) * powersOf10[precision]; // below 2^53 · 10^17 < 2^110
    std::uint64_t rounded;
    if (exponent >= 0) {
        rounded = std::uint64_t(scaled << exponent); // exact; below 10^18 by the test above
    } else if (-exponent >= 120) {
        rounded = 0; // below 2^110 / 2^120: far below one half
    } else {
        int shift = -exponent;
        u128 quotient = scaled >> shift;
        u128 remainder = scaled - (quotient << shift);
        u128 half = u128(1) << (shift - 1);
        if (remainder > half || (remainder == half && (quotient & 1)))
            ++quotient;
        rounded = std::uint64_t(quotient);
    }

    std::uint64_t unit = powersOf10[precision];
    p = writeUnsigned(p, rounded / unit);
    if (precision > 0) {
        *p++ = '.';
        std::uint64_t fraction = rounded % unit;
        for (int i = precision - 1; i >= 0; --i) {
            p[i] = char('0' + fraction % 10);
            fraction /= 10;
        }
        p += precision;
    }
    return p;
}

void Output::text(std::string_view s)
{
    if (s.size() > capacity) {
        flush();
        std::fwrite(s.data(), 1, s.size(), stdout);
        return;
    }
    char* p = room(s.size());
    std::memcpy(p, s.data(), s.size());
    _length += s.size();
}

void Output::character(char c)
{
    *room(1) = c;
    ++_length;
}

void Output::integer(long long value)
{
    char* p = room(21);
    char* start = p;
    std::uint64_t magnitude = std::uint64_t(value);
    if (value < 0) {
        *p++ = '-';
        magnitude = 0 - magnitude;
    }
    p = writeUnsigned(p, magnitude);
    _length += std::size_t(p - start);
}

void Output::fixed(double value, int precision)
{
    char* p = room(maxFixedLength);
    _length += std::size_t(writeFixed(p, value, precision) - p);
}

void Output::format(const char* fmt, ...)
{
    flush();
    va_list arguments;
    va_start(arguments, fmt);
    std::vprintf(fmt, arguments);
    va_end(arguments);
}

void Output::flush()
{
    if (_length > 0)
        std::fwrite(_buffer, 1, _length, stdout);
    _length = 0;
}

} // namespace evaluator
