#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillo::cli {

// Every command of the program with its line of help and the program that holds it: `lrc` is in
// each program, the others in programs of their own (quillo-NAME in lib/quillo), which `quillo`
// runs in its place. Known without loading anything, so that the help and a mistyped command
// work whatever is installed. List new commands here.
class CommandPlaces {
public:
    struct Place {
        std::string_view name;
        std::string_view summary;  // the line of `quillo --help`
        std::string_view program;  // empty: built into every program
    };

    // In the order of the help.
    static std::span<const Place> all();

    // The command named WORD; none for no word or one that names no command.
    static const Place* named(const std::optional<std::string>& word);

    // The summary of the command NAME, which must be listed.
    static std::string summary(std::string_view name);
};

}  // namespace quillo::cli
