/*
 * Reads numbers from text and writes them back, with a point as the decimal mark whatever the
 * locale. The leading functions are lenient: they skip blanks, take the number at the front,
 * ignore what follows and give 0 when there is none. fieldNumber is strict: it checks the whole
 * text first and then, for a real number, hands it to leadingReal for the value.
 */
#include "NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace orvane {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

} // namespace

double leadingReal(std::string_view text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    // The sign is taken off here because from_chars accepts no plus; it is put back on the result
    // at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // From a digit or a point on, from_chars reads exactly the longest decimal number ("inf" and "nan"
    // cannot start there, and an exponent without digits is left unread: "2e" reads as 2).
    if (i == text.size() || !(isDigit(text[i]) || text[i] == '.'))
        return 0.0;
    const char* first = text.data() + i;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec == std::errc::invalid_argument)
        return 0.0; // a point without digits
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow; take strtod's infinity or zero, read
        // in the C locale whatever locale the application has set.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        // strtod_l needs a terminated string, so the matched characters are copied. 1e999 gives
        // infinity.
        value = strtod_l(std::string(first, end).c_str(), nullptr, cLocale);
    }
    return negative ? -value : value;
}

int leadingInt(std::string_view text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && isDigit(text[i])) {
        // Once the value passes INT_MAX + 1, further digits are skipped without being added, so it
        // stays below about 2.2e10 and cannot overflow. The extra 1 leaves room for -2147483648;
        // anything beyond the range is clamped below.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::uint64_t leadingUInt64(std::string_view text) {
    std::size_t i = skipBlanks(text);
    if (i < text.size() && text[i] == '+')
        ++i;
    std::uint64_t value = 0;
    while (i < text.size() && isDigit(text[i])) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tests before multiplying, as unsigned arithmetic would wrap silently. After
        // 1844674407370955161 a digit 5 still fits and gives UINT64_MAX, while a 6 does not. A
        // minus sign is not skipped, so "-5" reads as 0.
        if (value > (UINT64_MAX - digit) / 10)
            return UINT64_MAX;
        value = value * 10 + digit;
        ++i;
    }
    return value;
}

std::optional<double> fieldNumber(std::string_view text, bool wholeNumber) {
    std::size_t first = skipBlanks(text);
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1]))
        --last;
    std::string number(text.substr(first, last - first));
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    const std::size_t digitsFrom = i;
    while (i < number.size() && isDigit(number[i]))
        ++i;
    bool anyDigit = i > digitsFrom;
    if (wholeNumber) {
        if (!anyDigit || i != number.size())
            return std::nullopt;
        long long value = 0;
        // The early return bounds the value before the next multiplication. It lets 2147483648
        // through, which the range test below accepts with a minus and refuses without one.
        for (std::size_t d = digitsFrom; d < number.size(); ++d)
            if ((value = value * 10 + (number[d] - '0')) > static_cast<long long>(INT_MAX) + 1)
                return std::nullopt;
        if (number[0] == '-')
            value = -value;
        if (value > INT_MAX || value < INT_MIN)
            return std::nullopt;
        return static_cast<double>(value);
    }
    if (i < number.size() && (number[i] == '.' || number[i] == ',')) {
        // A comma serves as the decimal mark too: "1,5" becomes "1.5", the form leadingReal reads.
        number[i] = '.';
        ++i;
        const std::size_t fractionFrom = i;
        while (i < number.size() && isDigit(number[i]))
            ++i;
        anyDigit = anyDigit || i > fractionFrom;
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < number.size() && (number[j] == '+' || number[j] == '-'))
            ++j;
        const std::size_t exponentFrom = j;
        while (j < number.size() && isDigit(number[j]))
            ++j;
        // "2e" is refused here, though leadingReal alone would read it as 2.
        if (j == exponentFrom)
            return std::nullopt;
        i = j;
    }
    if (i != number.size())
        return std::nullopt;
    const double value = leadingReal(number);
    // Infinity minus itself is NaN, which differs from 0; a finite value gives exactly 0.
    if (value - value != 0) // an overflow to infinity
        return std::nullopt;
    return value;
}

std::string fieldText(double value) {
    // NaN is the one value that differs from itself.
    if (value != value)
        return "nan";
    const double magnitude = value < 0 ? -value : value;
    if (magnitude == HUGE_VAL)
        return value < 0 ? "-inf" : "inf";
    // Zero and magnitudes from 1e-9 up to 1e15 are written without an exponent, so 0.00001 stays
    // "0.00001"; outside that range 1e20 becomes "1e+20". Without a precision, to_chars writes the
    // fewest digits that read back as the same double.
    const bool plain = magnitude == 0 || (magnitude >= 1e-9 && magnitude < 1e15);
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         plain ? std::chars_format::fixed : std::chars_format::general);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace orvane
