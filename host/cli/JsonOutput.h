#pragma once

#include <nlohmann/json.hpp>

#include <ostream>

namespace quillo::cli {

// How every command prints its --json answer.
class JsonOutput {
public:
    // The value indented by two, then a line end. Text that is not valid UTF-8 (read from a
    // page or a file) is printed with U+FFFD in its place rather than failing the command.
    static void print(const nlohmann::ordered_json& value, std::ostream& out);
};

}  // namespace quillo::cli
