#pragma once

#include "platform/settings/Setting.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform {

// Why the value cannot be what the setting says, e.g. "\"birthday\" should be a real day as
// \"MM-DD\", not \"02-30\""; none when it can.
std::optional<std::string> settingProblem(const Setting& setting, const nlohmann::json& value);

}  // namespace platform
