/*
 * Publishes the timed lyrics of a local file to an LRCLIB server. The run goes through fixed
 * stages: read the file, build the publication, show it, get consent, fetch a challenge, solve it,
 * and send the lyrics with the resulting token. Each stage needs the one before it, and a failure
 * ends the run with a message on standard error. Consent comes before the challenge is requested,
 * so a refusal costs neither a request nor the computing time.
 */
#include "cli/plugins/PublishCommand.h"

#include "LrclibPublisher.h"
#include "LrclibSettingTable.h"
#include "LrclibSettings.h"
#include "cli/CommandPlaces.h"
#include "cli/HelpText.h"
#include "lyrics/TextFile.h"
#include "services/Translation.h"
#include "terminal/TerminalText.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <iostream>
#include <thread>

namespace quillo::cli {
namespace {

constexpr const char* kName = "quillo publish: ";

// Each line made safe for the terminal on its own, so the lines stay lines.
void showLines(const std::string& text) {
    // min() turns the npos of a last line without a newline into the text's size. For "ab\ncd" the
    // pieces are [0,2) and [3,5), then start = 6 ends the loop.
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::cout << "    " << TerminalText::shown(text.substr(start, end - start)) << '\n';
        start = end + 1;
    }
}

void show(const LrclibPublication& publication, const std::string& base) {
    std::cout << "To publish at " << TerminalText::shown(base) << "/api/publish:\n"
              << "  trackName:  " << TerminalText::shown(publication.trackName) << '\n'
              << "  artistName: " << TerminalText::shown(publication.artistName) << '\n'
              << "  albumName:  " << TerminalText::shown(publication.albumName) << '\n'
              << "  duration:   " << publication.duration << " s\n"
              << "  syncedLyrics:\n";
    showLines(publication.syncedLyrics);
    std::cout << "  plainLyrics: the same lines without their times" << std::endl;
}

}  // namespace

CLI::App* PublishCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("publish", CommandPlaces::summary("publish"));
    command->footer(HelpText::commandFooter(
        "Publishes the timed lyrics of FILE (say after 's' saved a better offset) for the track to LRCLIB\n"
        "(LrclibURLBase), with plain lyrics made from them. It shows what it will send and asks on a\n"
        "terminal unless --yes; then it asks the server for a challenge, solves its proof of work on\n"
        "every core (seconds at the real server's target) and sends the lyrics. What is published is\n"
        "public. Against a running quillo-sample-site:\n"
        "  quillo --set LrclibURLBase=http://lrclib.localhost:8080 publish song.lrc --title 'River Road' \\\n"
        "      --artist 'Mara Lin' --album 'Long Way Round' --duration 232",
        {{"0", N_("the lyrics were published")},
         {"1", N_("FILE gave no timed lyrics, the server could not be reached or refused them, or the\n"
                  "         answer was no")},
         {"2", N_("a usage error, or no --yes while standard input is no terminal to ask on")}},
        {lrclib::settings::urlBase}));
    command->add_option("FILE", file_, "The LRC file")->required();
    command->add_option("--title", title_, "The track's title")->required();
    command->add_option("--artist", artist_, "The track's artist")->required();
    command->add_option("--album", album_, "The track's album")->required();
    // The range includes both ends, so 1 and 3600 pass, while 0 or 3601 is refused during parsing
    // and run() never sees it.
    command->add_option("--duration", duration_, "The track's length in seconds")
        ->type_name("SECONDS")
        ->required()
        ->check(CLI::Range(1.0, 3600.0));
    command->add_flag("--yes", yes_, "Publish without asking");
    return command;
}

bool PublishCommand::confirmed(const std::string& base) const {
    // The question ends without a newline, so it is flushed by hand to be visible before the read
    // blocks.
    std::cout << "Publish these lyrics to " << TerminalText::shown(base) << " for everyone? [y/N] " << std::flush;
    std::string reply;
    // At end of input reply stays empty, which counts as no. The match is exact: "YES" or "y "
    // with a trailing space is a no as well.
    std::getline(std::cin, reply);
    return reply == "y" || reply == "Y" || reply == "yes";
}

int PublishCommand::run() {
    std::string problem;
    const auto file = TextFile::read(file_, problem);
    // The comma operator prints the message and then yields 1 as the return value; the later
    // one-line failures work the same way.
    if (!file) return std::cerr << kName << problem << '\n', 1;
    const auto publication = LrclibPublication::of(file->text, title_, artist_, album_, duration_);
    if (!publication) return std::cerr << kName << file_ << ": no timed lyrics to publish\n", 1;
    const std::string base = LrclibSettings::urlBase();
    show(*publication, base);
    // Checked after show(), so a run from a script without --yes still prints what would be sent,
    // then stops with 2 instead of reading an answer from a pipe.
    if (!yes_ && !isatty(STDIN_FILENO)) {
        std::cerr << kName << "standard input is no terminal to ask on; --yes publishes without asking\n";
        return 2;
    }
    if (!yes_ && !confirmed(base)) return std::cerr << kName << "not published\n", 1;
    // The challenge has to be fetched first because the token is computed from it, and publish()
    // needs that token.
    const auto challenge = LrclibPublisher::requestChallenge(problem);
    if (!challenge) return std::cerr << kName << problem << '\n', 1;
    // hardware_concurrency() may return 0 when the number is not known, hence the floor of 1. The
    // line goes out before the work starts because token() keeps this thread waiting until it has
    // a result.
    std::cerr << "solving the proof of work on " << std::max(1u, std::thread::hardware_concurrency()) << " threads ..."
              << std::endl;
    const auto token = LrclibPublisher::token(*challenge);
    // token() takes no problem string, so an empty result gets a fixed message here, unlike the
    // two server calls around it.
    if (!token) return std::cerr << kName << "the server's challenge could not be read\n", 1;
    if (!LrclibPublisher::publish(*publication, *token, problem)) return std::cerr << kName << problem << '\n', 1;
    std::cout << "published" << std::endl;
    return 0;
}

}  // namespace quillo::cli
