// The text form of a colour in plot code and generated plot code: "#rrggbb", lower-case hexadecimal.
#pragma once

#include "Value.h"

#include <string>
#include <string_view>

namespace orvane {

// "#" and two lower-case hexadecimal digits per component (component × 255, halves rounded away from
// zero, kept within 0–255); alpha is not written.
std::string stringValue(const Color& color);

// Reads "#" followed by three two-character pairs, each read as leading hexadecimal digits (0 when the
// pair does not begin with one) and divided by 255; an opaque colour. Any text that is not seven
// characters long or does not begin with "#" gives opaque black.
Color colorWithString(std::string_view text);

} // namespace orvane
