#pragma once

#include "platform/settings/Setting.h"

#include <span>

namespace quillo {

// Every setting of the program, table by table in the order the help lists them: the
// platform's, the host's, then each plug-in's.
std::span<const std::span<const platform::Setting>> settingTables();

// Declares them all to UserDefaults::standard(), so that a value of the wrong kind in the
// settings file is reported and left out.
void declareSettings();

}  // namespace quillo
