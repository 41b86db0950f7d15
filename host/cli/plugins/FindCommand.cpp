#include "cli/plugins/FindCommand.h"

#include "MercurySettingTable.h"
#include "cli/CommandPlaces.h"
#include "cli/plugins/FindReport.h"
#include "cli/plugins/FinderWait.h"
#include "cli/plugins/FoundLyricsSave.h"
#include "cli/HelpFormatter.h"
#include "cli/HelpText.h"
#include "cli/JsonOutput.h"
#include "lyrics/Greetings.h"
#include "lyrics/sources/SourceOrder.h"
#include "lyrics/LrcText.h"
#include "lyrics/sources/SearchedTrack.h"
#include "platform/settings/PlatformSettings.h"
#include "services/HostSettings.h"
#include "services/Translation.h"
#include "terminal/TerminalText.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace quillo::cli {

namespace {

// CLI11 shows a positional of up to two words as "[ARTIST(0x)]"; the second is only --save's FILE.
class FindUsage : public HelpFormatter {
public:
    explicit FindUsage(const HelpFormatter& help) : HelpFormatter(help) {}
    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::string usage = HelpFormatter::make_usage(app, std::move(name));
        const size_t at = usage.find(kArtistShown);
        if (at != std::string::npos) usage.replace(at, kArtistShown.size(), "ARTIST");
        return usage;
    }

private:
    static constexpr std::string_view kArtistShown = "ARTIST(0x)";
};

}  // namespace

// TITLE, ARTIST and --save, whose FILE may stand between them.
void FindCommand::defineSongAndSave(CLI::App& command) {
    // A flag that takes its FILE only after "=": a word after it is TITLE or ARTIST, unless
    // three words are given (see takeSaveFile).
    saveOption_ = command.add_flag("--save", saveFile_,
                                    "Keep the lyrics found in FILE (UTF-8, replaced whole), or in the lyrics cache "
                                    "without FILE")
                      ->type_name("[=FILE]");
    pickOption_ = command.add_option("--pick", pick_, "With --save: keep candidate N of the list instead")
                      ->type_name("N")
                      ->check(CLI::PositiveNumber)
                      ->needs(saveOption_);
    command.add_option("TITLE", title_, "The song's title")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& title) {
                return title.find_first_not_of(" \t\n\r") == std::string::npos ? "TITLE is empty" : std::string();
            },
            ""));
    // A second word after it is the FILE of "--save FILE TITLE ARTIST" (see takeSaveFile).
    command.add_option("ARTIST", words_, "The song's artist (without it: searched by the title alone)")
        ->expected(0, 2)
        ->type_name("TEXT");
    if (const auto help = std::dynamic_pointer_cast<HelpFormatter>(command.get_formatter())) {
        command.formatter(std::make_shared<FindUsage>(*help));
    }
    command_ = &command;
}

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
        "  quillo find --save=evening.lrc 晚风 林远舟\n"
        "Without ARTIST only the finders that search a title alone are asked (LRCLIB; the lyrics site\n"
        "compares artists, so it is passed over, and said so). --save takes FILE after \"=\"; a FILE after a\n"
        "space only when TITLE and ARTIST are both given, so that --save TITLE ARTIST saves to the cache.",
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
    defineSongAndSave(*command);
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

// What CLI11 gives a flag's value when no "=FILE" follows it (a file of that name: --save=./true).
constexpr std::string_view kBareFlag = "true";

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

// The word after a bare --save is its FILE when TITLE and ARTIST follow it too: three words.
// False, said why, for a third word without a bare --save before it.
bool FindCommand::takeSaveFile() {
    if (saveFile_ == kBareFlag) saveFile_.clear();
    std::vector<std::string> words = {title_};
    words.insert(words.end(), words_.begin(), words_.end());
    if (words.size() == 3) {
        if (saveOption_->count() != 1 || !saveFile_.empty()) {
            std::cerr << "quillo: The following argument was not expected: " << words[2] << '\n' << HelpText::hint("find") << '\n';
            return false;
        }
        size_t before = 0;  // how many words came before --save
        for (const CLI::Option* option : command_->parse_order()) {
            if (option == saveOption_) break;
            before += option->get_positional();
        }
        saveFile_ = words[before];
        words.erase(words.begin() + static_cast<long>(before));
    }
    title_ = words[0];
    artist_ = words.size() > 1 ? words[1] : "";
    return true;
}

// The finders to ask, in order (--source's, else those of the settings), without those that
// cannot search a title alone when there is no artist (each said so); none, said why, when no
// finder is left: exit code 1 for a setting that names none, 2 for the command's own words.
std::optional<std::vector<std::string>> FindCommand::sourcesToAsk(int& exitCode) const {
    const std::vector<std::string> named = source_.empty() ? finders() : std::vector<std::string>{source_};
    if (named.empty()) {
        std::cerr << "quillo find: the setting " << settings::lyricsSources.key
                  << " names neither finder (lrclib, mercury); ask one with --source\n";
        exitCode = 1;
        return std::nullopt;
    }
    std::vector<std::string> sources;
    for (const std::string& source : named) {
        const Finder& finder = finderOf(source);
        if (artist_.empty() && !lyrics::SearchedTrack::takesTitleAlone(finder.bundle)) {
            std::cerr << "quillo find: " << finder.bundle << " searches a title only with its artist; it was not asked\n";
            continue;
        }
        sources.push_back(source);
    }
    exitCode = 2;
    return sources.empty() ? std::nullopt : std::optional(sources);
}

// Whether the text found ends the search: timed lyrics, or the empty text of an instrumental.
// Plain lyrics wait while a later finder may have timed ones.
bool FindCommand::endsTheSearch(const std::string& text) {
    return text.empty() || lyrics::LrcText::timed(text, lyrics::LrcText::Origin::download) != nullptr;
}

int FindCommand::run() {
    if (!takeSaveFile()) return 2;
    int refused = 0;
    const auto sources = sourcesToAsk(refused);
    if (!sources) return refused;
    const auto song = TRVSong::songWithTitle(title_, artist_.empty() ? std::nullopt : std::optional(artist_),
                                             album_.empty() ? std::nullopt : std::optional(album_));
    song->setDuration(duration_);
    std::optional<FinderLookup::Answer> answered, held;
    std::string answeredBy, heldBy;
    for (const std::string& source : *sources) {
        FinderLookup::Answer result;
        if (!searched(source, song, result)) continue;
        const bool plain = result.lyricsText && !endsTheSearch(*result.lyricsText);
        auto& kept = plain ? held : answered;
        if (plain && held) continue;
        kept = std::move(result);
        (plain ? heldBy : answeredBy) = source;
        if (!plain && kept->lyricsText) break;
    }
    if (held && !(answered && answered->lyricsText)) {
        answered = std::move(held);
        answeredBy = heldBy;
    }
    if (!answered) return 1;
    return report(*answered, answeredBy);
}

int FindCommand::report(const FinderLookup::Answer& result, const std::string& answeredBy) const {
    Greetings::start();
    if (json_) {
        JsonOutput::print(FindReport::json(result, answeredBy), std::cout);
    } else {
        FindReport::printText(result, answeredBy, title_, artist_, std::cout);
    }
    if (saveOption_->count() == 0) return 0;
    const auto pick = pickOption_->count() > 0 ? std::optional(pick_) : std::nullopt;
    const auto file = saveFile_.empty() ? std::nullopt : std::optional(saveFile_);
    return FoundLyricsSave::save(result, title_, artist_, pick, file) ? 0 : 1;
}

}  // namespace quillo::cli
