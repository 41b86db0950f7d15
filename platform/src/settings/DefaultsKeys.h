#pragma once

#include "platform/settings/Setting.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <vector>

namespace platform {

// Removes from the settings object every value of those settings that is of the wrong kind, so
// that the setting's default applies; a problem description per removed key.
std::vector<std::string> removeWrongKinds(nlohmann::json& object, std::span<const Setting> settings);

}  // namespace platform
