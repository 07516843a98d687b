// The JSON form of a value tree, as the plotcode tool prints it:
//   string      "text" (bytes kept, JSON escapes for quotes, backslashes and control characters)
//   integer     {"int": n}            real    {"dbl": x}          colour  {"clr": "#rrggbb"}
//   list        [ ... ]               dictionary { "key": ... }   (keys in byte order)
//   matrix      {"matrix": [["cell", ...], ...]}
//   column      {"column": [x, ...]}
// Reals have 17 significant digits, so they read back to the same double; not-a-number and the
// infinities are the strings "nan", "inf" and "-inf". A container reached at several places (a REF makes
// one) is written once, where it is first reached, as {"shared": n, "value": ...}, and as {"ref": n} at
// every later place, so the output grows with the tree's size and not with its number of paths.
#pragma once

#include "Value.h"

#include <cstdio>
#include <string>

namespace orvane {

std::string plotCodeJson(const Value& value);

// Writes the JSON and a final newline to out; false when writing failed.
bool writePlotCodeJson(const Value& value, std::FILE* out);

} // namespace orvane
