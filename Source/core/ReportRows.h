// The rows of numbers in the results reports, written with the formatter the engine uses rather than
// one printf per row: the same bytes, many times faster.
#pragma once

#include "DeferredText.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvane {

// "%.3f %.3f\n" for each pair x[i], y[i] (as many rows as the shorter column has), handed to out in
// pieces of about 64 KB.
void writePairRows(const std::vector<double>& x, const std::vector<double>& y, const TextSink& out);

} // namespace orvane
