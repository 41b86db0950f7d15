/*
 * Looks up lyrics for the tracks of music folders and reports each track as a row, with a summary
 * at the end. The command line fills the options, the run turns the remaining texts into option
 * values, and then a single loop drives the fetch: it steps the run, refreshes the output and
 * sleeps in the run loop until there is work, a signal or a display update due. Finished tracks
 * come back through a callback into the output, whose tally later decides the exit code. The loop
 * ends when the run is over, a stop signal came or the output is gone, and all three ways share
 * the same closing steps.
 */
#include "cli/fetch/FetchCommand.h"

#include "LrclibSettingTable.h"
#include "MercurySettingTable.h"
#include "cli/CommandPlaces.h"
#include "cli/HelpText.h"
#include "cli/fetch/FetchOutput.h"
#include "cli/fetch/StopSignals.h"
#include "fetch/FetchRun.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsChain.h"
#include "platform/net/HostPacing.h"
#include "platform/net/LoadAbort.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/PlatformSettings.h"
#include "services/Translation.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>

namespace quillo::cli {
namespace {

// The help below states the same figure in words, so the two have to change together.
constexpr double kRequestsPerSecond = 4;

// The sources a run may ask: the local ones are what --skip looks at.
const std::vector<std::string> kLookedUp = {"cache", "lrclib", "mercury"};

// Anything other than any and none gives synced; the check on --skip has already refused unknown
// words while parsing.
fetch::FetchOptions::Skip skipNamed(const std::string& name) {
    if (name == "any") return fetch::FetchOptions::Skip::any;
    if (name == "none") return fetch::FetchOptions::Skip::none;
    return fetch::FetchOptions::Skip::synced;
}

// What `quillo fetch --help` tells below the options.
HelpText::Footer footer() {
    return HelpText::commandFooter(
        "Walks each DIR (hidden folders skipped, links to folders followed only with --follow-links) and\n"
        "takes every audio file TagLib reads (mp3, m4a, flac, ogg, opus, wav, aiff, wma, ape, wv): its\n"
        "title, artist, album and length from its tags, or, lacking title or artist, from its name\n"
        "(\"ARTIST - TITLE.ext\", or \"NN TITLE.ext\" inside ARTIST/ALBUM/), which its row says. A track\n"
        "that has synced lyrics already (an .lrc file, LRC text in its tags) is skipped, as is one the\n"
        "finders missed within 7 days (--retry asks again); the others are looked up in the lyrics cache,\n"
        "then LRCLIB, then the lyrics site (--source names some of them), a compilation's without its\n"
        "album. Synced lyrics are kept as STEM.lrc beside the track (UTF-8, a new file renamed into place;\n"
        "an existing file is replaced only with --overwrite), plain ones as STEM.txt with --plain; an\n"
        "instrumental track is noted in the lyrics cache only. --embed writes the lyrics into the track's\n"
        "tags instead (MP3: ID3v2 USLT, and SYLT when synced; FLAC, Ogg and Opus: LYRICS; MP4: \xC2\xA9lyr),\n"
        "replacing lyrics there only when they are plain and the new ones synced, or with --overwrite: the\n"
        "tags go into a copy beside the file, which is read back (the lyrics, the other tags, the length and\n"
        "the audio data byte for byte) before it takes the file's place, mode and times; on any doubt the\n"
        "file stays as it was and the row says why. A terminal shows a progress line; else each track is a\n"
        "line (with --json an object: file, title, artist, album, duration, namedFromFile, result of saved,\n"
        "embedded, skipped, missed, instrumental or failed, source, written, reason); a summary ends the\n"
        "run. Ctrl-C stops taking tracks, lets the writes under way end and prints the summary; the next\n"
        "run goes on where it stopped. At most 4 requests a second go to one site, and a site that\n"
        "answers 503 with Retry-After is asked nothing more, by any lookup, until that time.\n"
        "  quillo fetch ~/Music\n"
        "  quillo fetch --embed --dry-run ~/Music\n"
        "  quillo fetch --into ~/lyrics --plain --json /srv/music > rows.json",
        {{"0", N_("every track was handled (lyrics found or not)")},
         {"1", N_("some track failed: unreadable, its lyrics not writable, or the sites not reached")},
         {"2", N_("a usage error")},
         {"130", N_("stopped by Ctrl-C (143: by SIGTERM)")}},
        {lrclib::settings::urlBase, mercury::settings::urlBase, platform::settings::languages});
}

}  // namespace

// Flags and numbers go straight into options_, while the folders, --skip, --source and --into are
// held as given until run() converts them. CLI11 keeps references to these members, so the command
// has to outlive the parsing.
CLI::App* FetchCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("fetch", CommandPlaces::summary("fetch"));
    command->footer(footer());
    command->add_option("DIR", folders_, "The music folders (or audio files) to walk")->required()->type_name("DIR");
    command->add_flag("--follow-links", options_.followLinks, "Follow symbolic links to folders");
    command->add_option("--skip", skip_, "synced or any or none: which lyrics a track has that skip it (default synced)")
        ->type_name("WHAT")
        ->check(CLI::IsMember({"synced", "any", "none"}));
    command->add_flag("--retry", options_.retry, "Look up again the tracks the finders missed in the last 7 days");
    command->add_option("--source", sources_, "Ask only these sources, in this order: cache,lrclib,mercury")->type_name("LIST");
    // Both ends are allowed: 1 and 8 pass, 0 and 9 are usage errors.
    command->add_option("--jobs", options_.jobs, "Lookups under way at once (default 2)")
        ->type_name("N")
        ->check(CLI::Range(1, 8));
    command->add_flag("--overwrite", options_.overwrite, "Replace lyrics files that are there already (with --embed: lyrics in the tags)");
    command->add_flag("--plain", options_.plain, "Keep plain lyrics (without timing) as STEM.txt (with --embed: in the tags)");
    // The option is kept in a variable because --embed has to name it as the one it cannot be
    // combined with; giving both is refused while parsing.
    CLI::Option* into = command->add_option("--into", into_, "Write the files into the same tree of folders below DIR instead")
                            ->type_name("DIR");
    command->add_flag("--embed", options_.embed, "Write the lyrics into the audio files' tags instead of files beside them")
        ->excludes(into);
    command->add_flag("--dry-run", options_.dryRun, "Look up, but write nothing into the library");
    command->add_flag("--json", json_, "Print one JSON object a track, on a line of its own");
    command->add_flag("--unpaced-loopback", unpacedLoopback_,
                      "Ask sites on this machine (a stand-in on loopback) without waiting between requests");
    return command;
}

