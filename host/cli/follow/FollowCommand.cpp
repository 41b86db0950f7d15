#include "cli/follow/FollowCommand.h"

#include "LrclibSettingTable.h"
#include "MercurySettingTable.h"
#include "cli/CommandPlaces.h"
#include "cli/HelpText.h"
#include "follow/TrackFollower.h"
#include "lyrics/Greetings.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"
#include "lyrics/sources/SourceOrder.h"
#include "platform/net/LoadAbort.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/PlatformSettings.h"
#include "player/PlayerModel.h"
#include "services/HostSettings.h"
#include "services/Translation.h"
#include "terminal/KeyboardSource.h"
#include "terminal/TerminalSession.h"
#include "terminal/TerminalText.h"
#include "trv/HostDefaultsServices.h"
#include "trv/HostStringServices.h"
#include "terminal/TerminalEscapes.h"
#include "terminal/TerminalLyricsView.h"
#include "view/LyricsStatus.h"
#include "view/LyricsView.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace quillo::cli {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double nudgeSeconds = 0.1;
constexpr auto messageShown = 3s;
// How long the players already on the bus have to answer before anything is shown.
constexpr auto firstAnswers = 2s;

// A count of zero or less gives an empty string.
std::string repeated(std::string_view text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Until when a new track told by its file name alone is not shown: its tags are on their way.
std::optional<Clock::time_point> tagsAwaited(const follow::TrackFollower& follower, Clock::time_point now) {
    const player::MprisPlayer* player = follower.player();
    return player ? player->tagsAwaitedUntil(now) : std::nullopt;
}

// When the shown line changes by the player's clock, or the tags awaited are due; nothing else
// moves the view unless the bus, a key or a signal says so, so paused, stopped or without a
// player it sleeps.
Clock::time_point wakeUp(const follow::TrackFollower& follower, Clock::time_point now) {
    const auto line = follower.nextChange(now).value_or(Clock::time_point::max());
    return std::min(line, tagsAwaited(follower, now).value_or(Clock::time_point::max()));
}

// The status in the words of a status row; empty while timed lyrics are shown.
std::string statusText(const LyricsStatus& status) {
    using Kind = LyricsStatus::Kind;
    using Why = LyricsStatus::Why;
    switch (status.kind) {
    case Kind::busGone: return tr("the session bus went away");
    case Kind::noPlayer: return tr("no player; waiting for one");
    case Kind::untoldTrack: return tr("the player tells nothing of its track");
    case Kind::looking: return status.detail.empty() ? tr("searching") : status.detail;
    case Kind::timed: return "";
    case Kind::instrumental: return tr("instrumental: no words in the lyrics ({})", {status.source});
    case Kind::plain:
        return tr("lyrics without timing ({})", {status.source}) + (status.stillLooking ? ", " + tr("still looking") : "");
    case Kind::none: break;
    }
    if (status.why == Why::siteUnreachable) return tr("no lyrics: the lyrics site is unreachable");
    if (status.why == Why::siteSaid) return tr("no lyrics: {}", {status.detail});
    return status.detail.empty() ? tr("no lyrics found") : tr("no lyrics found for {}", {status.detail});
}

// What shows in place of the lyrics: "stopped", or the status; empty while timed lyrics are shown.
std::string stateText(const follow::TrackFollower& follower) {
    return follower.isStopped() ? tr("stopped") : statusText(follower.status());
}

std::string signedSeconds(double seconds) {
    char text[32];
    // Values that would round to zero are set to zero first, so a small negative remainder such as
    // -0.04 shows as "+0.0 s" and not "-0.0 s". An offset of 0.3 shows as "+0.3 s".
    std::snprintf(text, sizeof text, "%+.1f s", std::abs(seconds) < 0.05 ? 0.0 : seconds);
    return text;
}

// What h and ? show.
std::string keysText() {
    return tr("keys: + and - move the lyrics by 0.1 s, s saves the offset, n and p show the lyrics site's "
              "other candidates, r looks the lyrics up again, q quits");
}

// The row above the lyrics: title, artist, where the lyrics came from and the offset, then the
// message, or else the key that tells the keys.
std::string header(const follow::TrackFollower& follower, const std::string& message) {
    const auto& track = follower.track();
    std::string text = track.title.empty() ? tr("(no title)") : track.title;
    if (!track.artist().empty()) text += " \u2014 " + track.artist();
    if (const auto& found = follower.found()) {
        const std::string state = found->instrumental             ? tr("instrumental")
                                  : found->isTimed()              ? tr("offset {}", {signedSeconds(follower.offset())})
                                  : follower.status().stillLooking ? tr("no timing") + ", " + tr("still looking")
                                                                   : tr("no timing");
        text += "  [" + found->source + ", " + state + "]";
    }
    text += "  " + (message.empty() ? tr("h: keys") : message);
    return text;
}

// A dumb terminal's rows, made fit for it: the header, then the line sung (the status in its
// place, or the lines of lyrics without timing).
std::vector<std::string> plainRows(const follow::TrackFollower& follower, const std::string& message) {
    std::vector<std::string> rows = {follower.player() ? header(follower, message) : message};
    const LyricsStatus::Kind kind = follower.status().kind;
    if (follower.isStopped() || (kind != LyricsStatus::Kind::plain && kind != LyricsStatus::Kind::timed)) {
        rows.push_back(stateText(follower));
    } else if (kind == LyricsStatus::Kind::plain) {
        const auto lines = follower.plainLines();
        rows.insert(rows.end(), lines.begin(), lines.end());
    } else {
        const auto line = follower.lineAt(follower.position(Clock::now()));
        rows.push_back(line ? line->text : "");
    }
    for (auto& row : rows) row = TerminalText::shown(row);
    return rows;
}

// The view's four rows: the lyrics view's two for the header (dimmed, below a blank one), then
// its two for the lyrics (or the status in their place). Starts and ends on the top row.
std::string screen(const follow::TrackFollower& follower, const std::string& message, float columnWidth) {
    const unsigned short columns = TerminalSession::columns();
    LyricsView::Frame frame;
    const LyricsStatus::Kind kind = follower.status().kind;
    if (follower.isStopped() || (kind != LyricsStatus::Kind::plain && kind != LyricsStatus::Kind::timed)) {
        frame.next.push_back(stateText(follower));
    } else if (kind == LyricsStatus::Kind::plain) {
        frame.next = follower.plainLines();  // as many as fit, without timing
    } else {
        frame = LyricsView(follower.shown()).frameAt(follower.position(Clock::now()), columns * columnWidth);
    }
    LyricsView::Frame top;
    top.next.push_back(follower.player() ? header(follower, message) : message);
    const TerminalSession::Style style = TerminalSession::style();
    return TerminalLyricsView::rows(top, columns, style) + repeated(escapes::lineDown, 2) +
           TerminalLyricsView::rows(frame, columns, style) + repeated(escapes::lineUp, 2);
}

// A word for the user in the header, shown for a while.
struct Message {
    std::string text;
    Clock::time_point until{};
};

// Carries out the keys typed; the exit code once one says to quit.
std::optional<int> obey(const std::string& keys, follow::TrackFollower& follower, Message& message) {
    for (char key : keys) {
        std::string said;
        if (key == 'q') return 0;
        if (key == '+' || key == '=') follower.nudge(nudgeSeconds);
        if (key == '-') follower.nudge(-nudgeSeconds);
        if (key == 's') follower.saveOffset(said);
        if (key == 'n' || key == 'p') follower.stepCandidate(key == 'n' ? 1 : -1, said);
        if (key == 'r') follower.reload();
        if (key == 'h' || key == '?') said = keysText();
        if (!said.empty()) message = {TerminalText::shown(said), Clock::now() + messageShown};
    }
    return std::nullopt;
}

// q and the signals end a blocking download of the lyrics site at once, though the loop that
// reads the keys waits for it: the user who quits is not kept waiting.
platform::LoadAbort quitting(KeyboardSource& keyboard) {
    return platform::LoadAbort([&keyboard] {
        keyboard.readWaiting();
        return keyboard.typed('q') || TerminalSession::stopSignal() != 0;
    });
}

// The view on the terminal: its four rows drawn in place, or on a dumb terminal (TERM=dumb) its
// rows written below one another, each again only when it changed, with no cursor moves.
class ViewScreen {
public:
    explicit ViewScreen(float columnWidth) : columnWidth_(columnWidth) {}

    // Room for the rows below the first, scrolling if need be.
    void reserve() const {
        if (!plain_) TerminalSession::write("\n\n\n" + repeated(escapes::lineUp, 3));
    }
    // Below the last frame, which stays on the screen.
    void leave() const {
        if (!plain_) TerminalSession::write(repeated(escapes::lineDown, 3) + "\r\n");
    }
    void draw(const follow::TrackFollower& follower, const std::string& message) {
        if (plain_) return drawPlain(plainRows(follower, message));
        std::string rows = screen(follower, message, columnWidth_);
        if (rows == shown_) return;
        TerminalSession::write(rows);
        shown_ = std::move(rows);
    }
    // What was drawn is gone (after Ctrl-Z): all of it is drawn anew.
    void forget() {
        shown_.clear();
        plainShown_.clear();
    }

private:
    void drawPlain(const std::vector<std::string>& rows) {
        plainShown_.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == plainShown_[i]) continue;
            plainShown_[i] = rows[i];
            if (!rows[i].empty()) TerminalSession::write(rows[i] + "\n");
        }
    }

    const bool plain_ = TerminalSession::style() == TerminalSession::Style::dumb;
    const float columnWidth_;
    std::string shown_;
    std::vector<std::string> plainShown_;
};

