// A parameter record described once: each field's name, byte offset, kind and member. The file image,
// the parameters dictionary, the names a scripted run may set and the rule that checks what it sets
// all follow from the table, so a field is named in one place.
//
// The image is little-endian whatever the host, so files move between machines. A table that leaves a
// gap, overlaps two fields or runs past the image fails to compile (see isValid below).
#pragma once

#include "Value.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Bytes of an opened file that are no field: written back as they were read.
using Padding4 = std::array<unsigned char, 4>;

enum class FieldKind {
    Real,    // IEEE-754 double, 8 bytes
    Integer, // int32
    Flag,    // int32 that a check box sets: 0 or 1
    Code,    // int32 that a choice sets: from `low` to `high`
    Padding, // 4 bytes kept from an opened file
};

// The whole text as an int32, or nothing.
std::optional<std::int32_t> wholeNumberText(std::string_view text);
// The whole text as a finite double, or nothing.
std::optional<double> finiteNumberText(std::string_view text);
// "<name> needs <what>, not "<text>"."
std::string fieldNeedsText(std::string_view name, const char* what, std::string_view text);
// "<name> is not a <recordName> parameter."
std::string notAFieldText(std::string_view name, const char* recordName);
// "a whole number", "0 or 1", "a whole number from 0 to 2".
std::string rangeText(FieldKind kind, std::int32_t low, std::int32_t high);
// "The file holds %zu bytes, but a <recordName> document needs %zu."
std::string shortImageText(std::size_t size, const char* recordName, std::size_t needed);

// What else a field is used for, besides the file image.
enum FieldUse : unsigned {
    kImageOnly = 0,
    kSettable = 1u << 0,     // a scripted run may set it by name
    kInDictionary = 1u << 1, // stored in the parameters dictionary kept with every trial
};

template <class Record> struct FieldSpec {
    const char* name = nullptr;
    std::size_t offset = 0;
    FieldKind kind = FieldKind::Real;
    double Record::*real = nullptr;
    std::int32_t Record::*integer = nullptr;
    Padding4 Record::*padding = nullptr;
    std::int32_t low = 0;
    std::int32_t high = 0;
    unsigned use = kImageOnly;
    // The window's control when its name breaks the convention: "<name>TextField" for a number,
    // "<name>CheckBox" for a flag, "<name>PopUpButton" for a code (or a button group of that name).
    const char* outlet = nullptr;

    constexpr std::size_t size() const { return kind == FieldKind::Real ? 8 : 4; }
    constexpr bool settable() const { return (use & kSettable) != 0; }
    constexpr bool inDictionary() const { return (use & kInDictionary) != 0; }
    constexpr bool isNumber() const { return kind != FieldKind::Padding; }

    static constexpr FieldSpec number(const char* name, std::size_t at, double Record::*m, unsigned use,
                                      const char* outlet = nullptr) {
        return {name, at, FieldKind::Real, m, nullptr, nullptr, 0, 0, use, outlet};
    }
    static constexpr FieldSpec wholeNumber(const char* name, std::size_t at, std::int32_t Record::*m,
                                           unsigned use, const char* outlet = nullptr) {
        return {name, at, FieldKind::Integer, nullptr, m, nullptr, 0, 0, use, outlet};
    }
    static constexpr FieldSpec flag(const char* name, std::size_t at, std::int32_t Record::*m, unsigned use,
                                    const char* outlet = nullptr) {
        return {name, at, FieldKind::Flag, nullptr, m, nullptr, 0, 1, use, outlet};
    }
    static constexpr FieldSpec code(const char* name, std::size_t at, std::int32_t Record::*m,
                                    std::int32_t low, std::int32_t high, unsigned use,
                                    const char* outlet = nullptr) {
        return {name, at, FieldKind::Code, nullptr, m, nullptr, low, high, use, outlet};
    }
    static constexpr FieldSpec pad(std::size_t at, Padding4 Record::*m) {
        return {"padding", at, FieldKind::Padding, nullptr, nullptr, m, 0, 0, kImageOnly, nullptr};
    }
};

