/*
 * Defines the find command and runs one lookup: open the plug-in, search with a time limit, then
 * print the result as JSON or text. Failures go to standard error with exit code 1, leaving
 * standard output empty for a caller that reads the JSON.
 */
#include "cli/FindCommand.h"

#include "cli/FindReport.h"
#include "cli/Greetings.h"
#include "cli/MercuryLookup.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace quillo::cli {

CLI::App* FindCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("find", "Find LRC lyrics for a song on the lyrics site (Mercury)");
    command->footer(
        "The lyrics site is the setting MercuryURLBase (default http://www.qianqianlrc.com), e.g.\n"
        "  quillo --set MercuryURLBase=http://www.qianqian.localhost:8080 find TITLE ARTIST\n"
        "against a running quillo-sample-site. 'quillo demo' runs the sample site by itself.");
    command->add_flag("--json", json_, "Print the answer as one JSON object");
    // The range is checked while parsing, so 0 or 3601 is a usage error and run() is not reached.
    command->add_option("--timeout", timeout_, "Give up when no answer has come after SECONDS (default 60)")
        ->type_name("SECONDS")
        ->check(CLI::Range(1u, 3600u));
    command->add_option("TITLE", title_, "The song's title")->required();
    command->add_option("ARTIST", artist_, "The song's artist")->required();
    return command;
}

int FindCommand::run() {
    std::string error;
    // A null lookup means failure, with the reason put into error.
    auto lookup = MercuryLookup::open(error);
    if (!lookup) {
        std::cerr << "quillo find: " << error << '\n';
        return 1;
    }
    const auto result = lookup->find(title_, artist_, std::chrono::seconds(timeout_));
    switch (result.status) {
        case MercuryLookup::Result::Status::notStarted:
            std::cerr << "quillo find: the search could not be started (is MercuryURLBase an http or https address?)\n";
            return 1;
        case MercuryLookup::Result::Status::timedOut:
            std::cerr << "quillo find: no answer from the lyrics site within " << timeout_ << " s\n";
            return 1;
        // Finding no lyrics is also an answer and ends with exit code 0.
        case MercuryLookup::Result::Status::answered: break;
    }
    // Comes after the failure returns, so a search without an answer starts no greetings.
    Greetings::start();
    if (json_) {
        // Replacing invalid UTF-8 matters because site text may hold it and dump() would otherwise
        // throw. The false keeps non-ASCII characters readable instead of escaping them.
        std::cout << FindReport::json(result).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else {
        FindReport::printText(result, title_, artist_, std::cout);
    }
    return 0;
}

}  // namespace quillo::cli
