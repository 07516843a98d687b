/*
 * Reads a variant-held value in three ways: by exact type, where a mismatch gives nullptr; by
 * conversion to a number, where text is parsed and containers count as 0; and as a sequence of
 * reals taken from a list or a column. The read helpers at the end look a key up in a Dictionary
 * and pass what they find to the same conversions, with a fallback for a missing key. Containers
 * are shared, so even a const Value hands out a mutable object.
 */
#include "Value.h"

#include "NumberText.h"

#include <climits>
#include <cmath>

namespace orvane {

// Both storage forms of a string meet here: plain text is returned in place, deferred text through
// its text().
const std::string* Value::string() const {
    if (const auto* s = std::get_if<std::string>(&_v))
        return s;
    if (const auto* d = std::get_if<DeferredTextPtr>(&_v))
        return *d ? &(*d)->text() : nullptr;
    return nullptr;
}

const DeferredText* Value::deferredText() const {
    const auto* d = std::get_if<DeferredTextPtr>(&_v);
    return d ? d->get() : nullptr;
}

List* Value::list() const {
    auto p = std::get_if<ListPtr>(&_v);
    return p ? p->get() : nullptr;
}
Dictionary* Value::dictionary() const {
    auto p = std::get_if<DictionaryPtr>(&_v);
    return p ? p->get() : nullptr;
}
Matrix* Value::matrix() const {
    auto p = std::get_if<MatrixPtr>(&_v);
    return p ? p->get() : nullptr;
}
Column* Value::column() const {
    auto p = std::get_if<ColumnPtr>(&_v);
    return p ? p->get() : nullptr;
}
const Picture* Value::picture() const {
    auto p = std::get_if<PicturePtr>(&_v);
    return p ? p->get() : nullptr;
}

// Shares ownership, so the list can outlive this value; list() only borrows it.
ListPtr Value::listPtr() const {
    auto p = std::get_if<ListPtr>(&_v);
    return p ? *p : nullptr;
}
DictionaryPtr Value::dictionaryPtr() const {
    auto p = std::get_if<DictionaryPtr>(&_v);
    return p ? *p : nullptr;
}
MatrixPtr Value::matrixPtr() const {
    auto p = std::get_if<MatrixPtr>(&_v);
    return p ? *p : nullptr;
}
ColumnPtr Value::columnPtr() const {
    auto p = std::get_if<ColumnPtr>(&_v);
    return p ? *p : nullptr;
}
PicturePtr Value::picturePtr() const {
    auto p = std::get_if<PicturePtr>(&_v);
    return p ? *p : nullptr;
}

double Value::toReal() const {
    switch (kind()) {
    case Kind::Integer:
        return *integer();
    case Kind::Real:
        return *real();
    case Kind::CurveId:
        return static_cast<double>(curveId()->value);
    case Kind::String:
        return leadingReal(*string());
    default:
        return 0.0;
    }
}

// A string is parsed directly as an int, not through toReal(). Reals and curve ids end in
// truncatedInt(), so 2.9 gives 2 and an id of 5000000000 gives INT_MAX.
int Value::toInt() const {
    if (const auto* i = integer())
        return *i;
    if (isString())
        return leadingInt(*string());
    return truncatedInt(toReal());
}

std::uint64_t Value::toUInt64() const {
    switch (kind()) {
    // Taken whole: a detour through double would round ids above 2^53.
    case Kind::CurveId:
        return curveId()->value;
    case Kind::Integer:
        // A 32-bit identifier from plot code may have wrapped to a negative number; keep its bits.
        return static_cast<std::uint32_t>(*integer());
    case Kind::Real: {
        const double d = *real();
        // Written as a negation so that NaN gives 0 as well as zero and negatives.
        if (!(d > 0.0))
            return 0;
        // The bound is 2^64, the first real that no longer fits; casting it would be undefined.
        if (d >= 18446744073709551616.0)
            return UINT64_MAX;
        return static_cast<std::uint64_t>(d);
    }
    case Kind::String:
        return leadingUInt64(*string());
    default:
        return 0;
    }
}

std::size_t Value::sequenceSize() const {
    if (const auto* l = list())
        return l->size();
    if (const auto* c = column())
        return c->size();
    return 0;
}

double Value::sequenceReal(std::size_t i) const {
    if (const auto* c = column())
        return (*c)[i];
    if (const auto* l = list())
        return (*l)[i].toReal();
    return 0.0;
}

// Shared pointers compare by address, so two lists with equal elements are not identical; a real
// NaN is not identical even to itself.
bool Value::identical(const Value& other) const {
    if (_v.index() != other._v.index())
        return false;
    return _v == other._v;
}

const Value* Dictionary::find(std::string_view key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

Value* Dictionary::find(std::string_view key) {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

// Absent keys share one static None value, so the returned reference is valid either way.
const Value& Dictionary::get(std::string_view key) const {
    static const Value none;
    const Value* v = find(key);
    return v ? *v : none;
}

// An existing entry is assigned in place, so a pointer from find() stays valid and sees the new
// value; remove() ends its life.
void Dictionary::set(std::string_view key, Value value) {
    auto it = _entries.find(key);
    if (it != _entries.end())
        it->second = std::move(value);
    else
        _entries.emplace(std::string(key), std::move(value));
}

bool Dictionary::remove(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end())
        return false;
    _entries.erase(it);
    return true;
}

int truncatedInt(double d) {
    // NaN has to go first: it fails both range comparisons below and would reach the cast, which
    // is undefined for it. 3e9 gives INT_MAX, -2.7 gives -2.
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (d <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(d);
}

// The fallback covers only a missing key: a value that is present but not numeric, such as a list,
// reads as 0.
double readReal(const Dictionary& d, std::string_view key, double absent) {
    const Value* v = d.find(key);
    return v ? v->toReal() : absent;
}

int readInt(const Dictionary& d, std::string_view key, int absent) {
    const Value* v = d.find(key);
    return v ? v->toInt() : absent;
}

const std::string* readString(const Dictionary& d, std::string_view key) {
    const Value* v = d.find(key);
    return v ? v->string() : nullptr;
}

} // namespace orvane