// The help's text below the options.
HelpText::Footer footer() {
    return HelpText::commandFooter(
        "Follows the MPRIS player on the D-Bus session bus that plays (mpv with mpv-mpris, VLC, Rhythmbox,\n"
        "...), or the one --player names, and shows the lyrics of its track as it plays: paused stops\n"
        "them, a seek jumps, another track brings its lyrics. The lyrics come from the first of these\n"
        "that has them (--source names the ones to ask): player, the player's own (xesam:asText, shown\n"
        "without timing when it is no LRC text, and taken when it comes late); file, an .lrc file beside\n"
        "the audio file; tags, the file's tags; cache, $XDG_CACHE_HOME/quillo/lyrics; lrclib, the open\n"
        "lyrics database LRCLIB (LrclibURLBase: synced lyrics, else plain ones without timing, or\n"
        "\"instrumental\"); mercury, the lyrics site (MercuryURLBase); \"site\" names both. A track they\n"
        "found nothing for is not asked about again for a day. The status line tells how a search goes.\n"
        "Keys: + and - move the lyrics by 0.1 s, s saves the offset (into the .lrc file, else the\n"
        "cache, never to the player), n and p step through the lyrics sites' candidates (asked for when\n"
        "the lyrics came from the cache; s then keeps the one shown in the cache), r looks the lyrics up\n"
        "again, q quits, h or ? shows the keys. On a dumb terminal (TERM=dumb)\n"
        "the header and each line are printed below one another as they change; a stopped player shows\n"
        "\"stopped\". --line prints the line sung each time it changes (an empty row while there is none or\n"
        "the player stopped, \"instrumental\" for a track without words; a word-timed line without its\n"
        "<mm:ss.xx> tags; lines that begin together, as an original and its translation, joined by\n"
        "\" / \"). --json prints instead {\"title\", \"artist\", \"source\", \"status\", \"time\", \"text\",\n"
        "\"instrumental\", \"lines\", \"words\"}: status playing, paused, stopped or none (no player), time the player's position in seconds when it was printed, lines each line\n"
        "begun together and words the timed words of the line ({\"text\", \"begin\", \"end\"}, in seconds\n"
        "on the lyrics' clock; none for a line without), and \"looking\": true while lyrics without timing\n"
        "are shown and later sources are still asked for timed ones. --json=waybar prints what waybar's\n"
        "custom module reads (\"return-type\": \"json\"): {\"text\", \"tooltip\", \"class\", \"alt\"}, the\n"
        "tooltip the title, artist and source (and that it is still looking), class and alt the status\n"
        "(class [STATUS, \"looking\"] while still looking). --format FORMAT prints FORMAT with the fields\n"
        "{title}, {artist}, {text} (the line), {source} and {status} put in, {{ and }} for braces, as\n"
        "waybar writes its formats. A row is printed when a line begins or anything else it shows\n"
        "changes, a new track's once its tags came (mpv-mpris tells its file name a moment before); the\n"
        "status goes to standard error.\n"
        "For a status bar:\n"
        "  quillo follow --line --player mpv\n"
        "  quillo follow --line --format '{artist} - {title}: {text}'\n"
        "  quillo follow --line --json=waybar    # waybar: \"return-type\": \"json\", \"escape\": true",
        {{"0", N_("quit with q")},
         {"1", N_("no session bus, or it went away")},
         {"2", N_("a usage error, or no terminal for the view (use --line)")},
         {"128+N", N_("stopped by signal N (130 for Ctrl-C)")}},
        {lrclib::settings::urlBase, mercury::settings::urlBase, settings::lyricsFont, settings::lyricsIdeoFont,
         settings::lyricsSources, settings::birthday, settings::greetings, platform::settings::languages});
}

}  // namespace

