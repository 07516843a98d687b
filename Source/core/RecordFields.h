// Setting a parameter record's field by its name from text, for scripted runs. A record lists its settable
// fields once; the names, the parsing and the refusal texts are the same for every record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class RecordFieldKind { Integer, Flag, Real };

template <class Record> struct RecordField {
    const char* name;
    RecordFieldKind kind;
    std::int32_t Record::*integer = nullptr;
    double Record::*real = nullptr;

    static constexpr RecordField wholeNumber(const char* name, std::int32_t Record::*m) {
        return {name, RecordFieldKind::Integer, m, nullptr};
    }
    // A check box: 0 or 1.
    static constexpr RecordField flag(const char* name, std::int32_t Record::*m) {
        return {name, RecordFieldKind::Flag, m, nullptr};
    }
    static constexpr RecordField number(const char* name, double Record::*m) {
        return {name, RecordFieldKind::Real, nullptr, m};
    }
};

// The whole text as an int32, or nothing.
std::optional<std::int32_t> wholeNumberText(std::string_view text);
// The whole text as a finite double, or nothing.
std::optional<double> finiteNumberText(std::string_view text);
// "<name> needs <what>, not "<text>"."
std::string fieldNeedsText(std::string_view name, const char* what, std::string_view text);
// "<name> is not a <recordName> parameter."
std::string notAFieldText(std::string_view name, const char* recordName);

template <class Record>
std::vector<std::string> recordFieldNames(std::span<const RecordField<Record>> fields) {
    std::vector<std::string> names;
    for (const RecordField<Record>& f : fields)
        names.emplace_back(f.name);
    return names;
}

// False (with `error` saying why) leaves the record alone. `recordName` names the record in the refusal of
// an unknown field ("population genetics").
template <class Record>
bool setRecordField(Record& record, std::span<const RecordField<Record>> fields, std::string_view name,
                    std::string_view text, const char* recordName, std::string* error) {
    const auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    for (const RecordField<Record>& f : fields) {
        if (name != f.name)
            continue;
        if (f.kind == RecordFieldKind::Real) {
            const std::optional<double> v = finiteNumberText(text);
            if (!v)
                return fail(fieldNeedsText(name, "a number", text));
            record.*f.real = *v;
            return true;
        }
        const std::optional<std::int32_t> v = wholeNumberText(text);
        const bool flag = f.kind == RecordFieldKind::Flag;
        if (!v || (flag && *v != 0 && *v != 1))
            return fail(fieldNeedsText(name, flag ? "0 or 1" : "a whole number", text));
        record.*f.integer = *v;
        return true;
    }
    return fail(notAFieldText(name, recordName));
}

} // namespace orvane
