/*
 * Starts the sample site in this process, points the Mercury settings at it and looks up three
 * fixed songs, printing a report for each. run() owns the site and lyricsRoad() does the lookups,
 * whose success becomes the exit code.
 */
#include "cli/DemoCommand.h"

#include "cli/FindReport.h"
#include "cli/MercuryLookup.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/SampleSite.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace quillo::cli {
namespace {

// Applies to each song separately, so three silent lookups can take about 90 seconds.
constexpr std::chrono::seconds kLookupLimit{30};

// Flushed, so that the lookup's progress on standard error follows it.
void heading(const std::string& text) { std::cout << "\n=== " << text << " ===" << std::endl; }

}  // namespace

CLI::App* DemoCommand::define(CLI::App& program) {
    return program.add_subcommand(
        "demo", "Run the plug-ins against the offline sample site, started in this process on a free loopback port");
}

int DemoCommand::run() {
    // A local of run(), so the site outlives the lookups made in lyricsRoad().
    sample_site::SampleSite site;
    if (!site.start()) {
        std::cerr << "quillo demo: the sample site could not start on 127.0.0.1\n";
        return 1;
    }
    std::cout << "The sample site serves on 127.0.0.1:" << site.port() << ".\n";
    const bool lyrics = lyricsRoad(site);
    return lyrics ? 0 : 1;
}

bool DemoCommand::lyricsRoad(const sample_site::SampleSite& site) {
    auto& defaults = platform::UserDefaults::standard();
    // Set before the lookup is opened. It replaces a MercuryURLBase given with --set, since global
    // options are applied before a command runs.
    defaults.set("MercuryURLBase", site.lyricsBase());
    defaults.remove("MercuryVendorNames");  // derived from the base, so the sample site's names are replaced

    std::string error;
    auto lookup = MercuryLookup::open(error);
    if (!lookup) {
        std::cerr << "quillo demo: " << error << '\n';
        return false;
    }
    struct Song {
        const char* title;
        const char* artist;
        const char* what;
    };
    // One song for each kind of result: an exact match, a similar one, and none.
    const Song songs[] = {
        {"晚风", "林远舟", "the song itself and three similar versions"},
        {"旧城", "陈默", "only a similar song"},
        {"无人知晓的歌", "佚名", "a song the site does not have"},
    };
    bool complete = true;
    for (const Song& song : songs) {
        heading(std::string("Mercury: ") + song.title + " - " + song.artist + " (" + song.what + ")");
        const auto result = lookup->find(song.title, song.artist, kLookupLimit);
        // A song the site does not have still counts as answered, so the third one does not make
        // the demo fail.
        if (result.status != MercuryLookup::Result::Status::answered) {
            std::cout << "No answer from the sample site.\n";
            // Remembered rather than returned, so the remaining songs are still tried.
            complete = false;
            continue;
        }
        FindReport::printText(result, song.title, song.artist, std::cout);
    }
    return complete;
}

}  // namespace quillo::cli
