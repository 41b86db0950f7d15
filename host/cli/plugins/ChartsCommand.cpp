/*
 * Reads the region charts through the Vista plug-in and prints them, with the artworks saved as
 * files on request. A run goes from checking the output directory, through opening the plug-in and
 * waiting for the walk, to judging the answer, and only then to writing files and printing. One
 * deadline, set from --timeout, covers the whole of the loading. Messages and progress counts go
 * to standard error, which leaves standard output to the tree.
 */
#include "cli/plugins/ChartsCommand.h"

#include "services/Translation.h"
#include "TFVistaSettingTable.h"
#include "cli/CommandPlaces.h"
#include "cli/plugins/ArtworkFiles.h"
#include "cli/plugins/ChartReport.h"
#include "cli/HelpText.h"
#include "cli/JsonOutput.h"
#include "platform/settings/PlatformSettings.h"
#include "plugins/LoadDeadline.h"
#include "cli/plugins/RecommenderWait.h"
#include "terminal/TerminalText.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace quillo::cli {

// The options are bound to this object's members, which CLI11 fills while parsing, so the command
// has to outlive the parse and run() must come after it.
CLI::App* ChartsCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("charts", CommandPlaces::summary("charts"));
    command->footer(HelpText::commandFooter(
        "Prints each region (in the user's language) and its songs: position, title, artist, whether\n"
        "it has an artwork, song page and artist page; each region read and each artist page of the\n"
        "artwork walk is shown on standard error. E.g. against a running quillo-sample-site:\n"
        "  quillo --set VistaWebBase=http://music.localhost:8080 \\\n"
        "         --set VistaImageBase=http://img.localhost:8080 charts --artwork-dir artworks\n"
        "'quillo demo' runs the sample site by itself.",
        {{"0", N_("the charts came (and the artworks, unless --no-artwork)")},
         {"1", N_("the chart walk failed or could not start, the plug-in could not be loaded, no answer\n"
                  "         came in time, or the artworks could not be written")},
         {"2", N_("a usage error, or an --artwork-dir that cannot be made or written into (told before\n"
                  "         any page is read)")}},
        {vista::settings::webBase, vista::settings::imageBase, platform::settings::languages}));
    command->add_flag("--json", json_, "Print the tree as one JSON object");
    // Kept in a variable so that --artwork-dir can exclude it: giving both is a usage error, and
    // run() can take a directory to mean that artworks are loaded.
    auto* noArtwork =
        command->add_flag("--no-artwork", noArtwork_, "Print the tree as soon as the charts are read; load no artwork");
    command->add_option("--artwork-dir", artworkDirectory_,
                        "Write each song's artwork into DIR (made when missing) as R-PP-TITLE.png; with --json each "
                        "song names its file as \"artwork\"")
        ->type_name("DIR")
        ->excludes(noArtwork);
    // Values outside 1 to 3600 are refused at parsing, so zero never reaches the deadline.
    command->add_option("--timeout", timeout_,
                        "Give up when the charts and their artworks take longer than SECONDS in all (default 120)")
        ->type_name("SECONDS")
        ->check(CLI::Range(1u, 3600u));
    return command;
}

int ChartsCommand::run() {
    if (!artworkDirectory_.empty()) {
        // A directory that fails here counts as a usage error (2); one that fails later, while the
        // files are being written, gives 1 from report().
        if (const auto problem = ArtworkFiles::prepare(artworkDirectory_)) {
            std::cerr << "quillo charts: --artwork-dir: " << *problem << '\n' << HelpText::hint("charts") << '\n';
            return 2;
        }
    }
    // Declared first, so that it holds until the lookup has waited for the artwork walk.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
    // The deadline is a fixed point on the steady clock, not a span begun anew at each step. With
    // the default of 120, opening the plug-in for 20 s leaves 100 s for the charts and artworks
    // together.
    const LoadDeadline loads(deadline);
    std::string error;
    auto lookup = RecommenderLookup::open("Vista", error);
    if (!lookup) {
        std::cerr << "quillo charts: " << error << '\n';
        return 1;
    }
    // Has to be said before the wait below, whose last argument tells it the same: whether to wait
    // for artworks too.
    if (noArtwork_) lookup->withoutArtworks();
    const auto got = RecommenderWait::charts(*lookup, deadline, !noArtwork_);
    // The lookup is let go before the wait for the walks; from here on the results are read from
    // `got`.
    lookup.reset();
    // The walk's thread runs the plug-in's code: the program ends after it.
    RecommenderLookup::waitForWalks(deadline);
    const auto& charts = got.charts;
    if (!answered(charts.status)) return 1;
    // An unreachable site also ends up here, since answered() lets that status pass: the missing
    // root reports it, along with the reason when there is one.
    if (!charts.root) {
        std::cerr << "quillo charts: the chart walk failed: a chart page could not be read"
                  << (charts.failure ? ": " + TerminalText::shown(*charts.failure) : std::string()) << '\n';
        return 1;
    }
    // Late artworks fail the whole run: the tree is not printed even though it has come. With
    // --no-artwork this is not looked at.
    if (!noArtwork_ && !got.artworks) {
        std::cerr << "quillo charts: the artworks took longer than " << timeout_ << " s\n";
        return 1;
    }
    return report(*charts.root);
}

// Files are written before anything is printed, because the JSON names them and because a failed
// write then leaves standard output empty.
int ChartsCommand::report(const TRVRecommendNode& root) const {
    std::optional<ArtworkFiles::Written> written;
    if (!artworkDirectory_.empty()) {
        std::string error;
        written = ArtworkFiles::write(root, artworkDirectory_, error);
        if (!written) {
            std::cerr << "quillo charts: " << error << '\n';
            return 1;
        }
        std::cerr << written->size() << " artworks written to " << artworkDirectory_ << '\n';
    }
    if (json_) {
        // Without --artwork-dir the null pointer leaves the "artwork" key out of the song nodes;
        // with it, a song that has no file gets null.
        JsonOutput::print(ChartReport::json(root, written ? &*written : nullptr), std::cout);
    } else {
        ChartReport::printText(root, std::cout);
    }
    return 0;
}

// Speaks only for a walk that never began or ran out of time. True therefore does not promise a
// tree, and the caller must still check the root.
bool ChartsCommand::answered(LookupStatus status) const {
    switch (status) {
        case LookupStatus::notStarted:
            std::cerr << "quillo charts: the chart walk could not be started (is VistaWebBase an http or https address?)\n";
            return false;
        case LookupStatus::timedOut:
            std::cerr << "quillo charts: no charts from the chart site within " << timeout_ << " s\n";
            return false;
        case LookupStatus::unreachable:
        case LookupStatus::answered: break;
    }
    return true;
}

}  // namespace quillo::cli
