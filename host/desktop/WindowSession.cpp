/*
 * Opens the lyrics window, fills it from a file, a search or the followed player, and runs until
 * the window closes or an exit code is set. open() must succeed before run(); it makes the window
 * first, as what follows draws into it. Lyrics from a file or a search go through showLyrics(),
 * while those of a followed player go through showFollowed(), which sets the view from the
 * tracker's state. The keys take the same two ways: with a followed player the tracker does the
 * work, otherwise the session changes its own lyrics, candidates and file.
 */
#include "desktop/WindowSession.h"

#include "desktop/ChartPanel.h"
#include "desktop/LyricsSearch.h"
#include "desktop/PlayerFollower.h"
#include "desktop/PlayerHandOver.h"
#include "desktop/Screenshot.h"
#include "services/Translation.h"
#include "view/LyricsWithWordTimes.h"
#include "desktop/WindowLoop.h"
#include "follow/TrackFollower.h"
#include "lyrics/Greetings.h"
#include "terminal/TerminalText.h"
#include "trv/TRVLyrics.h"
#include "view/LyricsStatus.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace quillo::desktop {
namespace {

using lyrics::LrcText;

// Frames drawn after everything has settled before the screenshot is taken: the last change
// is then on screen.
constexpr int framesBeforeScreenshot = 2;

// The source of lyrics found for the header: "file song.lrc", "tags ID3v2 SYLT", "cache", "LRCLIB",
// "lyrics site".
std::string sourceText(const lyrics::FoundLyrics& found) {
    // Only the file name of the origin is shown: "/music/song.lrc" becomes "file song.lrc". A
    // source without a case of its own, such as "cache", appears under its plain name.
    if (found.source == "file") return tr("file {}", {std::filesystem::path(found.origin).filename().string()});
    if (found.source == "tags") return tr("tags {}", {found.origin});
    if (found.source == "lrclib") return "LRCLIB";
    if (found.source == "mercury") return tr("lyrics site");
    return found.source;
}

// Lyrics without timing, shown whole in the place of the lines.
std::string plainText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text.append(text.empty() ? "" : "\n").append(line);
    return text;
}

// The window measures and draws each line as it is shown.
constexpr auto drawn = LyricsWithWordTimes::Text::asDrawn;

std::string waitingForPlayer() {
    return tr("No player: waiting for one that tells what it plays over MPRIS (mpv with mpv-mpris, VLC, ...)");
}

