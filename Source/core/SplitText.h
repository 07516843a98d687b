// Cutting a text into the pieces between separators: the lines of the engine's output, the cells of a row,
// the keys of a path.
#pragma once

#include <string_view>
#include <vector>

namespace orvane {

// Splits at every separator: n separators give n + 1 pieces, empty ones kept. The pieces are views into
// the text.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator);

} // namespace orvane
