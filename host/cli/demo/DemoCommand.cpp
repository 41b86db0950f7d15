/*
 * Runs the plug-in lookups against a sample site served by this same process and prints what each
 * one brings. The run starts the site, writes its addresses into the user defaults, and then
 * either opens the lyrics window or goes through four roads in turn: two through finder bundles,
 * then the charts and the playable addresses through one shared Vista lookup. The site is a local
 * of the run, so it lives until the last road and the final wait are over. A road that fails does
 * not stop the ones after it, and the exit code is 0 only when all four succeeded.
 */
#include "cli/demo/DemoCommand.h"

#include "LrclibSettingTable.h"
#include "MercurySettingTable.h"
#include "services/Translation.h"
#include "TFVistaSettingTable.h"
#include "cli/CommandPlaces.h"
#include "cli/plugins/ArtworkFiles.h"
#include "cli/plugins/ChartReport.h"
#include "cli/plugins/FindReport.h"
#include "cli/HelpText.h"
#include "lyrics/Greetings.h"
#include "platform/settings/PlatformSettings.h"
#include "platform/settings/UserDefaults.h"
#include "cli/plugins/FinderWait.h"
#include "plugins/FinderLookup.h"
#include "cli/plugins/RecommenderWait.h"
#include "plugins/RecommenderLookup.h"
#include "sample-site/SampleSite.h"
#include "services/HostSettings.h"
#include "terminal/TerminalText.h"
#include "trv/TRVSong.h"

#include <CLI/CLI.hpp>

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace quillo::cli {
namespace {

// Handed over anew for each song, so a slow song does not eat into the time of the next one.
constexpr std::chrono::seconds kLookupLimit{30};
// Used twice, each time counted from the moment of the call: once for the charts with their
// photos, once for the wait at the end of the run.
constexpr std::chrono::seconds kChartLimit{60};

// Flushed, so that the lookup's progress on standard error follows it.
void heading(const std::string& text) { std::cout << "\n=== " << text << " ===" << std::endl; }

// The bundle's lookup, or none with the reason on standard error.
template <class Lookup>
std::unique_ptr<Lookup> opened(const std::string& bundle) {
    std::string error;
    // Null when the bundle cannot be opened, so callers test the pointer before they ask anything.
    auto lookup = Lookup::open(bundle, error);
    if (!lookup) std::cerr << "quillo demo: " << error << '\n';
    return lookup;
}

// Whether the sample site answered in time; says so when it did not.
bool answered(LookupStatus status) {
    // Only the status counts here: an answer that brought nothing still passes, and the caller
    // prints what it means.
    if (status == LookupStatus::answered) return true;
    std::cout << "No answer from the sample site.\n";
    return false;
}

// A new folder of its own in the temporary directory; none, with the reason, when it cannot be made.
std::optional<std::filesystem::path> newArtworkFolder(std::string& error) {
    std::error_code problem;
    // The overload with an error code reports a missing temporary directory through it instead of
    // throwing.
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(problem);
    if (problem) {
        error = "no temporary directory for the artworks: " + problem.message();
        return std::nullopt;
    }
    std::string pattern = (temporary / "quillo-demo-artworks-XXXXXX").string();
    // mkdtemp replaces the six X in the string's own buffer with a unique ending and creates the
    // folder, so afterwards the pattern holds the real name and is what gets returned.
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a folder for the artworks in " + temporary.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return pattern;
}

}  // namespace

CLI::App* DemoCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("demo", CommandPlaces::summary("demo"));
    command->footer(HelpText::commandFooter(
        "Mercury looks up three songs (found, only a similar one, absent); LRCLIB four (synced lyrics\n"
        "found by a variant of the title, plain lyrics, an instrumental, absent); Vista reads the four\n"
        "region charts with the artists' photos, saved as PNG into a new folder in the temporary\n"
        "directory that it names, and looks up three songs' playable addresses. The site settings\n"
        "point at the sample site for this run only; the settings file keeps its own.",
        {{"0", N_("every road ran to its end")}, {"1", N_("one did not, or the sample site could not start")}, {"2", N_("a usage error")}},
        {settings::birthday, settings::greetings, platform::settings::languages}));
    CLI::Option* window = command->add_flag(
        "--window", window_,
        "Open the lyrics window instead: the sample site's lyrics of 晚风 (the clock starting at --at)\n"
        "and its charts in the side panel");
    // The window options join this command and receive the flag's option; the values they take are
    // kept in windowChoices_ until runWindow applies them.
    WindowCommand::addWindowOptions(*command, windowChoices_, window);
    return command;
}

