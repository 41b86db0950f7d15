#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform {

// What reading a defaults file found.
struct DefaultsFileContent {
    nlohmann::json object = nlohmann::json::object();  // the whole object as the file holds it
    bool readable = true;                              // false: the file is there but not a JSON object
    std::string problem;                               // why it could not be read
};

// Reads the file; a missing or empty file is an empty object.
DefaultsFileContent readDefaultsFile(const std::string& path);

// Replaces the file with the object, atomically (replaceFile), making it and its folder when
// missing. The reason when it could not be written, else none.
std::optional<std::string> writeDefaultsFile(const std::string& path, const nlohmann::json& object);

}  // namespace platform
