#include "cli/follow/FollowCommand.h"

#include "LrclibSettingTable.h"
#include "MercurySettingTable.h"
#include "cli/CommandPlaces.h"
#include "cli/HelpText.h"
#include "cli/JsonOutput.h"
#include "follow/TrackFollower.h"
#include "lyrics/Greetings.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"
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
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

#include <unistd.h>

namespace quillo::cli {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double nudgeSeconds = 0.1;
constexpr auto messageShown = 3s;

std::string repeated(std::string_view text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// When the shown line changes by the player's clock; nothing else moves the view unless the bus,
// a key or a signal says so, so paused, stopped or without a player it sleeps.
Clock::time_point wakeUp(const follow::TrackFollower& follower, Clock::time_point now) {
    return follower.nextChange(now).value_or(Clock::time_point::max());
}

std::string lineJson(const follow::TrackFollower& follower, double position, const std::optional<LyricsView::Line>& shown) {
    const auto& found = follower.found();
    nlohmann::ordered_json words = nlohmann::ordered_json::array();
    for (const auto& word : shown ? shown->words : std::vector<WordTiming::Sung>{}) {
        words.push_back({{"text", TerminalText::shown(word.text)}, {"begin", JsonOutput::seconds(word.begin)},
                         {"end", JsonOutput::seconds(word.end)}});
    }
    std::vector<std::string> lines;
    for (const auto& each : shown ? shown->lines : std::vector<std::string>{}) lines.push_back(TerminalText::shown(each));
    // What a bar shows of it: the players' and pages' texts without their controls.
    nlohmann::ordered_json line = {{"title", TerminalText::shown(follower.track().title)},
                                   {"artist", TerminalText::shown(follower.track().artist())},
                                   {"source", found ? found->source : ""},
                                   {"time", JsonOutput::seconds(position)},
                                   {"text", shown ? TerminalText::shown(shown->text) : ""},
                                   {"lines", std::move(lines)},
                                   {"words", std::move(words)}};
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    case Kind::plain: return tr("lyrics without timing ({})", {status.source});
    case Kind::none: break;
    }
    if (status.why == Why::siteUnreachable) return tr("no lyrics: the lyrics site is unreachable");
    if (status.why == Why::siteSaid) return tr("no lyrics: {}", {status.detail});
    return status.detail.empty() ? tr("no lyrics found") : tr("no lyrics found for {}", {status.detail});
}

std::string signedSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f s", std::abs(seconds) < 0.05 ? 0.0 : seconds);
    return text;
}

// What h and ? show.
std::string keysText() {
    return tr("keys: + and - move the lyrics by 0.1 s, s saves the offset, n and p show the lyrics site's "
              "other candidates, q quits");
}

// The row above the lyrics: title, artist, where the lyrics came from and the offset, then the
// message, or else the key that tells the keys.
std::string header(const follow::TrackFollower& follower, const std::string& message) {
    const auto& track = follower.track();
    std::string text = track.title.empty() ? tr("(no title)") : track.title;
    if (!track.artist().empty()) text += " \u2014 " + track.artist();
    if (const auto& found = follower.found()) {
        text += "  [" + found->source + ", " + (found->isTimed() ? tr("offset {}", {signedSeconds(follower.offset())}) : tr("no timing")) + "]";
    }
    text += "  " + (message.empty() ? tr("h: keys") : message);
    return text;
}

