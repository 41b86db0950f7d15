/*
 * Implements `quillo lrc`: define() declares the options and binds them to members, and run()
 * works on them after parsing and returns the exit code. Every input is read once before anything
 * is printed; then each file is taken, parsed, rewritten if asked, and printed as text or JSON, or
 * handed to the terminal view. With --check the files go to LrcCheck instead. Codes rise as files
 * fail: 1 for a refused text or lost items, 2 for a file that could not be read or rewritten.
 */
#include "cli/LrcCommand.h"

#include "cli/CommandPlaces.h"
#include "cli/HelpText.h"
#include "cli/JsonOutput.h"
#include "cli/LrcCheckReport.h"
#include "cli/LyricsDisplay.h"
#include "lyrics/Greetings.h"
#include "lyrics/StateReason.h"
#include "lyrics/TextFile.h"
#include "lyrics/LrcText.h"
#include "platform/settings/PlatformSettings.h"
#include "services/HostSettings.h"
#include "services/Translation.h"
#include "terminal/TerminalLyricsView.h"
#include "view/LyricsWithWordTimes.h"
#include "terminal/TerminalSession.h"
#include "trv/TRVLyrics.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace quillo::cli {
namespace {

constexpr std::string_view standardInput = "-";  // the FILE that names it

// What the lyrics view asks of the document, with the pause after each active line.
void writeQueries(const TRVLyrics& lyrics, JsonOutput& out) {
    // Fills the member whose key writeDocument has just written, so it must write exactly one
    // value.
    out.beginObject();
    out.key("indexBeforeLongestInterval");
    out.value(nlohmann::ordered_json(lyrics.indexBeforeLongestInterval()));
    out.key("totalTime");
    out.number(JsonOutput::seconds(lyrics.totalTime().seconds()));
    out.key("widestLine");
    out.value(nlohmann::ordered_json(lyrics.widestLine()));
    out.key("highestLine");
    out.value(nlohmann::ordered_json(lyrics.highestLine()));
    out.key("thickestLine");
    out.value(nlohmann::ordered_json(lyrics.thickestLine()));
    out.key("intervals");
    out.beginArray();
    const auto count = static_cast<uint32_t>(lyrics.tuples().size());
    for (uint32_t index = 0; index < count; ++index) out.number(JsonOutput::seconds(lyrics.timeInternalAfterTupleAtIndex(index)));
    out.end();
    out.end();
}

// The document's fields, then its lines, each list written as it is read.
void writeDocument(const TRVLyrics& lyrics, bool parsed, const std::string& path, JsonOutput& out) {
    // Also written for a refused text: "parsed" is then false, and the state fields say why. Each
    // key must be followed by one value before the next key.
    out.beginObject();
    out.key("file");
    out.text(path);
    out.key("parsed");
    out.value(nlohmann::ordered_json(parsed));
    out.key("state");
    out.value(nlohmann::ordered_json(lyrics.state()));
    out.key("stateKey");
    out.text(lyrics.describeState());
    out.key("stateReason");
    out.text(StateReason::of(lyrics.state()));
    out.key("offset");
    out.number(JsonOutput::seconds(lyrics.offset()));
    out.key("text");
    // A document without a text prints an empty string, so the member has the same type in every
    // answer.
    out.text(lyrics.absoluteString().value_or(""));
    out.key("lines");
    LyricsDisplay::writeJson(lyrics.allTuples(), out);
    out.key("noSpaceLines");
    LyricsDisplay::writeJson(lyrics.noSpaceTuples(), out);
    out.key("queries");
    writeQueries(lyrics, out);
    out.end();
}

std::string finiteSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // An empty result means accepted, as CLI11's validators expect; other text is the error shown.
    // "abc" stops at its start, "12x" before its end, and "inf", "nan" or the overflowing "1e999"
    // are not finite, so all are refused.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return "expected a number of seconds, got '" + text + "'";
    return {};
}

// An offset the [offset:] tag can hold as whole milliseconds.
std::string writableOffset(const std::string& text) {
    std::string error = finiteSeconds(text);
    // The range is only asked about once the text is known to be a number; a failed first check
    // returns its own message.
    if (!error.empty() || TRVLyrics::isWritableOffset(std::strtod(text.c_str(), nullptr))) return error;
    return "an offset must lie within " + std::to_string(static_cast<int64_t>(TRV_LYRICS_OFFSET_MAXIMUM_MILLISECONDS)) +
           " ms, got '" + text + "'";
}