// The status of followed lyrics that are not shown, in the window's words.
std::string stateText(const LyricsStatus& status) {
    using Kind = LyricsStatus::Kind;
    // The kinds with a fixed text return at once. The others are told apart by their reason, where
    // the detail is the site's words in one case and what was looked for in the other.
    switch (status.kind) {
    case Kind::busGone: return tr("No player: the session bus went away");
    case Kind::noPlayer: return waitingForPlayer();
    case Kind::untoldTrack: return tr("No lyrics: the player tells nothing of its track");
    case Kind::looking: return tr("Looking for the lyrics ...");
    default: break;
    }
    if (status.why == LyricsStatus::Why::siteUnreachable) return tr("No lyrics: the lyrics site is unreachable");
    if (status.why == LyricsStatus::Why::siteSaid) return tr("No lyrics: {}", {status.detail});
    return status.detail.empty() ? tr("No lyrics found") : tr("No lyrics found for {}", {status.detail});
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

WindowSession::WindowSession(Options options) : options_(std::move(options)) {}

// The charts are closed while the window and the follower still exist, since members are destroyed
// only after this body.
WindowSession::~WindowSession() {
    if (charts_) charts_->close();
}

bool WindowSession::openDisplay() {
#if defined(__SANITIZE_ADDRESS__)
    // GDK's probe of GL as it opens the display leaves a block in Mesa's driver, which Mesa
    // unloads at once: no suppression can name a stack that ends there, so the leak checker looks
    // away while the display opens (scripts/lsan.supp).
    const __lsan::ScopedDisabler mesaProbe;
#endif
    // gtk_init_check() reports a missing display where gtk_init() would end the process, so open()
    // can return false.
    if (gtk_init_check()) return true;
    std::cerr << "quillo window: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?)\n";
    return false;
}

bool WindowSession::open() {
    if (!openDisplay()) return false;
    window_ = std::make_unique<LyricsWindow>(options_.window);
    window_->setKeys({[this](double seconds) { nudgeOffset(seconds); }, [this] { saveOffset(); },
                      [this](int step) { stepCandidate(step); }, [this] { reload(); }});
    Greetings::start();
    if (options_.file) showFile(*options_.file);
    if (options_.search) startSearch(*options_.search);
    if (!options_.file && !options_.search && options_.player != PlayerUse::follow) {
        showState(tr("No lyrics: open a file with --file"), "", tr("no lyrics"));
    }
    if (options_.charts) {
        // The panel is made before the player is connected, since connectPlayer() gives it the
        // player's hand-over, and it is refreshed only after that.
        charts_ = std::make_unique<ChartPanel>(*window_);
        window_->setSidePanel(charts_->widget());
    }
    if (options_.player != PlayerUse::none) connectPlayer();
    if (charts_) charts_->refresh();
    window_->present();
    // Runs once per frame until screenshotTick() returns G_SOURCE_REMOVE; it is added only with a
    // screenshot path, which the callback reads unchecked.
    if (options_.screenshot) gtk_widget_add_tick_callback(window_->content(), screenshotTick, this, nullptr);
    return true;
}

int WindowSession::run() {
    WindowLoop::runUntil([this] { return exitCode_.has_value() || window_->closed(); });
    // A window closed without an exit code counts as success, 0.
    return exitCode_.value_or(0);
}

bool WindowSession::settled() const {
    // A search or panel that does not exist counts as settled, so the screenshot does not wait for
    // it.
    return (!search_ || search_->answered()) && (!charts_ || charts_->settled());
}

void WindowSession::connectPlayer() {
    std::string error;
    follower_ = PlayerFollower::connect(options_.playerName, error);
    if (!follower_) {
        // A failed connection is told only when the lyrics depend on it; otherwise the session
        // goes on without a player.
        if (following()) showState(tr("No player: {}", {error}), "", tr("no player"));
        return;
    }
    if (charts_) charts_->setPlayer(follower_->handOver());
    // Without following, no listener is set, so the player can serve the charts while a file or a
    // search keeps the lyrics area.
    if (!following()) return;
    window_->setSourcesListener([this] { follower_->sourcesChanged(); });
    follower_->setListener([this] { refreshFollowed(); });
    follower_->tracker().setMessageListener([this](const std::string& message) {
        window_->setMessage(message);
        showFollowed();
    });
    follower_->setProgressListener([this] {
        // Untimed lyrics shown meanwhile stay in place; their label says the search goes on.
        const LyricsStatus status = follower_->tracker().status();
        if (status.kind != LyricsStatus::Kind::looking) return;
        const std::string& progress = status.detail;
        window_->lyricsArea().showState(tr("Looking for the lyrics: {}", {progress.empty() ? tr("searching") : progress}));
    });
    showFollowed();
}

bool WindowSession::following() const { return options_.player == PlayerUse::follow; }

void WindowSession::refreshFollowed() {
    follower_->tracker().catchUp();
    showFollowed();
}

// The checks each return, so their order matters: an instrumental is caught before the timing
// test, and after the last check the lyrics exist and are timed.
void WindowSession::showFollowed() {
    follow::TrackFollower& tracker = follower_->tracker();
    const lyrics::TrackInfo& track = tracker.track();
    const auto& found = tracker.found();
    if (!tracker.player()) return showState(stateText(tracker.status()), "", tr("no player"));
    if (tracker.isStopped()) {
        // The text put into the area replaces the lyrics, so the memory of them is cleared;
        // otherwise the same document coming back would be taken for shown and not be set again.
        shownFound_ = nullptr;
        return showState(tr("Stopped"), track.title, "player " + follower_->playerName().value_or(""));
    }
    if (tracker.isLooking() && !found) {
        shownFound_ = nullptr;
        window_->setHeader(track.title, track.artist(), "looking", 0.0);
        window_->lyricsArea().showState(tr("Looking for the lyrics of {} ...", {track.title}));
        return;
    }
    if (found && found->instrumental) {
        shownFound_ = nullptr;
        window_->setHeader(track.title, track.artist(), sourceText(*found) + ", " + tr("instrumental"), 0.0);
        window_->lyricsArea().showState(tr("Instrumental"));
        return;
    }
    if (found && !found->isTimed()) {
        shownFound_ = nullptr;
        const std::string looking = tracker.status().stillLooking ? ", " + tr("still looking") : "";
        window_->setHeader(track.title, track.artist(), sourceText(*found) + ", no timing" + looking, 0.0);
        window_->lyricsArea().showState(plainText(tracker.plainLines()));
        return;
    }
    if (!found) {
        shownFound_ = nullptr;
        window_->setHeader(track.title, track.artist(), "player " + follower_->playerName().value_or(""), 0.0);
        window_->lyricsArea().showState(stateText(tracker.status()));
        return;
    }
    // Compared by address, so a refresh with the same document does not build and show it again.
    // Header and clock are set each time, so a changed offset still reaches the header.
    if (found->lyrics.get() != shownFound_) {
        shownFound_ = found->lyrics.get();
        window_->lyricsArea().show(std::make_shared<LyricsWithWordTimes>(found->lyrics, drawn));
    }
    window_->setHeader(track.title, track.artist(), sourceText(*found), tracker.offset());
    window_->lyricsArea().setClock(follower_->clock());
}

void WindowSession::showState(const std::string& state, const std::string& title, const std::string& source) {
    window_->lyricsArea().showState(state);
    window_->setHeader(title, "", source, 0.0);
}

void WindowSession::showFile(const std::string& path) {
    const std::string name = fileName(path);
    std::string error;
    auto file = TextFile::read(path, error);
    if (!file && options_.screenshot) {  // nothing to render: a file that cannot be read, as lrc says it
        std::cerr << "quillo window: " << TerminalText::shown(error) << '\n';
        // Sets the exit status for run(): 2 for a file that cannot be read, apart from 1 for a
        // picture that could not be saved.
        exitCode_ = 2;
    }
    if (!file) return showState(tr("No lyrics: {}", {error}), name, tr("file"));
    std::string refused;
    auto lyrics = LyricsWithWordTimes::fromText(file->text, LrcText::Origin::own, refused, drawn);
    if (!lyrics) return showState(tr("No lyrics: {} is no LRC text ({})", {name, refused}), name, tr("file"));
    // Kept only once the text has been parsed, so that a refused file does not become the one
    // saveOffset() writes to.
    file_ = std::move(file);
    savePath_ = path;
    // These are read before the move below empties the pointer. showLyrics() puts the title tag
    // into the header; without one the file name takes its place.
    const bool untitled = lyrics->title().empty();
    const std::string artist = lyrics->artist();
    const double offset = lyrics->lyrics().offset();
    showLyrics(std::move(lyrics), tr("file {}", {name}));
    if (untitled) window_->setHeader(name, artist, tr("file {}", {name}), offset);
}

void WindowSession::startSearch(const Song& song) {
    window_->setHeader(song.title, song.artist, tr("lyrics site"), 0.0);
    window_->lyricsArea().showState(tr("Searching the lyrics site for {} - {} ...", {song.title, song.artist}));
    search_ = std::make_unique<LyricsSearch>();
    // The song is copied into the callback, as the reference may be gone when the answer comes.
    const auto shown = [this, song](LyricsSearch::Found found) {
        candidates_ = std::move(found.candidates);
        std::vector<std::string> texts;
        for (const auto& candidate : candidates_) texts.push_back(candidate.text);
        // The text found is copied here, before it is moved into the parser. The texts keep the
        // order of candidates_, because stepCandidate() uses the index from step() to pick from
        // that list.
        candidate_.emplace(texts, found.text.value_or(""));
        std::string refused;
        auto lyrics = found.text ? LyricsWithWordTimes::fromText(std::move(*found.text), LrcText::Origin::download, refused, drawn) : nullptr;
        if (!lyrics) {
            window_->lyricsArea().showState(found.failure.empty() ? tr("No lyrics: the text found is no LRC text")
                                                                  : found.failure);
            return;
        }
        const double offset = lyrics->lyrics().offset();
        showLyrics(std::move(lyrics), tr("lyrics site"));
        // Replaces the header made from the text's own tags by the song that was asked for.
        window_->setHeader(song.title, song.artist, tr("lyrics site"), offset);
    };
    search_->find(song.title, song.artist, shown);
}

void WindowSession::showLyrics(std::shared_ptr<LyricsWithWordTimes> lyrics, const std::string& source) {
    Greetings::bless(lyrics->lyrics());
    source_ = source;
    window_->setHeader(lyrics->title(), lyrics->artist(), source, lyrics->lyrics().offset());
    LyricsArea& area = window_->lyricsArea();
    area.show(std::move(lyrics));
    area.setClock(clock());
}

LyricsClock WindowSession::clock() const {
    if (follower_ && following()) return follower_->clock();
    // A screenshot needs a standing clock: at 12.5 its frames all show the position 12.5 s,
    // whereas otherwise the time runs on from there.
    return options_.screenshot ? LyricsClock::stoppedAt(options_.at) : LyricsClock::runningFrom(options_.at);
}

void WindowSession::nudgeOffset(double seconds) {
    if (follower_ && following()) {
        follower_->tracker().nudge(seconds);
        return showFollowed();
    }
    const auto& shown = window_->lyricsArea().lyrics();
    const auto text = shown ? shown->lyrics().absoluteString() : std::nullopt;
    if (!text) return;
    std::string refused;
    // The document is not changed in place: its text is parsed anew with the summed offset, so 0.3
    // and a nudge of 0.1 give 0.4. If the text is refused, the window stays as it is.
    auto moved = LyricsWithWordTimes::fromText(*text, LrcText::Origin::own, refused, drawn, shown->lyrics().offset() + seconds);
    if (!moved) return;
    const double offset = moved->lyrics().offset();
    // Taken before show() and set again after it, so the position runs on and only the offset
    // moves.
    const LyricsClock running = window_->lyricsArea().clock();
    window_->lyricsArea().show(std::move(moved));
    window_->lyricsArea().setClock(running);
    window_->setHeader(window_->headerTitle(), "", source_, offset);
}

void WindowSession::stepCandidate(int step) {
    if (follower_ && following()) {
        std::string message;
        follower_->tracker().stepCandidate(step, message);
        window_->setMessage(message);
        return showFollowed();
    }
    const auto index = candidate_ ? candidate_->step(step) : std::nullopt;
    if (!index) {
        window_->setMessage(tr("No other lyrics were found for this song"));
        return;
    }
    const LyricsSearch::Candidate& chosen = candidates_[*index];
    std::string refused;
    auto lyrics = LyricsWithWordTimes::fromText(chosen.text, LrcText::Origin::download, refused, drawn);
    if (!lyrics) return;
    const double offset = lyrics->lyrics().offset();
    showLyrics(std::move(lyrics), tr("lyrics site"));
    // Indexes start at 0, so index 1 of three candidates reads "2 of 3".
    const std::string source = tr("lyrics site, {} of {}", {std::to_string(*index + 1), std::to_string(candidates_.size())});
    window_->setHeader(chosen.title, chosen.artist, source, offset);
    // Set last, because showLyrics() stored the plain source; nudgeOffset() puts source_ back into
    // the header and so keeps the count.
    source_ = source;
}

void WindowSession::reload() {
    if (follower_ && following()) {
        follower_->tracker().reload();
        return refreshFollowed();
    }
    // The file is read from disk again, and goes before a search when both were given.
    if (options_.file) return showFile(*options_.file);
    if (options_.search) startSearch(*options_.search);
}

void WindowSession::saveOffset() {
    if (follower_ && following()) {
        std::string message;
        follower_->tracker().saveOffset(message);
        return window_->setMessage(message);
    }
    const auto& shown = window_->lyricsArea().lyrics();
    // Only showFile() sets the file and its path, so lyrics from a search alone end here with the
    // message.
    if (!shown || !file_ || !savePath_) {
        window_->setMessage(tr("Only the offset of lyrics from a file can be saved"));
        return;
    }
    shown->lyrics().updateRectifiedLyrics();
    file_->text = shown->lyrics().absoluteString().value_or("");
    char offset[32];
    // The sign is printed for positive offsets too: 0.3 becomes "+0.30 s".
    std::snprintf(offset, sizeof offset, "%+.2f s", shown->lyrics().offset());
    const auto failure = file_->replace(savePath_->string());
    window_->setMessage(failure ? tr("Cannot save the offset: {}", {*failure})
                                : tr("Saved the offset {} into {}", {offset, fileName(savePath_->string())}));
}

gboolean WindowSession::screenshotTick(GtkWidget* widget, GdkFrameClock*, gpointer data) {
    auto* self = static_cast<WindowSession*>(data);
    // Counts settled frames in a row and starts again at 0 when something is unsettled. With a
    // limit of 2, the first two frames pass and the third is saved.
    self->framesSettled_ = self->settled() ? self->framesSettled_ + 1 : 0;
    if (self->framesSettled_ <= framesBeforeScreenshot) return G_SOURCE_CONTINUE;
    std::string error;
    if (Screenshot::save(widget, *self->options_.screenshot, error)) {
        self->exitCode_ = 0;
    } else {
        std::cerr << "quillo window: " << error << '\n';
        self->exitCode_ = 1;
    }
    return G_SOURCE_REMOVE;
}

}  // namespace quillo::desktop
