#include "PlotCodeParser.h"

#include "ColorString.h"
#include "NumberText.h"
#include "SplitText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace orvane {
namespace {

constexpr std::string_view kMatrix = "MATRIX";
constexpr std::string_view kVerbatim = "VERBATIM";
constexpr std::string_view kList = "LIST";
constexpr std::string_view kDictionary = "DICTIONARY";
constexpr std::string_view kEndMatrix = "END MATRIX";
constexpr std::string_view kEndVerbatim = "END VERBATIM";
constexpr std::string_view kEndList = "END LIST";
constexpr std::string_view kEndDictionary = "END DICTIONARY";
constexpr std::string_view kBeginData = "BEGIN DATA";
constexpr std::string_view kEndData = "END DATA";
constexpr std::string_view kExperimentDone = "EXPERIMENT_DONE";

// Splits "key: value" when the line holds exactly one ": ".
bool splitKeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::size_t at = line.find(": ");
    if (at == std::string_view::npos || line.find(": ", at + 2) != std::string_view::npos)
        return false;
    key = line.substr(0, at);
    value = line.substr(at + 2);
    return true;
}

// The byte length of the UTF-8 character that starts at text[i]; a stray byte counts as one character.
std::size_t characterLength(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (b >= 0xC2 && b <= 0xDF)
        len = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        len = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        len = 4;
    if (i + len > text.size())
        return 1;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    return len;
}

// Length is counted in UTF-16 units, as the notation's texts are measured in characters.
bool fewerThanFiveCharacters(std::string_view text) {
    if (text.size() < 5)
        return true;
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size() && units < 5;) {
        const std::size_t len = characterLength(text, i);
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units < 5;
}

// A typed value's text from its fifth character on: the three prefix letters and whatever follows them.
std::string_view typedArgument(std::string_view text) {
    return text.substr(3 + characterLength(text, 3));
}

std::vector<std::string> splitCells(std::string_view row) {
    std::vector<std::string> cells;
    for (std::string_view cell : splitAt(row, "\t"))
        cells.emplace_back(cell);
    return cells;
}

// The cells the engine writes ("%lf": optional minus, digits, point, six digits) read at a fraction of a
// general conversion's cost. With at most 19 digits in all, the digits form an integer m below 2^64; when m
// is below 2^53 and there are at most 22 decimals, m and the power of ten are exact doubles, so their
// quotient is the correctly rounded value, the one any exact reader gives. Any other cell returns false and
// is read in full.
bool readPlainDecimal(const char*& p, const char* end, double& value) {
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* q = p;
    const bool negative = q != end && *q == '-';
    if (negative)
        ++q;
    std::uint64_t m = 0;
    int digits = 0;
    int decimals = 0;
    while (q != end && static_cast<unsigned>(*q - '0') < 10 && digits < 19) {
        m = m * 10 + static_cast<unsigned>(*q++ - '0');
        ++digits;
    }
    if (q != end && *q == '.') {
        ++q;
        while (q != end && static_cast<unsigned>(*q - '0') < 10 && digits < 19) {
            m = m * 10 + static_cast<unsigned>(*q++ - '0');
            ++digits;
            ++decimals;
        }
    }
    if (digits == 0 || (q != end && *q != '\t') || m > (std::uint64_t(1) << 53))
        return false;
    const double magnitude = static_cast<double>(m) / powersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    p = q;
    return true;
}

// Reads blocks recursively while keeping the tree no deeper than kMaxPlotCodeNesting. Levels count the
// LIST and DICTIONARY containers from the root: a value stored in the root stands at level 1.
class Reader {
public:
    Reader(const PlotCodeLines& lines, std::size_t& index, Dictionary& root)
        : _lines(lines), _index(index), _root(root) {}

    // Returns the height of what it stored (0 when nothing or no container).
    int line(Dictionary& dictionary, int level) {
        const std::string_view text = _lines[_index++];
        if (text.empty())
            return 0;
        if (text == kBeginData) {
            data(dictionary);
            return 0;
        }
        std::string_view key, valueText;
        if (!splitKeyValue(text, key, valueText))
            return 0;
        Value value = object(valueText, level);
        const int height = heightOf(value);
        dictionary.set(key, std::move(value));
        return height;
    }

