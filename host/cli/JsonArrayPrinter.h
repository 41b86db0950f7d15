#pragma once

#include <nlohmann/json.hpp>

#include <ostream>

namespace quillo::cli {

// Prints a JSON array one value at a time, laid out as JsonOutput::print lays out the whole
// array, so that no value waits in memory for the others.
class JsonArrayPrinter {
public:
    explicit JsonArrayPrinter(std::ostream& out) : out_(out) {}

    void add(const nlohmann::ordered_json& value);
    // Closes the array (prints "[]" when nothing was added) and its line.
    void finish();

private:
    std::ostream& out_;
    bool empty_ = true;
};

}  // namespace quillo::cli
