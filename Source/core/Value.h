// The value tree that plot code parses into and that plot and curve records are made of.
// Containers are held by shared pointer: a REF in plot code yields the very object it names, and
// curves built in code share one time column.
#pragma once

#include "DeferredText.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvane {

// An opaque calibrated RGB colour; components in [0, 1].
struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    friend bool operator==(const Color&, const Color&) = default;
};

// A bitmap picture as far as core is concerned: the Qt layer derives from it and holds a QImage.
class Picture {
public:
    virtual ~Picture() = default;
    virtual double width() const = 0;
    virtual double height() const = 0;
};

// The unsigned 64-bit curve identifier; a kind of its own so that it never passes for a plot-code integer.
struct CurveId {
    std::uint64_t value = 0;
    friend bool operator==(const CurveId&, const CurveId&) = default;
};

class Value;
class Dictionary;

using List = std::vector<Value>;
using Matrix = std::vector<std::vector<std::string>>;
using Column = std::vector<double>;

using ListPtr = std::shared_ptr<List>;
using DictionaryPtr = std::shared_ptr<Dictionary>;
using MatrixPtr = std::shared_ptr<Matrix>;
using ColumnPtr = std::shared_ptr<Column>;
using PicturePtr = std::shared_ptr<const Picture>;

class Value {
public:
    // GCC 12 takes scoped enumerators for declarations that shadow the aliases of the same name above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum class Kind {
        None,
        String,
        Integer,
        Real,
        Color,
        List,
        Dictionary,
        Matrix,
        Column,
        Picture,
        CurveId
    };
#pragma GCC diagnostic pop

    Value() = default;
    Value(std::string s) : _v(std::move(s)) {
    }
    Value(std::string_view s) : _v(std::string(s)) {
    }
    Value(const char* s) : _v(std::string(s)) {
    }
    Value(std::int32_t i) : _v(i) {
    }
    Value(double d) : _v(d) {
    }
    Value(orvane::Color c) : _v(c) {
    }
    Value(ListPtr p) : _v(std::move(p)) {
    }
    Value(DictionaryPtr p) : _v(std::move(p)) {
    }
    Value(MatrixPtr p) : _v(std::move(p)) {
    }
    Value(ColumnPtr p) : _v(std::move(p)) {
    }
    Value(PicturePtr p) : _v(std::move(p)) {
    }
    Value(orvane::CurveId id) : _v(id) {
    }
    // A string made when first read (a long report); it reads as a string in every way.
    Value(DeferredTextPtr p) : _v(std::move(p)) {
    }

    Kind kind() const {
        return std::holds_alternative<DeferredTextPtr>(_v) ? Kind::String : static_cast<Kind>(_v.index());
    }
    bool isNone() const {
        return kind() == Kind::None;
    }
    bool isString() const {
        return kind() == Kind::String;
    }
    bool isNumber() const {
        return kind() == Kind::Integer || kind() == Kind::Real || kind() == Kind::CurveId;
    }

    // Typed access: nullptr when the value is of another kind.
    const std::string* string() const;
    // The deferred string behind a string value, when it is one: it can be saved without being kept.
    const DeferredText* deferredText() const;
    const std::int32_t* integer() const {
        return std::get_if<std::int32_t>(&_v);
    }
    const double* real() const {
        return std::get_if<double>(&_v);
    }
    const orvane::Color* color() const {
        return std::get_if<orvane::Color>(&_v);
    }
    const orvane::CurveId* curveId() const {
        return std::get_if<orvane::CurveId>(&_v);
    }
    List* list() const;
    Dictionary* dictionary() const;
    Matrix* matrix() const;
    Column* column() const;
    const Picture* picture() const;

    ListPtr listPtr() const;
    DictionaryPtr dictionaryPtr() const;
    MatrixPtr matrixPtr() const;
    ColumnPtr columnPtr() const;
    PicturePtr picturePtr() const;

    // The reading conventions of records: numbers give their value, a string its leading decimal number
    // (0 when there is none), anything else 0.
    double toReal() const;
    // As toReal, a real truncated toward zero and saturated to the int range.
    int toInt() const;
    // As toReal for an unsigned 64-bit identifier; a string gives its leading unsigned decimal integer.
    std::uint64_t toUInt64() const;

    // A list or a number column: what a curve's "x-data" and "y-data" may be.
    bool isSequence() const {
        return kind() == Kind::List || kind() == Kind::Column;
    }
    std::size_t sequenceSize() const;
    // Element i read as a real; the caller keeps i below sequenceSize().
    double sequenceReal(std::size_t i) const;

    // Same kind and same content; containers compare by identity (the same object).
    bool identical(const Value& other) const;

private:
    std::variant<std::monostate, std::string, std::int32_t, double, orvane::Color, ListPtr, DictionaryPtr,
                 MatrixPtr, ColumnPtr, PicturePtr, orvane::CurveId, DeferredTextPtr>
        _v;
};

// A mutable string-keyed dictionary; iteration is in key order, so printed trees are reproducible.
class Dictionary {
public:
    using Map = std::map<std::string, Value, std::less<>>;

    bool has(std::string_view key) const { return _entries.find(key) != _entries.end(); }
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // The value under key, or the None value when absent.
    const Value& get(std::string_view key) const;
    void set(std::string_view key, Value value);
    bool remove(std::string_view key);
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    Map::const_iterator begin() const { return _entries.begin(); }
    Map::const_iterator end() const { return _entries.end(); }

private:
    Map _entries;
};

// A real as records read it into an int: truncated toward zero, saturated to the int range, NaN as 0.
int truncatedInt(double d);

// Reading helpers for records: an absent key reads as `absent`.
double readReal(const Dictionary& d, std::string_view key, double absent = 0.0);
int readInt(const Dictionary& d, std::string_view key, int absent = 0);
inline bool has(const Dictionary& d, std::string_view key) {
    return d.has(key);
}
// The string under key, or nullptr when absent or not a string.
const std::string* readString(const Dictionary& d, std::string_view key);

// Factories for fresh containers.
inline ListPtr makeList() {
    return std::make_shared<List>();
}
inline DictionaryPtr makeDictionary() {
    return std::make_shared<Dictionary>();
}
inline MatrixPtr makeMatrix() {
    return std::make_shared<Matrix>();
}
inline ColumnPtr makeColumn() {
    return std::make_shared<Column>();
}
inline ColumnPtr makeColumn(Column values) {
    return std::make_shared<Column>(std::move(values));
}

} // namespace orvane
