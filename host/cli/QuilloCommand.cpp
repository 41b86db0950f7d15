#include "cli/QuilloCommand.h"

#include <CLI/CLI.hpp>

namespace quillo::cli {

int run(int argc, char** argv) {
    CLI::App app{"quillo: the command-line host of the Mercury and Vista plug-ins"};
    app.set_version_flag("--version", QUILLO_VERSION);
    app.require_subcommand(0, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
    }
    return 0;
}

}  // namespace quillo::cli
