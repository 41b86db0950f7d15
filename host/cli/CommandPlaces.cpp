#include "cli/CommandPlaces.h"

#include "cli/LrcCommand.h"
#include "platform/part/SharedPart.h"

#include <algorithm>
#include <string_view>

namespace quillo::cli {
namespace {

struct CommandPlace {
    std::string_view name;
    std::string_view part;  // empty: built into the program
};

constexpr CommandPlace places[] = {
    {"lrc", ""},         {"plugins", "plugins"}, {"find", "plugins"}, {"follow", "follow"},
    {"charts", "plugins"}, {"url", "plugins"},   {"demo", "demo"},    {"window", "desktop"},
    {"publish", "plugins"},
};

std::unique_ptr<Command> made(const CommandPlace& place) {
    if (place.part.empty()) return std::make_unique<LrcCommand>();
    const platform::SharedPart& part = platform::SharedPart::named(place.part);
    auto* const make = part.function<MakeCommand>("quillo_" + std::string(place.part) + "_command");
    std::unique_ptr<Command> command(make(place.name));
    if (!command) throw platform::SharedPartError(part.path() + " has no command " + std::string(place.name));
    return command;
}

}  // namespace

std::vector<std::unique_ptr<Command>> CommandPlaces::commandsFor(const std::optional<std::string>& word) {
    const bool known = word && std::any_of(std::begin(places), std::end(places),
                                           [&](const CommandPlace& place) { return place.name == *word; });
    std::vector<std::unique_ptr<Command>> commands;
    for (const CommandPlace& place : places) {
        if (!known || place.name == *word) commands.push_back(made(place));
    }
    return commands;
}

}  // namespace quillo::cli
