#include "cli/QuilloCommand.h"

#include "cli/CommandBoundary.h"
#include "cli/CommandPlaces.h"
#include "cli/CommandProgram.h"
#include "cli/CommandWord.h"
#include "cli/GlobalOptions.h"
#include "cli/HelpFormatter.h"
#include "cli/HelpText.h"
#include "cli/LrcCommand.h"
#include "platform/part/SharedPart.h"
#include "services/Translation.h"
#include "settings/ProgramSettings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace quillo::cli {
namespace {

// The command of that place when this program holds it: `lrc`, or one MAKE answers for.
std::unique_ptr<Command> heldCommand(const CommandPlaces::Place& place, MakeCommand* make) {
    if (place.program.empty()) return std::make_unique<LrcCommand>();
    return std::unique_ptr<Command>(make ? make(place.name) : nullptr);
}

// Adds every command to the program: the ones this program holds with their options, each
// other one by its name and summary alone (for the help and the nearest name); each held
// command's App with the command.
std::vector<std::pair<CLI::App*, std::unique_ptr<Command>>> defineAll(CLI::App& program, MakeCommand* make) {
    std::vector<std::pair<CLI::App*, std::unique_ptr<Command>>> defined;
    for (const CommandPlaces::Place& place : CommandPlaces::all()) {
        std::unique_ptr<Command> command = heldCommand(place, make);
        if (!command) {
            program.add_subcommand(std::string(place.name), std::string(place.summary));
            continue;
        }
        CLI::App* app = command->define(program);
        app->fallthrough();  // global options may also follow the command name
        defined.emplace_back(app, std::move(command));
    }
    return defined;
}

// The arguments after the program's name, with `help [COMMAND]` read as `[COMMAND] --help`.
std::vector<std::string> argumentsOf(const CLI::App& program, int argc, char** argv) {
    return CommandWord(program, std::vector<std::string>(argv + 1, argv + argc)).withHelpRewritten();
}

int runProgram(int argc, char** argv, MakeCommand* make) {
    CLI::App program{N_("quillo: the lyrics of the song a player plays, in time, in a window, a terminal or a status bar"), "quillo"};
    HelpFormatter::use(program);
    program.require_subcommand(1, 1);
    GlobalOptions globalOptions;
    globalOptions.add(program);
    program.footer(HelpText::programFooter());

    std::vector<std::string> arguments = argumentsOf(program, argc, argv);
    const CommandWord word(program, arguments);
    const CommandPlaces::Place* place = CommandPlaces::named(word.word());
    if (place && !heldCommand(*place, make)) return CommandProgram::run(*place, argc, argv);
    const auto defined = defineAll(program, make);
    if (word.word() && !word.isCommand(program)) {
        std::cerr << word.unknownCommandMessage(program);
        return 2;
    }
    program.failure_message([hint = word.helpHint(program)](const CLI::App*, const CLI::Error& error) {
        return "quillo: " + std::string(error.what()) + "\n" + hint + "\n";
    });
    std::reverse(arguments.begin(), arguments.end());  // CLI11 takes them last first
    try {
        program.parse(arguments);
    } catch (const CLI::ParseError& error) {
        // The help speaks the language the options and the settings file choose.
        if (error.get_exit_code() == 0) globalOptions.applyLanguage();
        const int code = program.exit(error);
        return code == 0 ? 0 : 2;
    }
    declareSettings();
    if (!globalOptions.apply()) {
        std::cerr << word.helpHint(program) << '\n';
        return 2;
    }
    warnOfUnknownFileKeys();
    for (const auto& [app, command] : defined) {
        if (app->parsed()) return CommandBoundary::run(*command);
    }
    return 2;
}

}  // namespace

int run(int argc, char** argv, MakeCommand* make) {
    try {
        return runProgram(argc, argv, make);
    } catch (const platform::SharedPartError& error) {
        std::cerr << "quillo: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace quillo::cli