std::string nonNegativeSeconds(const std::string& text) {
    const std::string problem = finiteSeconds(text);
    if (!problem.empty()) return problem;
    // Zero is accepted, and "-0" with it, as it does not compare below 0.
    return std::strtod(text.c_str(), nullptr) < 0 ? "a song lasts no less than 0 seconds, got '" + text + "'"
                                                  : std::string();
}

}  // namespace

// Must run before the command line is parsed, and this object must outlive the parse, as CLI11
// writes the values straight into its members.
CLI::App* LrcCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("lrc", CommandPlaces::summary("lrc"));
    command->footer(HelpText::commandFooter(
        "Each FILE is its own lyrics document: its active lines are printed as \"[mm:ss.ff] text\" (under\n"
        "a \"==> FILE <==\" heading when there are several), with any greeting lines due; control\n"
        "characters in the text are printed as spaces. A positive offset (--offset, or the file's\n"
        "[offset:MS] tag) shows the lines later here; other players read the tag the other way round.\n"
        "For example:\n"
        "  quillo lrc song.lrc\n"
        "  quillo lrc --json --duration 180 song.lrc\n"
        "  quillo lrc --offset -0.5 --rectify song.lrc\n"
        "  quillo lrc --play --from 60 song.lrc\n"
        "  quillo lrc - < song.lrc",
        {{"0", N_("every text was accepted (with --check: and nothing of it was lost)")},
         {"1", N_("a text was refused (\"FILE: not read as lyrics: REASON\" on standard error); with\n"
                  "         --check: an item was dropped, text after the parse's end, or a text refused")},
         {"2", N_("a usage error, a FILE that cannot be read (then nothing is shown) or rewritten, or\n"
                  "         --play without a terminal")},
         {"128+N", N_("--play was stopped by signal N (130 for Ctrl-C)")}},
        {settings::lyricsFont, settings::lyricsIdeoFont, settings::birthday, settings::greetings,
         platform::settings::languages}));
    // The option itself is kept beside its value, because only its count() tells "--offset 0" from
    // no --offset at all.
    offsetOption_ = command->add_option("--offset", offset_, "Move every line by SECONDS instead of the file's offset tag; a positive offset "
                                        "shows the lines later (other players read the [offset:] tag the other way "
                                        "round: there a positive value shows them earlier)")
                        ->type_name("SECONDS")
                        ->check(CLI::Validator(writableOffset, ""));
    command->add_flag("--no-spaces", noSpaces_,
                      "Leave the blank lines out; the lines then start with a blank one at 00:00.00");
    // Kept for the same reason: 0 is a valid duration and cannot stand for "not given".
    durationOption_ = command->add_option("--duration", duration_, "The song lasts SECONDS (totalTime; where --play stops)")
                          ->type_name("SECONDS")
                          ->check(CLI::Validator(nonNegativeSeconds, ""));
    command->add_flag("--json", json_,
                      "Print the whole parsed document, with its layout queries, as one JSON object (an array of them "
                      "for several files)");
    command->add_flag("--rectify", rectify_,
                      "Write the offset (the file's own, or --offset) into each FILE as its [offset:] tag, in the "
                      "file's encoding, every other byte as it was; the file is replaced whole, or left as it was "
                      "when that fails (a read-only file, one of several names, one changed since it was read)");
    CLI::Option* check = command->add_flag(
        "--check", check_,
        "Print every item the parse drops, or where it ends or refuses the text, with its line and why (exit 1 "
        "when anything is lost) instead of the lines");
    CLI::Option* play = command->add_flag(
        "--play", play_,
        "Show the lyrics in this terminal as they are sung: the current line highlighted, the next ones that fit "
        "below it, a footer with the clock; stops one second before --duration, else once the last line has "
        "stayed for the mean pause, or on Ctrl-C; Ctrl-Z suspends (one FILE; NO_COLOR and TERM=dumb give plain "
        "text)");
    // CLI11 looks up options given by name at once, so --json and --rectify must have been added
    // above. An exclusion holds both ways, whichever option comes first.
    check->excludes("--json")->excludes("--rectify")->excludes(play);
    command->add_option("--from", from_, "With --play: start SECONDS into the song")
        ->type_name("SECONDS")
        ->check(CLI::Validator(finiteSeconds, ""))
        ->needs(play);
    // Made with the bound on a file's size, which no catalog holds: told in English.
    const std::string files = "The LRC files (UTF-8, UTF-16, GB18030, Big5 or Shift_JIS; regular files of at most " +
                              std::to_string(TextFile::maxBytes >> 20) +
                              " MiB), each its own document; - reads standard input";
    // Being required, FILE leaves at least one path, so run() has no empty case to handle.
    command->add_option("FILE", paths_, files)->required();
    return command;
}

