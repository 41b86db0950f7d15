#include "cli/plugins/FindCommand.h"

#include "MercurySettingTable.h"
#include "cli/CommandPlaces.h"
#include "cli/plugins/FindReport.h"
#include "cli/plugins/FinderWait.h"
#include "cli/plugins/FoundLyricsSave.h"
#include "cli/HelpText.h"
#include "cli/JsonOutput.h"
#include "lyrics/Greetings.h"
#include "lyrics/sources/SourceOrder.h"
#include "platform/settings/PlatformSettings.h"
#include "services/HostSettings.h"
#include "services/Translation.h"
#include "terminal/TerminalText.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace quillo::cli {

CLI::App* FindCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("find", CommandPlaces::summary("find"));
    command->footer(HelpText::commandFooter(
        "Prints the lyrics found for the song as timed lines (with any greeting lines due), then every\n"
        "candidate: title, artist, download address, state and line count; progress goes to standard\n"
        "error. The lyrics site is the setting MercuryURLBase, e.g. against a running quillo-sample-site:\n"
        "  quillo --set MercuryURLBase=http://www.qianqian.localhost:8080 find 晚风 林远舟\n"
        "'quillo demo' runs the sample site by itself.\n"
        "--save keeps the lyrics found as UTF-8 in FILE, or without FILE in the lyrics cache\n"
        "($XDG_CACHE_HOME/quillo/lyrics, ~/.cache/quillo/lyrics), where quillo looks for a playing track's\n"
        "lyrics before it searches the site; --pick N keeps candidate N of the list instead:\n"
        "  quillo find 晚风 林远舟 --save --pick 2\n"
        "  quillo find --save=evening.lrc 晚风 林远舟",
        {{"0", N_("the site answered (lyrics found or not) and what --save asked for was saved")},
         {"1", N_("the search could not start, the lyrics site could not be reached, the plug-in could not\n"
                  "         be loaded, no answer came in time, or --save had nothing to save or could not write")},
         {"2", N_("a usage error")}},
        {mercury::settings::urlBase, mercury::settings::vendorNames, settings::lyricsSources, settings::birthday,
         settings::greetings, platform::settings::languages}));
    command->add_flag("--json", json_, "Print the answer as one JSON object");
    command->add_option("--timeout", timeout_, "Give up when no answer has come after SECONDS (default 60)")
        ->type_name("SECONDS")
        ->check(CLI::Range(1u, 3600u));
    saveOption_ = command->add_option("--save", saveFile_,
                                      "Keep the lyrics found in FILE (UTF-8, replaced whole), or in the lyrics cache "
                                      "without FILE")
                      ->type_name("[FILE]")
                      ->expected(0, 1);
    pickOption_ = command->add_option("--pick", pick_, "With --save: keep candidate N of the list instead")
                      ->type_name("N")
                      ->check(CLI::PositiveNumber)
                      ->needs(saveOption_);
    command->add_option("TITLE", title_, "The song's title")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& title) {
                return title.find_first_not_of(" \t\n\r") == std::string::npos ? "TITLE is empty" : std::string();
            },
            ""));
    command->add_option("ARTIST", artist_, "The song's artist")->required();
    command->add_option("--album", album_, "The song's album (LRCLIB matches it when given)");
    command->add_option("--duration", duration_, "The song's length in seconds (LRCLIB matches it within 2 s)")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.0, 86400.0));
    command->add_option("--source", source_,
                        "Ask only this finder: lrclib or mercury (default: those of the setting lyricsSources, in its "
                        "order)")
        ->check(CLI::IsMember({"lrclib", "mercury"}));
    return command;
}

namespace {

// The bundle of a source's finder, and how its site is named in messages.
struct Finder {
    std::string source, bundle, site, setting;
};

const Finder kFinders[] = {{"lrclib", "LRCLIB", "LRCLIB", "LrclibURLBase"},
                           {"mercury", "Mercury", "the lyrics site", "MercuryURLBase"}};

const Finder& finderOf(const std::string& source) { return source == "lrclib" ? kFinders[0] : kFinders[1]; }

// The finders among the lyrics sources the settings choose, in their order.
std::vector<std::string> finders() {
    std::vector<std::string> names = lyrics::SourceOrder::configured();
    std::erase_if(names, [](const std::string& name) { return !lyrics::SourceOrder::isFinder(name); });
    return names;
}

}  // namespace

bool FindCommand::searched(const std::string& source, const std::shared_ptr<TRVSong>& song,
                           FinderLookup::Answer& result) const {
    const Finder& finder = finderOf(source);
    std::string error;
    auto lookup = FinderLookup::open(finder.bundle, error);
    if (!lookup) return std::cerr << "quillo find: " << error << '\n', false;
    result = FinderWait::answer(*lookup, song, std::chrono::seconds(timeout_));
    switch (result.status) {
        case LookupStatus::notStarted:
            std::cerr << "quillo find: the search could not be started (is " << finder.setting
                      << " an http or https address?)\n";
            return false;
        case LookupStatus::timedOut:
            std::cerr << "quillo find: no answer from " << finder.site << " within " << timeout_ << " s\n";
            return false;
        case LookupStatus::unreachable:
            std::cerr << "quillo find: " << finder.site << " could not be reached: "
                      << TerminalText::shown(result.failure.value_or("")) << '\n';
            return false;
        case LookupStatus::answered: return true;
    }
    return false;
}

int FindCommand::run() {
    const auto song = TRVSong::songWithTitle(title_, artist_, album_.empty() ? std::nullopt : std::optional(album_));
    song->setDuration(duration_);
    const std::vector<std::string> sources = source_.empty() ? finders() : std::vector<std::string>{source_};
    if (sources.empty()) {
        std::cerr << "quillo find: the setting " << settings::lyricsSources.key
                  << " names neither finder (lrclib, mercury); ask one with --source\n";
        return 1;
    }
    std::optional<FinderLookup::Answer> answered;
    std::string answeredBy;
    for (const std::string& source : sources) {
        FinderLookup::Answer result;
        if (!searched(source, song, result)) continue;
        answered = std::move(result);
        answeredBy = source;
        if (answered->lyricsText) break;
    }
    if (!answered) return 1;
    const auto& result = *answered;
    Greetings::start();
    if (json_) {
        JsonOutput::print(FindReport::json(result, answeredBy), std::cout);
    } else {
        FindReport::printText(result, title_, artist_, std::cout);
    }
    if (saveOption_->count() == 0) return 0;
    const auto pick = pickOption_->count() > 0 ? std::optional(pick_) : std::nullopt;
    const auto file = saveFile_.empty() ? std::nullopt : std::optional(saveFile_);
    return FoundLyricsSave::save(result, title_, artist_, pick, file) ? 0 : 1;
}

}  // namespace quillo::cli
