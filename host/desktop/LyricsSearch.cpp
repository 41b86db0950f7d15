/*
 * Runs one lookup through FinderLookup and turns its outcome into a Found for the caller. The
 * finder's listener and the posted report of a failed start both end in State::tell, which lets
 * only the first answer through. That flag is never reset, so an object serves one find.
 */
#include "desktop/LyricsSearch.h"

#include "platform/net/RunLoop.h"
#include "plugins/FinderLookup.h"
#include "services/Translation.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <chrono>

namespace quillo::desktop {
namespace {

constexpr std::chrono::seconds searchLimit{30};

std::string failureOf(const FinderLookup::Answer& answer, const std::string& song) {
    switch (answer.status) {
        case LookupStatus::timedOut: return tr("No lyrics for {}: the lyrics site did not answer in time", {song});
        case LookupStatus::unreachable: return tr("No lyrics for {}: the lyrics site could not be reached", {song});
        default: return tr("No lyrics for {}: the lyrics site has none", {song});
    }
}

}  // namespace

std::vector<LyricsSearch::Candidate> LyricsSearch::candidatesOf(const TRVSongList& songs) {
    std::vector<Candidate> candidates;
    for (const auto& song : songs) {
        const auto lyrics = song->lyrics();
        const auto text = lyrics ? lyrics->absoluteString() : std::nullopt;
        // A song without a name or artist is kept with empty strings; only missing lyrics text
        // leaves it out.
        if (text) candidates.push_back({song->name().value_or(""), song->artist().value_or(""), *text});
    }
    return candidates;
}

LyricsSearch::LyricsSearch() = default;

// Defined here because the header only declares FinderLookup, and unique_ptr needs the full type
// to delete it.
LyricsSearch::~LyricsSearch() = default;

void LyricsSearch::find(const std::string& title, const std::string& artist, Answer answer) {
    state_->answer = std::move(answer);
    std::string error;
    finder_ = FinderLookup::open("Mercury", error);
    const std::string song = title + " - " + artist;
    // The listener holds a bare pointer to the state: finder_ is declared after state_ and so is
    // destroyed before it.
    FinderLookup::Listener listener{nullptr, [state = state_.get(), song](FinderLookup::Answer heard) {
                                        Found found{std::move(heard.lyricsText), "", candidatesOf(heard.candidates)};
                                        if (!found.text) found.failure = failureOf(heard, song);
                                        state->tell(std::move(found));
                                    }};
    if (finder_ && finder_->start(TRVSong::songWithTitle(title, artist, std::nullopt), searchLimit, std::move(listener))) {
        return;
    }
    // Without a finder the reason is the text that open left in error.
    const std::string failure = finder_ ? tr("the search could not start") : error;
    // Told from the loop, as every answer is; watched by a weak reference (see Liveness), since
    // the search may be dropped first.
    platform::RunLoop::current()->post([weak = std::weak_ptr(state_), failure] {
        if (const auto state = weak.lock()) state->tell({std::nullopt, tr("No lyrics: {}", {failure}), {}});
    });
}

void LyricsSearch::State::tell(Found found) {
    if (answered) return;
    // Set before the call, so an answer that leads back here is not told twice.
    answered = true;
    answer(std::move(found));
}

}  // namespace quillo::desktop
