#include "cli/QuilloCommand.h"

#include "cli/ChartsCommand.h"
#include "cli/CommandBoundary.h"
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

#include <memory>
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

}  // namespace

int run(int argc, char** argv) {
    CLI::App program{"quillo: the command-line host of the Mercury and Vista plug-ins", "quillo"};
    program.set_version_flag("--version", "quillo " QUILLO_VERSION);
    program.require_subcommand(1, 1);
    program.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "quillo: " + std::string(error.what()) + "\nRun 'quillo --help' for more information.\n";
    });
    GlobalOptions globalOptions;
    globalOptions.add(program);
    program.footer(HelpText::programFooter());

    const auto commands = allCommands();
    std::vector<std::pair<CLI::App*, Command*>> defined;
    for (const auto& command : commands) {
        CLI::App* app = command->define(program);
        app->fallthrough();  // global options may also follow the command name
        defined.emplace_back(app, command.get());
    }

    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = program.exit(error);
        return code == 0 ? 0 : 2;
    }
    declareSettings();
    globalOptions.apply();
    for (const auto& [app, command] : defined) {
        if (app->parsed()) return CommandBoundary::run(*command);
    }
    return 2;
}

}  // namespace quillo::cli
