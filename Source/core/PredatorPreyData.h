// What a predator-prey document keeps: the current model and one complete parameter record per model,
// so that switching models never loses another model's values; its 516-byte file image and the values a
// scripted run sets.
#pragma once

#include "PredatorPreyParameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

struct PredatorPreyData {
    // The file: currentModel (int32), then the four records in model order at 4, 132, 260 and 388.
    static constexpr std::size_t kByteSize = 4 + kPredatorPreyModelCount * PredatorPreyParameters::kByteSize;
    static constexpr std::size_t kFirstRecordOffset = 4;
    using Bytes = std::array<unsigned char, kByteSize>;
    // The scripted-run name that chooses the model; applied before every other name.
    static constexpr const char* kCurrentModel = "currentModel";

    std::int32_t currentModel = kLotkaVolterra;
    // Indexed by model: Lotka-Volterra, Leslie, Holling I, Holling II.
    std::array<PredatorPreyParameters, kPredatorPreyModelCount> params{
        PredatorPreyParameters::defaults(kLotkaVolterra), PredatorPreyParameters::defaults(kLeslie),
        PredatorPreyParameters::defaults(kHollingI), PredatorPreyParameters::defaults(kHollingII)};

    // A new document: the defaults, every record seeded with the clock's seconds truncated to 32 bits.
    static PredatorPreyData newDocument();

    // The record of the current model; a current model outside 0 to 3 (set by hand) gives the
    // Lotka-Volterra record rather than reading past the four.
    PredatorPreyParameters& current();
    const PredatorPreyParameters& current() const;

    // The window's shared starting populations go into all four records.
    void setInitialPopulations(double prey, double predator);

    // The data of a file: its first 516 bytes (a longer file is read from its start). A shorter file is
    // refused, `error` naming both sizes. A current model outside 0 to 3 opens as Lotka-Volterra (and is
    // saved so) with `warning` saying so; the records are read as they stand, padding included.
    static std::optional<PredatorPreyData> fromBytes(std::string_view bytes, std::string* error = nullptr,
                                                     std::string* warning = nullptr);
    Bytes toBytes() const;

    // The names a scripted run may set: currentModel, then the record's settable field names.
    static const std::vector<std::string>& fieldNames();
    // currentModel takes a model code 0 to 3; initialPreyPopulation and initialPredatorPopulation set all
    // four records; every other name sets the current model's record. The record's rule checks the text;
    // false (with `error` saying why) leaves the data alone.
    bool setField(std::string_view name, std::string_view text, std::string* error = nullptr);

    // A scripted run's sets, whatever their order: currentModel first, then the others in the order given.
    // All or nothing: when any set fails the data stays as it was and every failure is returned, each with
    // the position of its pair in `sets`, in that order.
    struct SetFailure {
        std::size_t index = 0;
        std::string message;
    };
    std::vector<SetFailure> setFields(const std::vector<std::pair<std::string, std::string>>& sets);

    friend bool operator==(const PredatorPreyData&, const PredatorPreyData&) = default;
};

} // namespace orvane
