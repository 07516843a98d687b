/*
 * Converts colours to "#rrggbb" text and back. Reading first splits the text into UTF-16 units and
 * parses it only if there are exactly seven, the first being '#'; otherwise the result is black.
 * The fourth component is not written and reads back as 1.0.
 */
#include "ColorString.h"

#include "Format.h"

#include <cmath>

namespace orvane {
namespace {

int byte255(double component) {
    const double v = std::round(component * 255.0);
    // Written so that NaN also gives 0. Both limits are applied before the cast, which is
    // undefined for values an int cannot hold. A component of 0.5 gives 127.5, rounded to 128.
    if (!(v > 0.0))
        return 0;
    return v >= 255.0 ? 255 : static_cast<int>(v);
}

int hexDigit(char32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The text as UTF-16 code units, which is how its length in characters is counted; at most `limit` units
// are decoded. A byte that does not start a valid UTF-8 sequence counts as one unit of its own.
std::size_t utf16Units(std::string_view text, char32_t* out, std::size_t limit) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < text.size() && n < limit) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        char32_t cp = b;
        if (b >= 0xC2 && b <= 0xDF)
            len = 2, cp = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF)
            len = 3, cp = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4)
            len = 4, cp = b & 0x07;
        bool valid = i + len <= text.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid)
            len = 1, cp = b;
        i += len;
        // Code points above U+FFFF take two units: U+1F600 becomes D83D and DE00.
        if (cp >= 0x10000) {
            out[n++] = 0xD800 + ((cp - 0x10000) >> 10);
            if (n < limit)
                out[n++] = 0xDC00 + ((cp - 0x10000) & 0x3FF);
        } else {
            out[n++] = cp;
        }
    }
    // Text left over reports limit + 1, so a cut-off text is not mistaken for one that fits.
    return i < text.size() ? limit + 1 : n;
}

} // namespace

std::string stringValue(const Color& color) {
    return format("#%02x%02x%02x", byte255(color.red), byte255(color.green), byte255(color.blue));
}

Color colorWithString(std::string_view text) {
    char32_t units[8];
    // Room for eight units is enough to tell seven from more.
    if (utf16Units(text, units, 8) != 7 || units[0] != '#')
        return Color{0.0, 0.0, 0.0, 1.0};
    double component[3];
    for (int k = 0; k < 3; ++k) {
        const int high = hexDigit(units[1 + 2 * k]);
        const int low = hexDigit(units[2 + 2 * k]);
        // A bad second digit leaves the first as the whole value, so "8g" reads as 8; a bad first
        // digit gives 0, so "g8" reads as 0.
        int value = 0;
        if (high >= 0)
            value = low >= 0 ? high * 16 + low : high;
        component[k] = value / 255.0;
    }
    return Color{component[0], component[1], component[2], 1.0};
}

} // namespace orvane
