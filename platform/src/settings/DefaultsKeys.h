#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

// Removes from the settings object every known key whose value has the wrong type, so that the
// key's built-in default applies; a problem description per removed key.
std::vector<std::string> removeWrongTypes(nlohmann::json& object);

}  // namespace platform
