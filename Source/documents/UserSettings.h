// The five user settings as stored with QSettings (organisation and application "Orvane"), and the
// values in effect: the stored ones unless a run overrides them (the batch mode's --setting).
#pragma once

#include "Settings.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace UserSettings {

// Stores every setting that has no stored value yet with its default; never overwrites one.
void registerDefaults();

// The values in effect: overrides first, then stored values, then defaults.
orvane::Settings current();

// The keys of the five settings.
QStringList keys();

// Uses value for key in this run without storing it. False, with a reason, for an unknown key or a
// value that does not fit the setting's type (a number, or true/false).
bool setOverride(const QString& key, const QString& value, QString* error);
void clearOverrides();

} // namespace UserSettings