    Value object(std::string_view text, int level) {
        if (text == kMatrix)
            return matrix();
        if (text == kVerbatim)
            return verbatim();
        if (text == kList)
            return list(level);
        if (text == kDictionary)
            return dictionary(level);
        if (fewerThanFiveCharacters(text))
            return Value(text);
        const std::string_view prefix = text.substr(0, 3);
        if (prefix == "CLR")
            return colorWithString(typedArgument(text));
        if (prefix == "INT")
            return leadingInt(typedArgument(text));
        if (prefix == "DBL")
            return leadingReal(typedArgument(text));
        if (prefix == "REF")
            return reference(typedArgument(text), level);
        return Value(text);
    }

    MatrixPtr matrix() {
        auto result = makeMatrix();
        while (_index < _lines.size()) {
            const std::string_view row = _lines[_index++];
            if (row == kEndMatrix)
                break;
            result->push_back(splitCells(row));
        }
        return result;
    }

    std::string verbatim() {
        std::string result;
        bool first = true;
        while (_index < _lines.size()) {
            const std::string_view row = _lines[_index++];
            if (row == kEndVerbatim)
                break;
            if (!first)
                result += '\n';
            result += row;
            first = false;
        }
        return result;
    }

    ListPtr list(int level) {
        auto result = makeList();
        if (level > kMaxPlotCodeNesting) {
            skipBlock(Block::List);
            _heights[result.get()] = 1;
            return result;
        }
        int height = 0;
        while (_index < _lines.size()) {
            const std::string_view text = _lines[_index++];
            if (text == kEndList)
                break;
            result->push_back(object(text, level + 1));
            height = std::max(height, heightOf(result->back()));
        }
        _heights[result.get()] = height + 1;
        return result;
    }

    DictionaryPtr dictionary(int level) {
        auto result = makeDictionary();
        if (level > kMaxPlotCodeNesting) {
            skipBlock(Block::Dictionary);
            _heights[result.get()] = 1;
            return result;
        }
        int height = 0;
        while (_index < _lines.size()) {
            if (_lines[_index] == kEndDictionary) {
                ++_index;
                break;
            }
            height = std::max(height, line(*result, level + 1));
        }
        _heights[result.get()] = height + 1;
        return result;
    }

    void data(Dictionary& dictionary) {
        if (_index >= _lines.size() || _lines[_index] == kEndData)
            return; // no header: an empty table
        const std::vector<std::string_view> names = splitAt(_lines[_index++], "\t");
        std::size_t rows = 0;
        std::size_t rowBytes = 0;
        while (_index + rows < _lines.size() && _lines[_index + rows] != kEndData)
            rowBytes += _lines[_index + rows++].size();
        // Room for every row in every column, unless the rows cannot hold that many cells (each cell past
        // the first of a row takes a tab): a wide header over narrow rows must not reserve what never comes.
        const std::size_t reserve = names.size() * rows <= rowBytes + rows ? rows : 0;

        // A name given twice leaves only its last column in the dictionary; the owners keep the other alive
        // while its cells are read.
        std::vector<ColumnPtr> owners;
        std::vector<Column*> columns;
        owners.reserve(names.size());
        columns.reserve(names.size());
        for (std::string_view name : names) {
            auto column = makeColumn();
            column->reserve(reserve);
            columns.push_back(column.get());
            owners.push_back(column);
            dictionary.set(name, std::move(column));
        }

        for (const std::size_t end = _index + rows; _index < end; ++_index) {
            const std::string_view row = _lines[_index];
            const char* cell = row.data();
            const char* const rowEnd = cell + row.size();
            for (Column* column : columns) {
                double value;
                const char* cellEnd = cell;
                if (readPlainDecimal(cellEnd, rowEnd, value)) {
                    column->push_back(value);
                } else {
                    const auto* tab = cell == rowEnd
                                          ? nullptr
                                          : static_cast<const char*>(std::memchr(cell, '\t', rowEnd - cell));
                    cellEnd = tab ? tab : rowEnd;
                    column->push_back(leadingReal(std::string_view(cell, cellEnd - cell)));
                }
                if (cellEnd == rowEnd)
                    break;
                cell = cellEnd + 1;
            }
        }
        // Short rows leave some columns below the row count: give back what they will never use.
        for (Column* column : columns)
            if (column->capacity() > column->size() + column->size() / 2)
                column->shrink_to_fit();
    }

private:
    enum class Block { List, Dictionary };