// Turns the --source list into names in the order given. A list that cannot be parsed and a name
// that is not looked up here both end in the same message and a false result, with
// options_.sources untouched.
bool FetchCommand::takeSources() {
    // An empty list counts as no choice, and options_.sources stays as it was.
    if (sources_.empty()) return true;
    std::string error;
    auto names = lyrics::LyricsChain::parseSourceNames(sources_, error);
    // The parser may accept names the lyrics chain knows but this command does not ask, so each
    // name is checked against kLookedUp as well.
    if (names && std::any_of(names->begin(), names->end(), [](const std::string& name) {
            return std::find(kLookedUp.begin(), kLookedUp.end(), name) == kLookedUp.end();
        })) {
        error = "fetch asks only cache, lrclib and mercury (--skip tells what a track has already)";
        // Dropping the names sends this case into the same report as a failed parse.
        names.reset();
    }
    if (!names) {
        std::cerr << "quillo fetch: --source: " << error << '\n' << HelpText::hint("fetch") << '\n';
        return false;
    }
    options_.sources = *names;
    return true;
}

int FetchCommand::run() {
    // Checked first, so a bad list ends the command before signals, pacing or the fetch are set
    // up.
    if (!takeSources()) return 2;
    options_.skip = skipNamed(skip_);
    options_.folders.assign(folders_.begin(), folders_.end());
    // A relative folder is tied to the working directory now: lyrics given in /srv becomes
    // /srv/lyrics. Without --into the option stays unset.
    if (!into_.empty()) options_.into = std::filesystem::absolute(into_);
    lyrics::LyricsChain::Settings settings;
    settings.siteProgress = [](const std::string&) {};  // the rows tell what came of it
    settings.askAfterMiss = options_.retry;
    // Set before the run is created, so its first request is already paced. The second value is
    // whether sites on this machine are paced too, which --unpaced-loopback turns off.
    platform::HostPacing::set({kRequestsPerSecond, !unpacedLoopback_});
    auto loop = platform::RunLoop::current();
    auto stop = std::make_shared<StopSignals>();
    // As a source of the loop, a signal can wake the wait below instead of going unnoticed until
    // the next display update.
    loop->addSource(stop);
    // A stop ends a blocking download of the lyrics site at once, not when it runs out.
    const platform::LoadAbort stopped([] { return StopSignals::received() != 0; });
    // Declared before the run, whose callback refers to it: locals are destroyed in reverse order,
    // so the output outlives the run.
    FetchOutput output(options_, json_);
    fetch::FetchRun run(options_, settings, [&output](const fetch::TrackOutcome& row) { output.row(row); });
    while (!run.isOver() && StopSignals::received() == 0 && !FetchOutput::isGone()) {
        run.step();
        output.show(run.current());
        // The step may have finished the last track; without this check the loop would wait once
        // more with nothing left to wait for.
        if (run.isOver()) break;
        // Returns at the latest when the display is due, so the progress is refreshed even while
        // lookups are still under way.
        loop->runUntil([&] { return run.hasWork() || StopSignals::received() != 0; }, output.nextDue());
    }
    // Called however the loop ended, and before the summary, so that rows arriving while the run
    // winds down are still counted.
    run.stop();
    loop->removeSource(*stop);
    // Read once after the stop, so the summary and the exit code agree; a signal that arrived
    // during the stop is included.
    const int signal = StopSignals::received();
    output.summary(signal);
    // A signal outranks failed tracks: Ctrl-C is signal 2 and gives 130, SIGTERM is 15 and gives
    // 143.
    if (signal != 0) return 128 + signal;
    // The condition covers both parts of the or: one failed track or a lost output is enough for
    // 1.
    return output.tally().failed() > 0 || FetchOutput::isGone() ? 1 : 0;
}

}  // namespace quillo::cli