int LrcCommand::run() {
    // What the command line alone rules out is refused first, before any input is consumed.
    // canPlay() has printed the reason; the hint follows it.
    if (play_ && !canPlay()) {
        std::cerr << HelpText::hint("lrc") << '\n';
        return 2;
    }
    // There is no file behind standard input to replace, so one "-" among the paths refuses the
    // whole run, before any other file is rewritten.
    if (rectify_ && std::find(paths_.begin(), paths_.end(), standardInput) != paths_.end()) {
        std::cerr << "quillo lrc: --rectify cannot rewrite standard input (-)\n" << HelpText::hint("lrc") << '\n';
        return 2;
    }
    // Reading everything first means that a missing last file stops the run before the first one
    // is shown or rewritten.
    if (!allReadable()) return 2;
    if (check_) return checkFiles();
    // Made only when wanted, since its destructor writes to the stream. Several files become the
    // elements of one array, a single one stands alone as an object.
    std::optional<JsonOutput> json;
    if (json_) json.emplace(std::cout);
    if (json && paths_.size() > 1) json->beginArray();
    int exitCode = 0;
    std::shared_ptr<TRVLyrics> lyrics;
    bool greetingsStarted = false;
    // One FILE at a time, read again, shown and let go before the next is read.
    for (size_t index = 0; index < paths_.size(); ++index) {
        auto file = takeFile(index);
        // A file may have become unreadable since the first pass. Others may have been shown by
        // now, so the run goes on and ends with 2.
        if (!file) {
            exitCode = 2;
            continue;
        }
        // Starts the greetings once per run, before the first load() blesses a document, and not
        // at all if no file could be taken.
        if (!std::exchange(greetingsStarted, true)) Greetings::start();
        lyrics = TRVLyrics::lyrics();
        const bool parsed = load(*lyrics, *file, index, exitCode);
        // JSON includes refused documents, the text form leaves them out. With --play an accepted
        // document is not printed, as the view will show it.
        if (json) {
            writeDocument(*lyrics, parsed, paths_[index], *json);
        } else if (!play_ || !parsed) {
            printDocument(*lyrics, parsed, index);
        }
    }
    if (json && paths_.size() > 1) json->end();
    // The destructor writes what is still buffered and the final line end, so the array must be
    // closed before it and the output is complete before anything else is written.
    json.reset();
    // From here on there is one path, and code 0 means it was read and accepted, so lyrics is set.
    if (!play_ || exitCode != 0) return exitCode;
    std::cout.flush();
    using Shown = LyricsWithWordTimes::Text;
    return TerminalLyricsView(std::make_shared<const LyricsWithWordTimes>(std::move(lyrics), Shown::asWritten)).play(from_);
}

int LrcCommand::checkFiles() {
    int exitCode = 0;
    // An absent --offset is passed as no value rather than 0, which would be an offset of its own.
    const std::optional<double> offset = offsetOption_->count() > 0 ? std::optional(offset_) : std::nullopt;
    for (size_t index = 0; index < paths_.size(); ++index) {
        auto file = takeFile(index);
        // Unlike run(), the check stops at the first file that can no longer be read; reports
        // already printed stand.
        if (!file) return 2;
        const LrcCheck check = LrcCheck::of(file->text, offset);
        LrcCheckReport::print(check, shownName(index), std::cout);
        // One file with a loss settles the code; later files without one do not set it back to 0.
        if (check.lostAnything()) exitCode = 1;
    }
    return exitCode;
}

