/*
 * Runs one lyrics search through a plug-in, under a time limit, and gives the caller a single
 * answer. find() loads the plug-in and hands it the Owner, whose callbacks gather the text and
 * then the candidates into one Found; a failed start or the time limit builds a Found with a
 * failure instead. These paths meet in answer(), which lets the first one through and drops the
 * rest. The Owner is shared and can outlive the search, so the destructor cuts its pointer back
 * before it cancels the finder.
 */
#include "desktop/LyricsSearch.h"

#include "desktop/MainThread.h"
#include "plugins/loader/PlugInLoader.h"
#include "trv/TRVFinding.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVSong.h"

#include <utility>

namespace quillo::desktop {
namespace {

constexpr guint searchLimitSeconds = 30;

}  // namespace

// Hands the plug-in's answer to the search while the search lives.
class LyricsSearch::Owner : public TRVQuietOwner {
public:
    explicit Owner(LyricsSearch* search) : search_(search) {}
    void forget() { search_ = nullptr; }
    void failed(const std::string& failure) {
        if (search_) search_->answer({std::nullopt, failure, {}});
    }

    // The text comes first; the candidates follow at once and complete the answer.
    void didFinishFinding(const std::optional<std::string>& lyricsText, const std::shared_ptr<TRVSong>&) override {
        text_ = lyricsText;
    }
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                               const std::shared_ptr<TRVSong>&) override {
        if (!search_) return;
        // Taking text_ out leaves nothing behind for a later call to report again.
        Found found{std::exchange(text_, std::nullopt), "", {}};
        if (!found.text) found.failure = "No lyrics for " + search_->song_ + ": the lyrics site has none or could not be reached";
        if (candidates) found.candidates = candidatesOf(*candidates);
        search_->answer(std::move(found));
    }

private:
    LyricsSearch* search_;
    std::optional<std::string> text_;
};

std::vector<LyricsSearch::Candidate> LyricsSearch::candidatesOf(const TRVSongList& songs) {
    std::vector<Candidate> candidates;
    for (const auto& song : songs) {
        const auto lyrics = song->lyrics();
        // A song without lyrics, or whose lyrics have no text, is left out; a missing name or
        // artist becomes an empty string.
        const auto text = lyrics ? lyrics->absoluteString() : std::nullopt;
        if (text) candidates.push_back({song->name().value_or(""), song->artist().value_or(""), *text});
    }
    return candidates;
}

LyricsSearch::LyricsSearch() : owner_(std::make_shared<Owner>(this)) {}

LyricsSearch::~LyricsSearch() {
    owner_->forget();
    if (timeout_) g_source_remove(timeout_);
    if (finder_) finder_->cancel();
}

void LyricsSearch::find(const std::string& title, const std::string& artist, Answer answer) {
    answer_ = std::move(answer);
    song_ = title + " - " + artist;
    std::string error;
    finder_ = PlugInLoader::loadNamedAs<TRVFinding>(PlugInLoader::searchDirectories(), "Mercury", owner_, error);
    if (!finder_ || !finder_->find(TRVSong::songWithTitle(title, artist, std::nullopt))) {
        const std::string failure = finder_ ? "the search could not start" : error;
        // Posted rather than called, so that the answer does not arrive inside find(). The task's
        // own share of the owner keeps it valid if the search is destroyed first.
        MainThread::post([owner = owner_, failure] { owner->failed("No lyrics: " + failure); });
        return;
    }
    timeout_ = g_timeout_add_seconds(searchLimitSeconds, timedOut, this);
}

void LyricsSearch::answer(Found found) {
    if (answered_) return;
    answered_ = true;
    if (timeout_) g_source_remove(std::exchange(timeout_, 0));
    answer_(std::move(found));
}

gboolean LyricsSearch::timedOut(gpointer data) {
    auto* self = static_cast<LyricsSearch*>(data);
    // The source ends through this function's return value, so its id is cleared first; answer()
    // would otherwise remove the source as well.
    self->timeout_ = 0;
    self->finder_->cancel();
    self->answer({std::nullopt, "No lyrics: the lyrics site did not answer in time", {}});
    return G_SOURCE_REMOVE;
}

}  // namespace quillo::desktop