CLI::App* FollowCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("follow", CommandPlaces::summary("follow"));
    command->footer(footer());
    command->add_option("--player", player_, "Follow this player: its name (mpv) or one instance (mpv.instance42)")
        ->type_name("NAME");
    command->add_option("--source", sources_,
                        "Ask these sources, in this order (default: the setting lyricsSources): "
                        "player,file,tags,cache,lrclib,mercury")
        ->type_name("LIST");
    command->add_flag("--no-find", noFind_, "Never search LRCLIB or the lyrics site");
    defineLineOptions(*command);
    return command;
}

void FollowCommand::defineLineOptions(CLI::App& command) {
    CLI::Option* line = command.add_flag(
        "--line", line_, "No view: print the current line each time it changes, one a row (for status bars)");
    json_ = command.add_option("--json", jsonShape_,
                               "line or waybar, with --line: print a JSON object a row, the line's own "
                               "(line, the default) or waybar's {\"text\", \"tooltip\", \"class\", \"alt\"}")
                ->type_name("[SHAPE]")
                ->expected(0, 1)
                ->check(CLI::IsMember({"", "line", "waybar"}))
                ->needs(line);
    // Made with the fields' names, which no catalog holds: told in English.
    const std::string formatHelp =
        "With --line: print FORMAT a row, its fields " + LineFormat::fieldList() + " put in ({{ and }} for braces)";
    format_ = command.add_option("--format", formatPattern_, formatHelp)
                  ->type_name("FORMAT")
                  ->check(CLI::Validator(
                      [](const std::string& pattern) {
                          std::string error;
                          return LineFormat::parse(pattern, error) ? std::string() : error;
                      },
                      ""))
                  ->needs(line)
                  ->excludes(json_);
}

