/*
 * Looks up the playable address behind one song page and prints it. The arguments are checked
 * while the command line is parsed, so running starts from a web address already accepted. It then
 * opens the plug-in, wraps the page address in a song object, waits for the lookup and turns its
 * status into messages and an exit code. Standard output carries only the answer; progress and
 * errors go to standard error, so the output can be piped.
 */
#include "cli/plugins/UrlCommand.h"

#include "cli/CommandPlaces.h"
#include "cli/plugins/ChartReport.h"
#include "cli/HelpText.h"
#include "cli/JsonOutput.h"
#include "cli/plugins/RecommenderWait.h"
#include "services/Translation.h"
#include "terminal/TerminalText.h"
#include "trv/TRVSong.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace quillo::cli {
namespace {

// CLI11 takes an empty string from a validator as acceptance and any other text as the usage error
// to show. An ftp address is therefore refused even when it parses, because it is not http or
// https.
CLI::Validator webAddress() {
    return CLI::Validator(
        [](std::string& text) {
            const auto url = platform::URL::parse(text);
            return url && url->isHTTP() ? std::string() : "not an http or https address: " + text;
        },
        "URL");
}

}  // namespace

CLI::App* UrlCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("url", CommandPlaces::summary("url"));
    command->footer(HelpText::commandFooter(
        "Prints the playable address of the song whose page on the chart site is SONG_PAGE_URL (as\n"
        "'quillo charts' lists it); only http and https addresses are followed or given. E.g.\n"
        "  quillo url --title 晚风 http://music.localhost:8080/yueku/m/118001.html",
        {{"0", N_("an address was found")},
         {"1", N_("none was found, the lookup could not start, the chart site could not be reached, the\n"
                  "         plug-in could not be loaded, or no answer came in time")},
         {"2", N_("a usage error")}},
        {}));
    command->add_flag("--json", json_, "Print the answer as one JSON object");
    command->add_option("--title", title_,
                        "The song's title: the answer names the song by it (the progress line, and \"name\" in "
                        "--json); the page is not checked against it");
    command->add_option("--timeout", timeout_, "Give up when no answer has come after SECONDS (default 60)")
        ->type_name("SECONDS")
        ->check(CLI::Range(1u, 3600u));
    command->add_option("SONG_PAGE_URL", songPage_, "The address of the song's page")->required()->check(webAddress());
    return command;
}

int UrlCommand::run() {
    std::string error;
    auto lookup = RecommenderLookup::open("Vista", error);
    if (!lookup) {
        std::cerr << "quillo url: " << error << '\n';
        return 1;
    }
    // The title only labels the song for messages and JSON; the lookup works from the page address
    // set on the next line.
    auto song = TRVSong::songWithTitle(title_);
    song->setContainedUrl(platform::URL::parse(songPage_));
    // With a title this reads "looking up TITLE at ADDRESS ..."; without one, the title and the
    // word "at" both drop out.
    std::cerr << "looking up " << (title_.empty() ? "" : TerminalText::shown(title_) + " at ") << songPage_ << " ..."
              << std::endl;
    const auto address = RecommenderWait::url(*lookup, song, std::chrono::seconds(timeout_));
    // Only `answered` gets past this switch, and it may still carry no address, which is handled
    // after the output.
    switch (address.status) {
        case LookupStatus::notStarted:
            std::cerr << "quillo url: the lookup could not be started\n";
            return 1;
        case LookupStatus::timedOut:
            std::cerr << "quillo url: no answer from the chart site within " << timeout_ << " s\n";
            return 1;
        case LookupStatus::unreachable:
            std::cerr << "quillo url: the chart site could not be reached: "
                      << TerminalText::shown(address.failure.value_or("")) << '\n';
            return 1;
        case LookupStatus::answered: break;
    }
    // With --json an object is printed even when no address was found: "url" is then null and the
    // exit code is still 1. Without --json, standard output stays empty in that case.
    if (json_) {
        const nlohmann::ordered_json answer = {
            {"url", address.url ? nlohmann::ordered_json(address.url->absoluteString()) : nullptr},
            {"song", address.song ? ChartReport::songJson(*address.song) : nullptr}};
        JsonOutput::print(answer, std::cout);
    } else if (address.url) {
        std::cout << TerminalText::shown(address.url->absoluteString()) << '\n';
    }
    if (!address.url) {
        std::cerr << "quillo url: no playable address found for " << songPage_ << '\n';
        return 1;
    }
    return 0;
}

}  // namespace quillo::cli
