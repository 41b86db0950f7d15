#pragma once

#include "platform/settings/Setting.h"

#include <span>
#include <string>
#include <string_view>

namespace quillo {

// Every setting of the program, table by table in the order the help lists them: the
// platform's, the host's, then each plug-in's.
std::span<const std::span<const platform::Setting>> settingTables();

// Declares them all to UserDefaults::standard(), so that a value of the wrong kind in the
// settings file is reported and left out.
void declareSettings();

// The setting under the key, or none when no part of the program reads it.
const platform::Setting* findSetting(std::string_view key);

// "unknown setting \"KEY\" (did you mean \"NEAREST\"?); nothing reads it", for a key that
// findSetting does not know.
std::string unknownSettingProblem(std::string_view key);

// Warns on standard error of each key of the settings file that no part of the program reads.
void warnOfUnknownFileKeys();

}  // namespace quillo
