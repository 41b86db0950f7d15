/*
 * Answers lyrics lookups from a site search and remembers the answers in memory. lyricsFor looks
 * in answers_ first; only on a miss does search ask the site and answerFor turn the result into an
 * Answer, writing usable lyrics to the cache on the way. An answer without lyrics is remembered
 * too, but a failed search is not, so the next request for that track tries again.
 */
#include "lyrics/sources/SiteSource.h"

#include "lyrics/LrcText.h"
#include "trv/TRVLyrics.h"

namespace quillo::lyrics {
namespace {

// The separator keeps the fields apart: title "ab" with artist "c" and title "a" with artist "bc"
// get different keys. The length counts too, so the same song reported with another length is
// searched again.
std::string trackKey(const TrackInfo& track) {
    return track.title + '\x1F' + track.artist() + '\x1F' + track.album + '\x1F' + std::to_string(track.length.count());
}

std::optional<std::string> given(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
}

std::shared_ptr<TRVSong> songOf(const TrackInfo& track) {
    auto song = TRVSong::songWithTitle(track.title, given(track.artist()), given(track.album));
    // Zero means the player gave no length, so none is set; 215500000 microseconds become 215.5
    // seconds.
    if (track.length.count() > 0) song->setDuration(std::chrono::duration<double>(track.length).count());
    return song;
}

// The address of the candidate whose text was the one found.
std::string addressOf(const std::string& text, const TRVSongList& candidates) {
    // Compares whole texts; a null candidate, one without lyrics or a match without a URL is
    // passed over.
    for (const auto& candidate : candidates) {
        const auto lyrics = candidate ? candidate->lyrics() : nullptr;
        if (lyrics && lyrics->absoluteString() == text && lyrics->url()) return lyrics->url()->absoluteString();
    }
    return "";
}

}  // namespace

SiteSource::SiteSource(LyricsCache cache, std::chrono::seconds timeout, MercuryLookup::Progress progress)
    : cache_(std::move(cache)), timeout_(timeout), progress_(std::move(progress)) {}

std::optional<FoundLyrics> SiteSource::lyricsFor(const TrackInfo& track, LyricsLookup& lookup) {
    if (track.title.empty()) return std::nullopt;
    const std::string key = trackKey(track);
    auto known = answers_.find(key);
    if (known == answers_.end()) {
        auto answer = search(track, lookup);
        if (!answer) return std::nullopt;
        known = answers_.emplace(key, std::move(*answer)).first;
    }
    // Set here as well because a remembered answer does not go through search.
    lookup.site = LyricsLookup::SiteAnswer::answered;
    lookup.candidates = known->second.candidates;
    auto found = known->second.found;
    if (found) found->lyrics = LrcText::timed(found->text.text);  // a document of its own each time
    return found;
}

std::optional<SiteSource::Answer> SiteSource::search(const TrackInfo& track, LyricsLookup& lookup) {
    // Holds for the early returns below, except that the unreachable case replaces it.
    lookup.site = LyricsLookup::SiteAnswer::noAnswer;
    std::string error;
    if (!mercury_) {
        mercury_ = MercuryLookup::open(error);
        if (!mercury_) {
            lookup.note("the lyrics site cannot be searched: " + error);
            return std::nullopt;
        }
        if (progress_) mercury_->setProgress(progress_);
    }
    auto result = mercury_->find(songOf(track), timeout_);
    switch (result.status) {
        case LookupStatus::notStarted:
            lookup.note("the lyrics site search could not start (is MercuryURLBase an http or https address?)");
            return std::nullopt;
        case LookupStatus::timedOut:
            lookup.note("no answer from the lyrics site within " + std::to_string(timeout_.count()) + " s");
            return std::nullopt;
        case LookupStatus::unreachable:
            lookup.site = LyricsLookup::SiteAnswer::unreachable;
            lookup.note("the lyrics site cannot be reached: " + result.failure.value_or(""));
            return std::nullopt;
        case LookupStatus::answered: break;
    }
    return answerFor(track, std::move(result), lookup);
}

SiteSource::Answer SiteSource::answerFor(const TrackInfo& track, MercuryLookup::Result result,
                                         LyricsLookup& lookup) const {
    // The candidates move out of result here, so addressOf must read them from answer.
    Answer answer{std::nullopt, std::move(result.candidates)};
    if (!result.lyricsText) return answer;
    auto lyrics = LrcText::timed(*result.lyricsText);
    // Text that gives no timed lyrics still counts as an answer, with its candidates, but is not
    // written to the cache.
    if (!lyrics) return answer;
    std::string origin = addressOf(*result.lyricsText, answer.candidates);
    FoundLyrics found(std::string(name()), std::move(origin), {std::move(*result.lyricsText), "UTF-8", false},
                      std::move(lyrics));
    std::string error;
    if (!cache_.write(track, found.text.text, error)) lookup.note("the lyrics found are not kept: " + error);
    answer.found = std::move(found);
    return answer;
}

}  // namespace quillo::lyrics
