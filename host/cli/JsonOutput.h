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

    // Seconds rounded to the millisecond, the clock's own precision, so that 1.7 is printed as
    // 1.7 and not as the sum's 1.7000000000000002.
    static double seconds(double value);
};

}  // namespace quillo::cli
