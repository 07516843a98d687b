// The JSON form of a value tree, as the plotcode tool prints it:
//   string      "text" (bytes kept, JSON escapes for quotes, backslashes and control characters)
//   integer     {"int": n}            real    {"dbl": x}          colour  {"clr": "#rrggbb"}
//   list        [ ... ]               dictionary { "key": ... }   (keys in byte order)
//   matrix      {"matrix": [["cell", ...], ...]}
//   column      {"column": [x, ...]}
// Reals have 17 significant digits, so they read back to the same double; not-a-number and the
// infinities are the strings "nan", "inf" and "-inf". A container reached at several places is written in
// full at each; one that contains itself is written as {"cycle": true} where it recurs.
#pragma once

#include "Value.h"

#include <cstdio>
#include <string>

namespace orvane {

std::string plotCodeJson(const Value& value);

// Writes the JSON and a final newline to out; false when writing failed.
bool writePlotCodeJson(const Value& value, std::FILE* out);

} // namespace orvane