// A dumb terminal's rows, made fit for it: the header, then the line sung (the status in its
// place, or the lines of lyrics without timing).
std::vector<std::string> plainRows(const follow::TrackFollower& follower, const std::string& message) {
    std::vector<std::string> rows = {follower.player() ? header(follower, message) : message};
    const LyricsStatus status = follower.status();
    if (status.kind == LyricsStatus::Kind::plain) {
        const auto lines = follower.plainLines();
        rows.insert(rows.end(), lines.begin(), lines.end());
    } else if (status.kind != LyricsStatus::Kind::timed) {
        rows.push_back(statusText(status));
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
    const LyricsStatus status = follower.status();
    if (status.kind == LyricsStatus::Kind::plain) {
        frame.next = follower.plainLines();  // as many as fit, without timing
    } else if (status.kind != LyricsStatus::Kind::timed) {
        frame.next.push_back(statusText(status));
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

}  // namespace

CLI::App* FollowCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("follow", CommandPlaces::summary("follow"));
    command->footer(HelpText::commandFooter(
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
        "cache, never to the player), n and p step through the lyrics site's candidates (s then\n"
        "keeps the one shown in the cache), q quits, h or ? shows the keys. On a dumb terminal (TERM=dumb)\n"
        "the header and each line are printed below one another as they change. --line prints the line\n"
        "sung each time it changes\n"
        "(an empty row while there is none; a word-timed line without its <mm:ss.xx> tags; lines that\n"
        "begin together, as an original and its translation, joined by \" / \"), with --json as {\"title\",\n"
        "\"artist\", \"source\", \"time\", \"text\", \"lines\", \"words\"}, time being the player's position in\n"
        "seconds when it was printed, lines each line begun together and words the timed words of the\n"
        "line ({\"text\", \"begin\", \"end\"}, in seconds on the lyrics' clock; none for a line without);\n"
        "the status goes to standard error.\n"
        "For a status bar:\n"
        "  quillo follow --line --player mpv",
        {{"0", "quit with q"},
         {"1", "no session bus, or it went away"},
         {"2", "a usage error, or no terminal for the view (use --line)"},
         {"128+N", "stopped by signal N (130 for Ctrl-C)"}},
        {lrclib::settings::urlBase, mercury::settings::urlBase, settings::lyricsFont, settings::lyricsIdeoFont, settings::birthday,
         settings::greetings, platform::settings::languages}));
    command->add_option("--player", player_, "Follow this player: its name (mpv) or one instance (mpv.instance42)")
        ->type_name("NAME");
    command->add_option("--source", sources_, "Ask only these sources, in this order: player,file,tags,cache,lrclib,mercury")
        ->type_name("LIST");
    command->add_flag("--no-find", noFind_, "Never search LRCLIB or the lyrics site");
    CLI::Option* line = command->add_flag(
        "--line", line_, "No view: print the current line each time it changes, one a row (for status bars)");
    command->add_flag("--json", json_, "With --line: print {\"title\", \"artist\", \"source\", \"time\", \"text\", \"lines\", \"words\"} a row")
        ->needs(line);
    return command;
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
    return line_ ? runLines(follower, *loop, progress) : runView(follower, *loop, progress);
}

std::optional<std::vector<std::string>> FollowCommand::sourceNames() const {
    std::string error;
    auto names = sources_.empty() ? std::optional(lyrics::LyricsChain::sourceNames())
                                  : lyrics::LyricsChain::parseSourceNames(sources_, error);
    if (!names) {
        std::cerr << "quillo follow: --source: " << error << '\n';
        return std::nullopt;
    }
    if (noFind_) std::erase_if(*names, [](const std::string& name) { return name == "lrclib" || name == "mercury"; });
    return names;
}

int FollowCommand::runLines(follow::TrackFollower& follower, platform::RunLoop& loop, Progress& progress) const {
    progress = [](const std::string& line) { std::cerr << "quillo follow: " << line << std::endl; };
    follower.setLookupListener([&follower] {
        for (const auto& note : follower.notes()) std::cerr << "quillo follow: " << TerminalText::shown(note) << std::endl;
    });
    // A signal ends a blocking download of the lyrics site at once, not when it runs out.
    const platform::LoadAbort stopped([] { return TerminalSession::stopSignal() != 0; });
    std::optional<std::string> printed;
    std::string told;
    for (;;) {
        follower.catchUp();
        if (statusText(follower.status()) != told) {
            told = statusText(follower.status());
            if (!told.empty()) std::cerr << "quillo follow: " << told << std::endl;
        }
        if (!follower.isConnected()) return 1;
        const double position = follower.position(Clock::now());
        const auto line = follower.lineAt(position);
        const std::string text = line ? line->text : "";
        // The same line of the same track once, however often the clock is looked at.
        const std::string shownLine = follower.track().trackId + '\n' + follower.track().title + '\n' +
                                      (line ? std::to_string(line->time) : "") + '\n' + text;
        if (shownLine != printed) {
            std::cout << (json_ ? lineJson(follower, position, line) : TerminalText::shown(text)) << std::endl;
            // Output gone (a full disk, a reader gone while SIGPIPE is ignored): the boundary says why.
            if (!std::cout) return 1;
            printed = shownLine;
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
        view.draw(follower, message.text);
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