int FollowCommand::run() {
    const auto names = sourceNames();
    if (!names) return 2;
    if (!line_ && !TerminalSession::isAvailable()) {
        std::cerr << "quillo follow: " << tr("the lyrics view needs a terminal on standard output (or use --line)") << '\n'
                  << HelpText::hint("follow") << '\n';
        return 2;
    }
    auto loop = platform::RunLoop::current();
    std::string error;
    auto model = player::PlayerModel::connect(loop, {player_}, error);
    if (!model) {
        std::cerr << "quillo follow: " << error << '\n';
        return 1;
    }
    Greetings::start();
    Progress progress;  // set by the run below
    lyrics::LyricsChain::Settings settings;
    settings.siteProgress = [&progress](const std::string& line) { progress(line); };
    lyrics::LyricsChain chain(*names, settings);
    lyrics::LyricsKeeper keeper{lyrics::LyricsCache(lyrics::LyricsCache::standardDirectory())};
    follow::TrackFollower follower(*model, chain, keeper);
    model->setListener([&](const player::PlayerChanges& changes) { follower.noticed(changes); });
    // The players already on the bus are heard from before anything is shown: none is said to
    // be missing for the moment their first answer takes.
    loop->runUntil([&] { return model->hasHeardFromAll(); }, Clock::now() + firstAnswers);
    return line_ ? runLines(follower, *loop, progress) : runView(follower, *loop, progress);
}

std::optional<std::vector<std::string>> FollowCommand::sourceNames() const {
    std::string error;
    auto names = sources_.empty() ? std::optional(lyrics::SourceOrder::configured())
                                  : lyrics::LyricsChain::parseSourceNames(sources_, error);
    if (!names) {
        std::cerr << "quillo follow: --source: " << error << '\n';
        return std::nullopt;
    }
    if (noFind_) std::erase_if(*names, lyrics::SourceOrder::isFinder);
    return names;
}