int DemoCommand::run() {
    sample_site::SampleSite site;
    if (!site.start()) {
        std::cerr << "quillo demo: the sample site could not start on 127.0.0.1\n";
        return 1;
    }
    std::cout << "The sample site serves on 127.0.0.1:" << site.port() << ".\n";
    // Comes after the start, since the addresses are those of the running site, and before the
    // window or a lookup is opened, so that these find the sample site's addresses in the
    // settings.
    useSite(site);
    if (window_) return runWindow();
    Greetings::start();
    // Each result is stored before the next road begins; joining the calls with && directly would
    // skip the later roads after a first failure.
    const bool lyrics = lyricsRoad();
    const bool database = lrclibRoad();
    auto vista = opened<RecommenderLookup>("Vista");
    // Without a Vista lookup neither of its roads is run and both count as failed, which makes the
    // exit code 1.
    const bool charts = vista && chartRoad(*vista);
    const bool urls = vista && urlRoad(*vista, site);
    // The lookup is released before the wait below, which is static and needs no lookup object.
    vista.reset();
    // The walk's thread runs the plug-in's code: the program ends after it.
    RecommenderLookup::waitForWalks(std::chrono::steady_clock::now() + kChartLimit);
    return lyrics && database && charts && urls ? 0 : 1;
}

// Overwrites the site addresses in the process's standard defaults under the same keys the setting
// tables name, so the plug-ins need no special path for the demo.
void DemoCommand::useSite(const sample_site::SampleSite& site) {
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(std::string(mercury::settings::urlBase.key), site.lyricsBase());
    defaults.set(std::string(lrclib::settings::urlBase.key), site.lrclibBase());
    defaults.remove(std::string(mercury::settings::vendorNames.key));  // derived from the base, so the sample site's names are replaced
    defaults.set(std::string(vista::settings::webBase.key), site.chartBase());
    defaults.set(std::string(vista::settings::imageBase.key), site.imageBase());
}

int DemoCommand::runWindow() const {
    desktop::WindowSession::Options options;
    // Choices that cannot be applied end the run as a usage error before a window session starts.
    if (!WindowCommand::apply(windowChoices_, options)) return 2;
    // Set after the choices are applied, so the demo's song, charts and player use win over
    // whatever those put into the same fields.
    options.search = desktop::WindowSession::Song{"晚风", "林远舟"};
    options.charts = true;
    options.player = desktop::WindowSession::PlayerUse::handOver;
    return WindowCommand::runSession(std::move(options));
}

bool DemoCommand::lyricsRoad() {
    return finderRoad("mercury", "Mercury", {
        {"晚风", "林远舟", "the song itself and three similar versions"},
        {"旧城", "陈默", "only a similar song"},
        {"无人知晓的歌", "佚名", "a song the site does not have"},
    });
}

bool DemoCommand::lrclibRoad() {
    return finderRoad("lrclib", "LRCLIB", {
        {"River Road (Live)", "Mara Lin", "synced lyrics, found as \"River Road\""},
        {"Paper Letters", "June Hale", "plain lyrics only"},
        {"Interlude for Strings", "Ada Stone", "an instrumental: the found text is empty"},
        {"Unsung Song", "June Hale", "a record nobody has given lyrics for"},
    });
}

