// Every document file reader: whatever the bytes, a record is refused or read; a record read is written
// back to the same bytes it was read from (as far as the record goes), and everything the application
// does with an opened record before a calculation (its report, the engine's arguments, the work check)
// stays defined for the extreme values a file can hold.
#include "CompetitionParameters.h"
#include "FuzzInput.h"
#include "LifeTableParameters.h"
#include "PopGenParameters.h"
#include "PopGrowthParameters.h"
#include "PredatorPreyData.h"
#include "Settings.h"
#include "TableMatrix.h"

#include <cstring>

namespace {

template <class Bytes> bool startsWithRecord(std::string_view file, const Bytes& bytes) {
    return file.size() >= bytes.size() && std::memcmp(file.data(), bytes.data(), bytes.size()) == 0;
}

template <class Record> void fixedRecord(std::string_view file) {
    auto record = Record::fromBytes(file);
    if (!record)
        return;
    fuzz::check(startsWithRecord(file, record->toBytes()));
    const orvane::Settings settings;
    (void)record->workRefusal();
    (void)record->parametersReport(settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const auto kind = input.take<std::uint8_t>();
    const std::string_view file = input.rest();
    const orvane::Settings settings;
    switch (kind % 6) {
    case 0:
        fixedRecord<orvane::PopGenParameters>(file);
        if (auto r = orvane::PopGenParameters::fromBytes(file); r && !r->workRefusal())
            (void)r->argumentsForEvaluator(settings);
        break;
    case 1:
        fixedRecord<orvane::PopGrowthParameters>(file);
        if (auto r = orvane::PopGrowthParameters::fromBytes(file); r && !r->workRefusal())
            (void)r->argumentsForEvaluator(file.size() % 2 == 0, settings);
        break;
    case 2:
        fixedRecord<orvane::CompetitionParameters>(file);
        if (auto r = orvane::CompetitionParameters::fromBytes(file); r && !r->workRefusal())
            (void)r->argumentsForEvaluator(settings);
        break;
    case 3:
        if (auto r = orvane::PredatorPreyData::fromBytes(file)) {
            const auto bytes = r->toBytes();
            // A model outside the four is saved as Lotka-Volterra: only the records must match.
            constexpr std::size_t first = orvane::PredatorPreyData::kFirstRecordOffset;
            fuzz::check(std::memcmp(file.data() + first, bytes.data() + first, bytes.size() - first) == 0);
            (void)r->current().parametersReport();
            if (!r->current().workRefusal())
                (void)r->current().argumentsForEvaluator();
        }
        break;
    case 4:
        if (auto r = orvane::LifeTableParameters::fromBytes(file)) {
            (void)r->toBytes();
            (void)r->parametersReport();
            if (!r->workRefusal())
                (void)r->argumentsForEvaluator();
        }
        break;
    case 5:
        if (auto table = orvane::tableMatrix::fromBytes(file)) {
            const auto bytes = orvane::tableMatrix::toBytes(*table);
            fuzz::check(bytes.has_value());
            // A table without rows keeps no column count.
            if (!table->empty())
                fuzz::check(startsWithRecord(file, *bytes));
        }
        break;
    }
    return 0;
}
