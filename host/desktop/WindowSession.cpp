#include "desktop/WindowSession.h"

#include "lyrics/Greetings.h"
#include "lyrics/TextFile.h"
#include "desktop/ChartPanel.h"
#include "desktop/LyricsSearch.h"
#include "desktop/Screenshot.h"
#include "desktop/ShownLyrics.h"
#include "desktop/WindowLoop.h"
#include "trv/TRVLyrics.h"

#include <filesystem>
#include <iostream>

namespace quillo::desktop {
namespace {

// Frames drawn after everything has settled before the screenshot is taken: the last change
// is then on screen.
constexpr int framesBeforeScreenshot = 2;

}  // namespace

WindowSession::WindowSession(Options options) : options_(std::move(options)) {}

WindowSession::~WindowSession() {
    if (charts_) charts_->close();
}

bool WindowSession::open() {
    if (!gtk_init_check()) {
        std::cerr << "quillo window: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?)\n";
        return false;
    }
    window_ = std::make_unique<LyricsWindow>(options_.window);
    Greetings::start();
    if (options_.file) showFile(*options_.file);
    if (options_.search) startSearch(*options_.search);
    if (!options_.file && !options_.search) {
        window_->lyricsArea().showState("No lyrics: open a file with --file");
        window_->setHeader("", "", "no lyrics", 0.0);
    }
    if (options_.charts) {
        charts_ = std::make_unique<ChartPanel>(*window_);
        window_->setSidePanel(charts_->widget());
        charts_->refresh();
    }
    window_->present();
    if (options_.screenshot) gtk_widget_add_tick_callback(window_->content(), screenshotTick, this, nullptr);
    return true;
}

int WindowSession::run() {
    WindowLoop::runUntil([this] { return exitCode_.has_value() || window_->closed(); });
    return exitCode_.value_or(0);
}

bool WindowSession::settled() const {
    return (!search_ || search_->answered()) && (!charts_ || charts_->settled());
}

void WindowSession::showFile(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::string error;
    const auto file = TextFile::read(path, error);
    if (!file) {
        window_->lyricsArea().showState("No lyrics: " + error);
        window_->setHeader(name, "", "file", 0.0);
        return;
    }
    std::string refused;
    auto lyrics = ShownLyrics::fromText(file->text, refused);
    if (!lyrics) {
        window_->lyricsArea().showState("No lyrics: " + name + " is no LRC text (" + refused + ")");
        window_->setHeader(name, "", "file", 0.0);
        return;
    }
    showLyrics(std::move(lyrics), "file " + name);
    if (window_->headerTitle() == "Untitled") window_->setHeader(name, "", "file " + name, 0.0);
}

void WindowSession::startSearch(const Song& song) {
    window_->setHeader(song.title, song.artist, "lyrics site", 0.0);
    window_->lyricsArea().showState("Searching the lyrics site for " + song.title + " - " + song.artist + " ...");
    search_ = std::make_unique<LyricsSearch>();
    const auto shown = [this, song](std::optional<std::string> text, const std::string& failure) {
        std::string refused;
        auto lyrics = text ? ShownLyrics::fromText(std::move(*text), refused) : nullptr;
        if (!lyrics) {
            window_->lyricsArea().showState(failure.empty() ? "No lyrics: the text found is no LRC text" : failure);
            return;
        }
        showLyrics(std::move(lyrics), "lyrics site");
        window_->setHeader(song.title, song.artist, "lyrics site", window_->lyricsArea().lyrics()->lyrics().offset());
    };
    search_->find(song.title, song.artist, shown);
}

void WindowSession::showLyrics(std::shared_ptr<ShownLyrics> lyrics, const std::string& source) {
    Greetings::bless(lyrics->lyrics());
    window_->setHeader(lyrics->title(), lyrics->artist(), source, lyrics->lyrics().offset());
    LyricsArea& area = window_->lyricsArea();
    area.show(std::move(lyrics));
    area.setClock(options_.screenshot ? LyricsClock::stoppedAt(options_.at) : LyricsClock::runningFrom(options_.at));
}

gboolean WindowSession::screenshotTick(GtkWidget* widget, GdkFrameClock*, gpointer data) {
    auto* self = static_cast<WindowSession*>(data);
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
