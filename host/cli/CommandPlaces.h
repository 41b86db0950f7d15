#pragma once

#include "cli/Command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillo::cli {

// Where each command of the program lives: `lrc` in the program itself, the others in shared
// parts that are loaded only when their command runs, so that a command loads only the
// libraries it uses.
class CommandPlaces {
public:
    // The commands to define for a command line naming WORD: that command alone, or every
    // command (in the order of the help) when it names none or none that exists, for the help
    // and the nearest name. Throws platform::SharedPartError when a part cannot be loaded.
    static std::vector<std::unique_ptr<Command>> commandsFor(const std::optional<std::string>& word);
};

}  // namespace quillo::cli