bool LrcCommand::load(TRVLyrics& lyrics, TextFile& file, size_t index, int& exitCode) const {
    // With --rectify the text is copied, since rectify() still needs the file's own; otherwise it
    // is moved out to spare a second copy, and file.text must not be used afterwards.
    lyrics.setAbsoluteString(rectify_ ? file.text : std::move(file.text));
    const bool parsed = parse(lyrics);
    if (!parsed) {
        // Keeps the graver code: a 2 from an earlier file stays 2, a 0 becomes 1.
        exitCode = std::max(exitCode, 1);
        std::cerr << "quillo lrc: " << shownName(index) << ": not read as lyrics: " << StateReason::of(lyrics.state())
                  << '\n';
    }
    if (rectify_ && !parsed) std::cerr << "quillo lrc: " << paths_[index] << " was not changed: its lyrics were refused\n";
    // A failed rewrite sets the code to 2 but does not change the result, so the document is still
    // printed; with --play the code keeps the view from starting.
    if (rectify_ && parsed && !rectify(lyrics, file, paths_[index])) exitCode = 2;
    // Shown as it will be before it is blessed: the greeting is anchored in the lines shown.
    lyrics.setNeedsSpaces(!noSpaces_);
    if (durationOption_->count() > 0) lyrics.setDuration(duration_);
    // Refused documents get no greeting.
    if (parsed) Greetings::bless(lyrics);  // the documents shown, in the order given
    return parsed;
}

bool LrcCommand::rectify(TRVLyrics& lyrics, TextFile& file, const std::string& path) const {
    lyrics.updateRectifiedLyrics();
    // The file gets its own text with the new tag, not the document's (see LrcText::rectified).
    std::string rectified = lyrics::LrcText::rectified(file.text, lyrics.offset());
    // An unchanged text counts as success without touching the file, so a second run with the same
    // offset writes nothing.
    if (rectified == file.text) return true;  // the tag says so already
    file.text = std::move(rectified);
    // replace() answers with a problem or nothing, so an empty result is the success.
    const auto problem = file.replace(path);
    if (!problem) return true;
    std::cerr << "quillo lrc: " << *problem << "; " << path << " was not changed\n";
    return false;
}

bool LrcCommand::canPlay() const {
    // Counts the paths as given, so the same file named twice is refused too. Only the first
    // reason that applies is printed.
    if (paths_.size() != 1) {
        std::cerr << "quillo lrc: --play shows one FILE at a time\n";
        return false;
    }
    if (!TerminalSession::isAvailable()) {
        std::cerr << "quillo lrc: --play needs a terminal on standard output\n";
        return false;
    }
    return true;
}

bool LrcCommand::allReadable() {
    for (size_t index = 0; index < paths_.size(); ++index) {
        const bool input = paths_[index] == standardInput;
        // Standard input cannot be rewound, so its text is kept from the first "-" and a further
        // one is not read here.
        if (input && kept_) continue;  // read once only
        auto file = readFile(index);
        if (!file) return false;
        // A lone file is kept as well, which spares reading it twice. Among several, ordinary
        // files are read only to see that they can be and then dropped, so at most one text is
        // held between the passes.
        if (input || paths_.size() == 1) {
            kept_ = std::move(file);
            keptIndex_ = index;
        }
    }
    return true;
}

std::optional<TextFile> LrcCommand::takeFile(size_t index) {
    // Hands the kept text over and empties the slot, so it can be taken once; any other index is
    // read afresh.
    if (kept_ && keptIndex_ == index) return std::exchange(kept_, std::nullopt);
    return readFile(index);
}

std::optional<TextFile> LrcCommand::readFile(size_t index) const {
    std::string error;
    auto file = paths_[index] == standardInput ? TextFile::readStandardInput(error) : TextFile::read(paths_[index], error);
    // The reason is printed here for both passes, so callers only choose the exit code.
    if (!file) std::cerr << "quillo lrc: " << error << '\n';
    return file;
}

void LrcCommand::printDocument(const TRVLyrics& lyrics, bool parsed, size_t index) const {
    const bool several = paths_.size() > 1;
    if (!parsed) return;  // said so on reading it
    // The heading needs several files; a blank line separates it from what came before, except for
    // the first path.
    if (several) std::cout << (index > 0 ? "\n" : "") << "==> " << shownName(index) << " <==\n";
    LyricsDisplay::printTimed(lyrics, std::cout);
}

std::string LrcCommand::shownName(size_t index) const {
    // For messages and headings only; the JSON "file" member keeps the "-" as typed.
    return paths_[index] == standardInput ? "standard input" : paths_[index];
}

bool LrcCommand::parse(TRVLyrics& lyrics) const {
    // Goes by whether the option was given, not by its value, so "--offset 0" overrides the file's
    // own tag.
    return offsetOption_->count() > 0 ? lyrics.parse(offset_) : lyrics.parse();
}

}  // namespace quillo::cli
