#include "cli/QuilloCommand.h"

#include "cli/ChartsCommand.h"
#include "cli/CommandBoundary.h"
#include "cli/CommandWord.h"
#include "cli/DemoCommand.h"
#include "cli/FindCommand.h"
#include "cli/FollowCommand.h"
#include "cli/GlobalOptions.h"
#include "cli/HelpText.h"
#include "cli/LrcCommand.h"
#include "cli/PluginsCommand.h"
#include "cli/UrlCommand.h"
#include "cli/WindowCommand.h"
#include "plugins/ProgramSettings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace quillo::cli {
namespace {

// Every command of the program, one line each.
std::vector<std::unique_ptr<Command>> allCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<LrcCommand>());
    commands.push_back(std::make_unique<PluginsCommand>());
    commands.push_back(std::make_unique<FindCommand>());
    commands.push_back(std::make_unique<FollowCommand>());
    commands.push_back(std::make_unique<ChartsCommand>());
    commands.push_back(std::make_unique<UrlCommand>());
    commands.push_back(std::make_unique<DemoCommand>());
    commands.push_back(std::make_unique<WindowCommand>());
    return commands;
}

// Adds every command to the program; each command's App with the command.
std::vector<std::pair<CLI::App*, Command*>> defineAll(CLI::App& program,
                                                     const std::vector<std::unique_ptr<Command>>& commands) {
    std::vector<std::pair<CLI::App*, Command*>> defined;
    for (const auto& command : commands) {
        CLI::App* app = command->define(program);
        app->fallthrough();  // global options may also follow the command name
        defined.emplace_back(app, command.get());
    }
    return defined;
}

// The arguments after the program's name, with `help [COMMAND]` read as `[COMMAND] --help`.
std::vector<std::string> argumentsOf(const CLI::App& program, int argc, char** argv) {
    return CommandWord(program, std::vector<std::string>(argv + 1, argv + argc)).withHelpRewritten();
}

}  // namespace

int run(int argc, char** argv) {
    CLI::App program{"quillo: the command-line host of the Mercury and Vista plug-ins", "quillo"};
    program.set_version_flag("--version", "quillo " QUILLO_VERSION);
    program.require_subcommand(1, 1);
    GlobalOptions globalOptions;
    globalOptions.add(program);
    program.footer(HelpText::programFooter());

    const auto commands = allCommands();
    const auto defined = defineAll(program, commands);

    std::vector<std::string> arguments = argumentsOf(program, argc, argv);
    const CommandWord word(program, arguments);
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

}  // namespace quillo::cli
