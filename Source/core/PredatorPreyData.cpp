/*
 * Holds the four model records together and moves them to and from the file image and scripted
 * text. The current model decides which record an ordinary field name reaches, while the two
 * starting populations are written to all four records to keep them equal. Reading and writing
 * share one offset rule, so they agree on the layout. setFields() builds on setField() but works
 * on a copy, which makes a group of sets atomic.
 */
#include "PredatorPreyData.h"

#include "Format.h"

#include <algorithm>
#include <ctime>

namespace orvane {

namespace {

namespace k = predatorPreyKeys;

bool validModel(std::int32_t model) {
    return model >= 0 && model < kPredatorPreyModelCount;
}

// Model 2 starts at 4 + 2·128 = 260.
std::size_t recordOffset(std::size_t model) {
    return PredatorPreyData::kFirstRecordOffset + model * PredatorPreyParameters::kByteSize;
}

bool isSharedField(std::string_view name) {
    return name == k::initialPreyPopulation || name == k::initialPredatorPopulation;
}

} // namespace

PredatorPreyData PredatorPreyData::newDocument() {
    PredatorPreyData d;
    // The clock is read once, before the loop, so the four records get the same seed. Going
    // through the unsigned type keeps the low 32 bits.
    const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    for (PredatorPreyParameters& p : d.params)
        p.randomSeed = seed;
    return d;
}

PredatorPreyParameters& PredatorPreyData::current() {
    return params[static_cast<std::size_t>(validModel(currentModel) ? currentModel : kLotkaVolterra)];
}

const PredatorPreyParameters& PredatorPreyData::current() const {
    return params[static_cast<std::size_t>(validModel(currentModel) ? currentModel : kLotkaVolterra)];
}

void PredatorPreyData::setInitialPopulations(double prey, double predator) {
    for (PredatorPreyParameters& p : params) {
        p.initialPreyPopulation = prey;
        p.initialPredatorPopulation = predator;
    }
}

std::optional<PredatorPreyData> PredatorPreyData::fromBytes(std::string_view bytes, std::string* error,
                                                            std::string* warning) {
    if (bytes.size() < kByteSize) {
        if (error)
            *error = shortImageText(bytes.size(), PredatorPreyParameters::layout.recordName, kByteSize);
        return std::nullopt;
    }
    const auto* image = reinterpret_cast<const unsigned char*>(bytes.data());
    std::uint32_t model = 0;
    // The lowest byte comes first in the file, so the loop starts from the highest; this gives the
    // same number on any host. Bytes 02 00 00 00 give 2, and four FF bytes give −1, which is then
    // replaced as invalid.
    for (std::size_t i = 4; i-- > 0;)
        model = (model << 8) | image[i];

    PredatorPreyData d;
    d.currentModel = static_cast<std::int32_t>(model);
    if (!validModel(d.currentModel)) {
        if (warning)
            *warning = format("The file names model %d, which is none of 0 to 3; it opens with the "
                              "Lotka-Volterra model.",
                              d.currentModel);
        d.currentModel = kLotkaVolterra;
    }
    for (std::size_t m = 0; m < d.params.size(); ++m)
        PredatorPreyParameters::layout.read(bytes.data() + recordOffset(m), d.params[m]);
    return d;
}

// currentModel is written as it stands, even outside 0 to 3; fromBytes() replaces such a value on
// reading.
PredatorPreyData::Bytes PredatorPreyData::toBytes() const {
    Bytes out{};
    auto model = static_cast<std::uint32_t>(currentModel);
    for (std::size_t i = 0; i < 4; ++i, model >>= 8)
        out[i] = static_cast<unsigned char>(model & 0xff);
    for (std::size_t m = 0; m < params.size(); ++m)
        PredatorPreyParameters::layout.write(params[m], out.data() + recordOffset(m));
    return out;
}

const std::vector<std::string>& PredatorPreyData::fieldNames() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{kCurrentModel};
        const auto& fields = PredatorPreyParameters::fieldNames();
        n.insert(n.end(), fields.begin(), fields.end());
        return n;
    }();
    return names;
}

bool PredatorPreyData::setField(std::string_view name, std::string_view text, std::string* error) {
    if (name == kCurrentModel) {
        const std::optional<std::int32_t> v = wholeNumberText(text);
        if (v && validModel(*v)) {
            currentModel = *v;
            return true;
        }
        if (error)
            *error = fieldNeedsText(
                name, rangeText(FieldKind::Code, kLotkaVolterra, kPredatorPreyModelCount - 1).c_str(), text);
        return false;
    }
    if (!isSharedField(name))
        return current().setField(name, text, error);
    // One rule for the four records: the first one checks the text, the others take the same value.
    if (!params[0].setField(name, text, error))
        return false;
    for (std::size_t m = 1; m < params.size(); ++m)
        params[m].setField(name, text);
    return true;
}

std::vector<PredatorPreyData::SetFailure>
PredatorPreyData::setFields(const std::vector<std::pair<std::string, std::string>>& sets) {
    PredatorPreyData changed = *this;
    std::vector<SetFailure> failures;
    for (const bool choosingModel : {true, false}) {
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const auto& [name, text] = sets[i];
            if ((name == kCurrentModel) != choosingModel)
                continue;
            std::string why;
            // A failure does not stop the loop, so one call reports all the bad pairs. After a
            // refused model the other names are still checked, against the old model's record in
            // the copy.
            if (!changed.setField(name, text, &why))
                failures.push_back({i, std::move(why)});
        }
    }
    // The two passes can collect failures out of order: a bad number at 0 and a bad model at 1
    // arrive as 1, 0.
    std::stable_sort(failures.begin(), failures.end(),
                     [](const SetFailure& a, const SetFailure& b) { return a.index < b.index; });
    if (failures.empty())
        *this = std::move(changed);
    return failures;
}

} // namespace orvane