LinePrinter FollowCommand::linePrinter() const {
    std::string error;
    if (format_->count()) return LinePrinter(LinePrinter::Shape::format, LineFormat::parse(formatPattern_, error));
    if (!json_->count()) return LinePrinter(LinePrinter::Shape::text);
    return LinePrinter(jsonShape_ == "waybar" ? LinePrinter::Shape::waybar : LinePrinter::Shape::json);
}

int FollowCommand::runLines(follow::TrackFollower& follower, platform::RunLoop& loop, Progress& progress) const {
    progress = [](const std::string& line) { std::cerr << "quillo follow: " << line << std::endl; };
    follower.setLookupListener([&follower] {
        for (const auto& note : follower.notes()) std::cerr << "quillo follow: " << TerminalText::shown(note) << std::endl;
    });
    // A signal ends a blocking download of the lyrics site at once, not when it runs out.
    const platform::LoadAbort stopped([] { return TerminalSession::stopSignal() != 0; });
    LinePrinter printer = linePrinter();
    std::string told;
    for (;;) {
        follower.catchUp();
        if (stateText(follower) != told) {
            told = stateText(follower);
            if (!told.empty()) std::cerr << "quillo follow: " << told << std::endl;
        }
        if (!follower.isConnected()) return 1;
        const auto now = Clock::now();
        const auto row = tagsAwaited(follower, now) ? std::nullopt : printer.rowFor(LineState::of(follower, now));
        if (row) {
            std::cout << *row << std::endl;
            // Output gone (a full disk, a reader gone while SIGPIPE is ignored): the boundary says why.
            if (!std::cout) return 1;
        }
        loop.runUntil([&] { return follower.hasNews(); }, wakeUp(follower, Clock::now()));
    }
}

int FollowCommand::runView(follow::TrackFollower& follower, platform::RunLoop& loop, Progress& progress) const {
    const float columnWidth = std::max(quillo::textSize("M", quillo::lyricsFont(), quillo::lyricsIdeoFont()).width, 1.0f);
    auto keyboard = std::make_shared<KeyboardSource>();
    const bool keysFromTerminal = ::isatty(STDIN_FILENO) == 1;
    TerminalSession terminal;
    loop.addSource(keyboard);
    ViewScreen view(columnWidth);
    view.reserve();
    Message message;
    progress = [&](const std::string& line) {
        follower.progressed(line);
        view.draw(follower, message.text);
    };
    follower.setMessageListener([&message](const std::string& said) { message = {TerminalText::shown(said), Clock::now() + messageShown}; });
    const platform::LoadAbort leaving = quitting(*keyboard);
    std::optional<int> exitCode;
    while (!exitCode) {
        if (TerminalSession::suspendRequested()) {  // Ctrl-Z, until fg
            view.leave();
            terminal.suspend();
            view.reserve();
            view.forget();
        }
        follower.catchUp();
        exitCode = obey(keyboard->takeKeys(), follower, message);
        if (Clock::now() >= message.until) message.text.clear();
        if (!tagsAwaited(follower, Clock::now())) view.draw(follower, message.text);
        if (!follower.isConnected()) exitCode = 1;
        if (keyboard->isClosed() && keysFromTerminal) exitCode = 0;  // the terminal is gone
        if (TerminalSession::stopSignal()) exitCode = 128 + TerminalSession::stopSignal();
        const auto wake = message.text.empty() ? wakeUp(follower, Clock::now())
                                               : std::min(wakeUp(follower, Clock::now()), message.until);
        if (!exitCode) {
            loop.runUntil([&] { return follower.hasNews() || keyboard->hasKeys() || (keysFromTerminal && keyboard->isClosed()) ||
                                       TerminalSession::stopSignal() || TerminalSession::suspendRequested(); },
                          wake);
        }
    }
    loop.removeSource(*keyboard);
    view.leave();
    if (*exitCode == 1) std::cerr << "quillo follow: " << tr("the session bus went away") << '\n';
    return *exitCode;
}

}  // namespace quillo::cli