// The bundle name opens the plug-in and heads the output, while the source name goes to the
// report. The first song of the Mercury list is headed "=== Mercury: 晚风 - 林远舟 (the song itself and
// three similar versions) ===".
bool DemoCommand::finderRoad(const char* source, const char* bundle, std::initializer_list<DemoSong> songs) {
    auto lookup = opened<FinderLookup>(bundle);
    if (!lookup) return false;
    bool complete = true;
    for (const DemoSong& song : songs) {
        heading(std::string(bundle) + ": " + song.title + " - " + song.artist + " (" + song.what + ")");
        const auto result =
            FinderWait::answer(*lookup, TRVSong::songWithTitle(song.title, song.artist, std::nullopt), kLookupLimit);
        if (!answered(result.status)) {
            // A song without an answer makes the road incomplete, but the remaining songs are
            // still asked.
            complete = false;
            continue;
        }
        FindReport::printText(result, source, song.title, song.artist, std::cout);
    }
    return complete;
}

// Needs the charts, their photos and a written folder to succeed; the first of these that is
// lacking ends the road with a message.
bool DemoCommand::chartRoad(RecommenderLookup& lookup) {
    heading("Vista: the top songs of four regions, with the artists' photos");
    const auto got = RecommenderWait::charts(lookup, std::chrono::steady_clock::now() + kChartLimit, true);
    const auto& charts = got.charts;
    // An answered status alone is not enough: the root is dereferenced below, so a missing one
    // ends the road too.
    if (charts.status != LookupStatus::answered || !charts.root) {
        std::cout << "No charts from the sample site.\n";
        return false;
    }
    // Printed before the photos are checked, so the charts are shown even when the photos came too
    // late.
    ChartReport::printText(*charts.root, std::cout);
    if (!got.artworks) {
        std::cout << "The artworks did not come in time.\n";
        return false;
    }
    std::string error;
    const auto folder = newArtworkFolder(error);
    // Nothing is written without a folder. Both steps report through the same error text, so the
    // one message below fits whichever of them failed, and a written result implies that the
    // folder exists.
    const auto written = folder ? ArtworkFiles::write(*charts.root, *folder, error) : std::nullopt;
    if (!written) {
        std::cerr << "quillo demo: " << error << '\n';
        return false;
    }
    std::cout << "\nThe artworks of " << written->size() << " songs are saved in " << folder->string() << "\n";
    return true;
}

// Asks for three songs by their page on the sample site. An answer without an address is an
// expected outcome and leaves the road complete; only a lookup that was not answered makes it
// fail.
bool DemoCommand::urlRoad(RecommenderLookup& lookup, const sample_site::SampleSite& site) {
    struct Song {
        std::string_view id;
        const char* title;
        const char* what;
    };
    const Song songs[] = {
        {"118001", "晚风", "a chart song"},
        {sample_site::chart::kSongWithoutDownUrl, "半杯月光", "its page names no download page"},
        {sample_site::chart::kSongWithFileDownUrl, "Copper Sky", "its download page is a local file"},
    };
    bool complete = true;
    for (const Song& song : songs) {
        heading(std::string("Vista: the address of ") + song.title + " (" + song.what + ")");
        auto chartSong = TRVSong::songWithTitle(song.title);
        // The lookup is given the song's page through its contained URL, built here by hand
        // because these songs do not come from a chart read. The id 118001 gives the chart base
        // followed by /yueku/m/118001.html. The id is a string_view, which has to become a string
        // before it can be joined with +.
        chartSong->setContainedUrl(platform::URL::parse(site.chartBase() + "/yueku/m/" + std::string(song.id) + ".html"));
        const auto address = RecommenderWait::url(lookup, chartSong, kLookupLimit);
        if (!answered(address.status)) {
            complete = false;
            continue;
        }
        // The address comes from a site's answer, so it passes through TerminalText before it
        // reaches the terminal.
        std::cout << (address.url ? "Playable address: " + TerminalText::shown(address.url->absoluteString())
                                  : "No playable address.")
                  << "\n";
    }
    return complete;
}

}  // namespace quillo::cli