template <class Record, std::size_t N> struct RecordLayout {
    using Field = FieldSpec<Record>;

    const char* recordName; // "population genetics", in messages
    std::size_t byteSize;
    std::array<Field, N> fields;

    // Every byte of the image belongs to exactly one field: walking from offset 0, each step finds the one
    // field that starts there, and the walk ends exactly at byteSize having used every field once.
    constexpr bool isValid() const {
        std::size_t at = 0;
        std::size_t used = 0;
        while (at < byteSize) {
            const Field* here = nullptr;
            for (const Field& f : fields) {
                if (f.offset != at)
                    continue;
                if (here)
                    return false; // two fields start at the same byte
                here = &f;
            }
            if (!here)
                return false; // a gap, or a field that overlaps the one before
            at += here->size();
            ++used;
        }
        return at == byteSize && used == N;
    }

    const Field* find(std::string_view name) const {
        for (const Field& f : fields)
            if (f.isNumber() && name == f.name)
                return &f;
        return nullptr;
    }

    // The record of an image: its first byteSize bytes (a longer image is read from its start). A shorter
    // image cannot fill the record and is refused; `error` then says why, for the open alert.
    std::optional<Record> fromBytes(std::string_view bytes, std::string* error = nullptr) const {
        if (bytes.size() < byteSize) {
            if (error)
                *error = shortImageText(bytes.size(), recordName, byteSize);
            return std::nullopt;
        }
        Record r{};
        read(bytes.data(), r);
        return r;
    }
    // Reads the fields from exactly byteSize bytes at `image`.
    void read(const char* image, Record& r) const {
        for (const Field& f : fields) {
            const auto* p = reinterpret_cast<const unsigned char*>(image + f.offset);
            switch (f.kind) {
            case FieldKind::Real:
                r.*f.real = std::bit_cast<double>(load(p, 8));
                break;
            case FieldKind::Padding:
                for (std::size_t i = 0; i < 4; ++i)
                    (r.*f.padding)[i] = p[i];
                break;
            default:
                r.*f.integer = std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(load(p, 4)));
                break;
            }
        }
    }
    // Writes the fields into exactly byteSize bytes at `image`.
    void write(const Record& r, unsigned char* image) const {
        for (const Field& f : fields) {
            unsigned char* p = image + f.offset;
            switch (f.kind) {
            case FieldKind::Real:
                store(p, std::bit_cast<std::uint64_t>(r.*f.real), 8);
                break;
            case FieldKind::Padding:
                for (std::size_t i = 0; i < 4; ++i)
                    p[i] = (r.*f.padding)[i];
                break;
            default:
                store(p, std::bit_cast<std::uint32_t>(r.*f.integer), 4);
                break;
            }
        }
    }
    template <std::size_t Size> std::array<unsigned char, Size> toBytes(const Record& r) const {
        std::array<unsigned char, Size> out{};
        static_assert(Size > 0);
        write(r, out.data());
        return out;
    }

    // The fields marked kInDictionary: doubles as reals, the others as integers.
    DictionaryPtr parametersDictionary(const Record& r) const {
        auto d = makeDictionary();
        for (const Field& f : fields) {
            if (!f.inDictionary())
                continue;
            if (f.kind == FieldKind::Real)
                d->set(f.name, r.*f.real);
            else
                d->set(f.name, r.*f.integer);
        }
        return d;
    }

    // The names a scripted run may set, in table order.
    std::vector<std::string> settableNames() const {
        std::vector<std::string> names;
        for (const Field& f : fields)
            if (f.settable())
                names.emplace_back(f.name);
        return names;
    }

    // One rule for every record: a double needs a finite number, an integer a whole number, a flag 0 or 1,
    // a code a whole number in its range. False (with `error` saying why) leaves the record alone.
    bool setField(Record& r, std::string_view name, std::string_view text,
                  std::string* error = nullptr) const {
        const Field* f = find(name);
        std::string why;
        if (!f || !f->settable())
            why = notAFieldText(name, recordName);
        else if (f->kind == FieldKind::Real) {
            if (const std::optional<double> v = finiteNumberText(text)) {
                r.*f->real = *v;
                return true;
            }
            why = fieldNeedsText(name, "a number", text);
        } else {
            const std::optional<std::int32_t> v = wholeNumberText(text);
            const bool bounded = f->kind == FieldKind::Flag || f->kind == FieldKind::Code;
            if (v && (!bounded || (*v >= f->low && *v <= f->high))) {
                r.*f->integer = *v;
                return true;
            }
            why = fieldNeedsText(name, rangeText(f->kind, f->low, f->high).c_str(), text);
        }
        if (error)
            *error = std::move(why);
        return false;
    }

private:
    static std::uint64_t load(const unsigned char* p, std::size_t size) {
        std::uint64_t v = 0;
        for (std::size_t i = size; i-- > 0;)
            v = (v << 8) | p[i];
        return v;
    }
    static void store(unsigned char* p, std::uint64_t v, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i, v >>= 8)
            p[i] = static_cast<unsigned char>(v & 0xff);
    }
};

// What every laid-out record offers, from its `layout` (a static RecordLayout member) and kByteSize.
template <class Record> struct LaidOutRecord {
    static std::optional<Record> fromBytes(std::string_view bytes, std::string* error = nullptr) {
        return Record::layout.fromBytes(bytes, error);
    }
    auto toBytes() const { return Record::layout.template toBytes<Record::kByteSize>(self()); }
    // The names a scripted run may set; setField checks the text by the field's kind.
    static const std::vector<std::string>& fieldNames() {
        static const std::vector<std::string> names = Record::layout.settableNames();
        return names;
    }
    bool setField(std::string_view name, std::string_view text, std::string* error = nullptr) {
        return Record::layout.setField(static_cast<Record&>(*this), name, text, error);
    }

    friend bool operator==(const LaidOutRecord&, const LaidOutRecord&) = default;

private:
    const Record& self() const { return static_cast<const Record&>(*this); }
};

// The seed sequence of a record: the next calculation's seed, wrapping at the top of the int range.
inline std::int32_t nextSeed(std::int32_t seed) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + 1u);
}

} // namespace orvane
