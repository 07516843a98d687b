/*
 * Looks up five settings in three layers: an override held in memory for this process, then the
 * QSettings store, then the built-in default. One static table pairs each key with its default,
 * and the default's type decides how the text given for an override is read. registerDefaults()
 * fills gaps in the store, setOverride() changes only the in-memory layer, and current() gathers
 * the result into one struct.
 */
#include "UserSettings.h"

#include <QHash>
#include <QSettings>

namespace {

struct Entry {
    const char* key;
    QVariant defaultValue;
};

const QList<Entry>& entries() {
    using S = orvane::Settings;
    // Declared before the list, which copies its values when it is first built.
    static const S defaults;
    static const QList<Entry> list = {
        {S::kPopGeneticsFixationLossThreshold, defaults.popGeneticsFixationLossThreshold},
        {S::kPopGeneticsStopOnFixationOrLoss, defaults.popGeneticsStopOnFixationOrLoss},
        {S::kVerifyClosingAccumulator, defaults.verifyClosingAccumulator},
        {S::kPopGrowthCapacityOrExtinctionThreshold, defaults.popGrowthCapacityOrExtinctionThreshold},
        {S::kCompetitionStabilityThreshold, defaults.competitionStabilityThreshold},
    };
    return list;
}

QHash<QString, QVariant>& overrides() {
    static QHash<QString, QVariant> o;
    return o;
}

// Null for an unknown key; the match is exact, case included. The pointer stays valid, as the
// static list never changes.
const Entry* find(const QString& key) {
    for (const Entry& e : entries())
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

QVariant valueFor(const QSettings& stored, const Entry& e) {
    if (auto it = overrides().constFind(QLatin1String(e.key)); it != overrides().cend())
        return *it;
    return stored.value(QLatin1String(e.key), e.defaultValue);
}

// A stored text that is no number, such as "abc", yields the default instead of 0. The key must be
// one of entries(), since the result of find() is used directly.
double realFor(const QSettings& stored, const char* key) {
    bool ok = false;
    double v = valueFor(stored, *find(QLatin1String(key))).toDouble(&ok);
    return ok ? v : find(QLatin1String(key))->defaultValue.toDouble();
}

// Stored text counts too: QVariant reads "false", "0" and an empty text as false, other text as
// true.
bool boolFor(const QSettings& stored, const char* key) {
    return valueFor(stored, *find(QLatin1String(key))).toBool();
}

} // namespace

void UserSettings::registerDefaults() {
    QSettings stored;
    for (const Entry& e : entries())
        if (!stored.contains(QLatin1String(e.key)))
            stored.setValue(QLatin1String(e.key), e.defaultValue);
    stored.sync();
}

orvane::Settings UserSettings::current() {
    using S = orvane::Settings;
    QSettings stored;
    S s;
    s.popGeneticsFixationLossThreshold = realFor(stored, S::kPopGeneticsFixationLossThreshold);
    s.popGeneticsStopOnFixationOrLoss = boolFor(stored, S::kPopGeneticsStopOnFixationOrLoss);
    s.verifyClosingAccumulator = boolFor(stored, S::kVerifyClosingAccumulator);
    s.popGrowthCapacityOrExtinctionThreshold = realFor(stored, S::kPopGrowthCapacityOrExtinctionThreshold);
    s.competitionStabilityThreshold = realFor(stored, S::kCompetitionStabilityThreshold);
    return s;
}

QStringList UserSettings::keys() {
    QStringList k;
    for (const Entry& e : entries())
        k << QLatin1String(e.key);
    return k;
}

bool UserSettings::setOverride(const QString& key, const QString& value, QString* error) {
    const Entry* e = find(key);
    if (!e) {
        if (error)
            *error =
                QStringLiteral("unknown setting \"%1\"; the settings are %2").arg(key, keys().join(", "));
        return false;
    }
    // The default's type picks the reader: true/false words for a bool, a number otherwise. On a
    // failed reading the function returns before insert(), so an earlier override stays in force.
    if (e->defaultValue.typeId() == QMetaType::Bool) {
        const QString v = value.trimmed().toLower();
        if (v == "true" || v == "yes" || v == "1")
            overrides().insert(key, true);
        else if (v == "false" || v == "no" || v == "0")
            overrides().insert(key, false);
        else {
            if (error)
                *error = QStringLiteral("setting \"%1\" takes true or false, not \"%2\"").arg(key, value);
            return false;
        }
        return true;
    }
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("setting \"%1\" takes a number, not \"%2\"").arg(key, value);
        return false;
    }
    overrides().insert(key, d);
    return true;
}

void UserSettings::clearOverrides() {
    overrides().clear();
}
