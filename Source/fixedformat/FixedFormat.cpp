#include "FixedFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace orvane::fixedformat {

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

// "00" "01" ... "99": two digits per division.
constexpr auto digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = char('0' + i / 10);
        pairs[2 * i + 1] = char('0' + i % 10);
    }
    return pairs;
}();

// Writes the last `count` digits of value, zeros in front included.
void writeDigits(char* p, std::uint64_t value, int count) {
    while (count >= 2) {
        count -= 2;
        std::memcpy(p + count, &digitPairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (count == 1)
        *p = char('0' + value % 10);
}

int digitCount(std::uint64_t value) {
    int n = 1;
    while (value >= 10) {
        value /= 10;
        ++n;
    }
    return n;
}

char* writeUnsigned(char* p, std::uint64_t value) {
    int n = digitCount(value);
    writeDigits(p, value, n);
    return p + n;
}

} // namespace

char* writeFixed(char* p, double value, int precision) {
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
        writeDigits(p, rounded % unit, precision);
        p += precision;
    }
    return p;
}

char* writeInteger(char* p, long long value) {
    std::uint64_t magnitude = std::uint64_t(value);
    if (value < 0) {
        *p++ = '-';
        magnitude = 0 - magnitude;
    }
    return writeUnsigned(p, magnitude);
}

} // namespace orvane::fixedformat
