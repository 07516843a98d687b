// Plot code: the line-oriented notation in which the engine's output, the generated code of a run and the
// plot templates describe plots and their data. The parser turns texts into the value tree; it never
// fails: what does not fit is skipped or read as a default.
//
// Every function works on the text's lines (views into the text, which must outlive them) and a shared
// line index that each one advances past what it consumed. A REF is resolved against the root in the
// state it has when its line is read.
#pragma once

#include "Value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

using PlotCodeLines = std::vector<std::string_view>;

// LIST and DICTIONARY blocks nested deeper than this are skipped whole and read as empty containers, and a
// REF that would carry the tree deeper gives "": real plot code nests a few levels, and a deeper tree
// would exhaust the stack when it is read, printed or destroyed.
inline constexpr int kMaxPlotCodeNesting = 1000;

// The text split on "\n" (so a final "\n" gives a last, empty line).
PlotCodeLines splitPlotCodeLines(std::string_view text);

// Parses text into root, adding and replacing keys; call it once per text, in order, to read several
// texts into one root. Trailing empty lines and then one trailing "EXPERIMENT_DONE" line are dropped.
void parsePlotCode(std::string_view text, Dictionary& root);

// Reads the line at index in dictionary context and stores what it defines in dictionary.
void parseLine(const PlotCodeLines& lines, std::size_t& index, Dictionary& dictionary, Dictionary& root);

// Interprets a value text; a block keyword reads its block from the line at index.
Value parseObject(const PlotCodeLines& lines, std::size_t& index, std::string_view valueText,
                  Dictionary& root);

// Each reads its block from the line at index (the one after the keyword) and leaves index after the end
// line; a block without an end line ends at the last line and keeps what it read.
MatrixPtr parseMatrix(const PlotCodeLines& lines, std::size_t& index);
std::string parseVerbatim(const PlotCodeLines& lines, std::size_t& index);
ListPtr parseList(const PlotCodeLines& lines, std::size_t& index, Dictionary& root);
DictionaryPtr parseDictionary(const PlotCodeLines& lines, std::size_t& index, Dictionary& root);

// Reads a data table (header line, then rows) into new columns of dictionary, leaving index at the
// "END DATA" line. A short row adds nothing to the columns it lacks; cells past the header are ignored.
void parseData(const PlotCodeLines& lines, std::size_t& index, Dictionary& dictionary);

} // namespace orvane