    Value reference(std::string_view path, int level) {
        const Dictionary* current = &_root;
        const std::vector<std::string_view> keys = splitAt(path, "->");
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const Value* found = current->find(keys[k]);
            if (!found)
                return Value("");
            if (k + 1 == keys.size()) {
                const int height = heightOf(*found);
                if (height > 0 && level + height - 1 > kMaxPlotCodeNesting)
                    return Value("");
                return *found;
            }
            current = found->dictionary();
            if (!current)
                return Value("");
        }
        return Value("");
    }

    // How many levels of lists and dictionaries a value spans; remembered per container.
    int heightOf(const Value& value) {
        const void* key = nullptr;
        if (const List* l = value.list())
            key = l;
        else if (const Dictionary* d = value.dictionary())
            key = d;
        else
            return 0;
        if (auto it = _heights.find(key); it != _heights.end())
            return it->second;
        int height = 0;
        if (const List* l = value.list()) {
            for (const Value& element : *l)
                height = std::max(height, heightOf(element));
        } else {
            for (const auto& entry : *value.dictionary())
                height = std::max(height, heightOf(entry.second));
        }
        _heights[key] = height + 1;
        return height + 1;
    }

    // Consumes a block that is too deep, line for line as the parser would have read it.
    void skipBlock(Block first) {
        std::vector<Block> open{first};
        auto enter = [&](std::string_view text) {
            if (text == kMatrix)
                skipPast(kEndMatrix);
            else if (text == kVerbatim)
                skipPast(kEndVerbatim);
            else if (text == kList)
                open.push_back(Block::List);
            else if (text == kDictionary)
                open.push_back(Block::Dictionary);
        };
        while (!open.empty() && _index < _lines.size()) {
            const std::string_view text = _lines[_index++];
            if (open.back() == Block::List) {
                if (text == kEndList)
                    open.pop_back();
                else
                    enter(text);
                continue;
            }
            std::string_view key, valueText;
            if (text == kEndDictionary) {
                open.pop_back();
            } else if (text == kBeginData) {
                if (_index < _lines.size() && _lines[_index] != kEndData)
                    ++_index;
                while (_index < _lines.size() && _lines[_index] != kEndData)
                    ++_index;
            } else if (splitKeyValue(text, key, valueText)) {
                enter(valueText);
            }
        }
    }

    void skipPast(std::string_view endLine) {
        while (_index < _lines.size())
            if (_lines[_index++] == endLine)
                return;
    }

    const PlotCodeLines& _lines;
    std::size_t& _index;
    Dictionary& _root;
    std::unordered_map<const void*, int> _heights;
};

} // namespace

PlotCodeLines splitPlotCodeLines(std::string_view text) {
    PlotCodeLines lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        const auto* nl = p == end ? nullptr : static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!nl) {
            lines.emplace_back(p, end - p);
            return lines;
        }
        lines.emplace_back(p, nl - p);
        p = nl + 1;
    }
}

void parsePlotCode(std::string_view text, Dictionary& root) {
    PlotCodeLines lines = splitPlotCodeLines(text);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (!lines.empty() && lines.back() == kExperimentDone)
        lines.pop_back();
    std::size_t index = 0;
    Reader reader(lines, index, root);
    while (index < lines.size())
        reader.line(root, 1);
}

void parseLine(const PlotCodeLines& lines, std::size_t& index, Dictionary& dictionary, Dictionary& root) {
    if (index >= lines.size())
        return;
    Reader(lines, index, root).line(dictionary, 1);
}

Value parseObject(const PlotCodeLines& lines, std::size_t& index, std::string_view valueText,
                  Dictionary& root) {
    return Reader(lines, index, root).object(valueText, 1);
}

MatrixPtr parseMatrix(const PlotCodeLines& lines, std::size_t& index) {
    Dictionary unused;
    return Reader(lines, index, unused).matrix();
}

std::string parseVerbatim(const PlotCodeLines& lines, std::size_t& index) {
    Dictionary unused;
    return Reader(lines, index, unused).verbatim();
}

ListPtr parseList(const PlotCodeLines& lines, std::size_t& index, Dictionary& root) {
    return Reader(lines, index, root).list(1);
}

DictionaryPtr parseDictionary(const PlotCodeLines& lines, std::size_t& index, Dictionary& root) {
    return Reader(lines, index, root).dictionary(1);
}

void parseData(const PlotCodeLines& lines, std::size_t& index, Dictionary& dictionary) {
    Dictionary unused;
    Reader(lines, index, unused).data(dictionary);
}

} // namespace orvane
