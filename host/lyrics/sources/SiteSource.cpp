/*
 * Answers a track's lookup from memory, from a remembered miss or by a search of the site, trying
 * them in that order. A search ends in heard(), which turns failures into notes and otherwise
 * builds a Kept entry; told() then gives that entry to the lookup, just as it does for one found
 * in memory. Timeouts and an unreachable site are not kept, so the next lookUp may search again.
 * The map kept_ and the queue keptOrder_ hold the same keys and must change together.
 */
#include "lyrics/sources/SiteSource.h"

#include "lyrics/LrcText.h"
#include "lyrics/sources/SearchedTrack.h"
#include "trv/TRVLyrics.h"

#include <iostream>

namespace quillo::lyrics {
namespace {

// The separator keeps neighbouring fields apart: title "ab" with artist "c" and title "a" with
// artist "bc" give different keys. The length counts in microseconds, so the same song sent with
// another length is another track here.
std::string trackKey(const TrackInfo& track) {
    return track.title + '\x1F' + track.artist() + '\x1F' + track.album + '\x1F' + std::to_string(track.length.count());
}

std::optional<std::string> given(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
}

std::shared_ptr<TRVSong> songOf(const TrackInfo& track) {
    auto song = TRVSong::songWithTitle(track.title, given(track.artist()), given(track.album));
    // A zero length means that the player gave none, so the song gets no duration instead of one
    // of 0 s.
    if (track.length.count() > 0) song->setDuration(std::chrono::duration<double>(track.length).count());
    return song;
}

// The address of the candidate whose text was the one found.
std::string addressOf(const std::string& text, const TRVSongList& candidates) {
    // Candidates are matched by their whole text; when several carry the same one, the first with
    // an address is named.
    for (const auto& candidate : candidates) {
        const auto lyrics = candidate ? candidate->lyrics() : nullptr;
        if (lyrics && lyrics->absoluteString() == text && lyrics->url()) return lyrics->url()->absoluteString();
    }
    return "";
}

void toStandardError(const std::string& line) { std::cerr << line << std::endl; }

// The candidates a user can step through: those whose lyrics are timed.
TRVSongList timedOnly(TRVSongList candidates) {
    // An empty pointer or a candidate without lyrics is dropped too, so the views get only entries
    // with lyrics to show.
    std::erase_if(candidates, [](const auto& candidate) {
        const auto lyrics = candidate ? candidate->lyrics() : nullptr;
        return !lyrics || lyrics->state() != TRV_LYRICS_STATE_OKAY;
    });
    return candidates;
}

}  // namespace

SiteSource::SiteSource(std::string name, std::string bundle, LyricsCache cache, std::chrono::seconds timeout,
                       Progress progress)
    : name_(std::move(name)),
      bundle_(std::move(bundle)),
      cache_(std::move(cache)),
      timeout_(timeout),
      progress_(progress ? std::move(progress) : toStandardError) {}

void SiteSource::lookUp(const TrackInfo& track, LyricsLookup& lookup, Answer answer) {
    if (!SearchedTrack::canSearch(track, bundle_)) {
        if (!track.title.empty()) lookup.note(bundle_ + " searches a title only with its artist; it was not asked");
        return answer(std::nullopt);
    }
    // Memory is asked before the cache's misses because a kept miss still has its candidates to
    // give. This holds after askAfterMiss() too: only forget(), or newer tracks pushing it out,
    // makes a kept track searched again.
    const auto known = kept_.find(trackKey(track));
    if (known != kept_.end()) return answer(told(known->second, lookup));
    if (!askAfterMiss_ && !lookup.forCandidates && cache_.hasRecentMiss(track, name_)) return answer(std::nullopt);
    // Set before the search starts, so this is what remains when the finder cannot be opened,
    // cannot start or times out; heard() and told() replace it when they know more.
    lookup.site = LyricsLookup::SiteAnswer::noAnswer;
    if (!opened(lookup)) return answer(std::nullopt);
    // The track is copied because the caller's may be gone when the answer comes, while the lookup
    // is held by reference and must live until then or until cancel().
    FinderLookup::Listener listener{progress_, [this, track, &lookup, answer](FinderLookup::Answer found) {
                                        answer(heard(track, std::move(found), lookup));
                                    }};
    // The listener holds its own copy of `answer`, so the caller can still be told below when the
    // search does not start.
    if (finder_->start(songOf(track), timeout_, std::move(listener))) return;
    lookup.note("the lyrics site search could not start (is the " + bundle_ + " site address an http or https URL?)");
    answer(std::nullopt);
}

void SiteSource::cancel() {
    if (finder_) finder_->cancel();
}

bool SiteSource::opened(LyricsLookup& lookup) {
    if (finder_) return true;
    std::string error;
    finder_ = FinderLookup::open(bundle_, error);
    if (!finder_) lookup.note("the lyrics site cannot be searched: " + error);
    return finder_ != nullptr;
}

std::optional<FoundLyrics> SiteSource::heard(const TrackInfo& track, FinderLookup::Answer answer, LyricsLookup& lookup) {
    switch (answer.status) {
        case LookupStatus::notStarted: break;
        case LookupStatus::timedOut:
            lookup.note("no answer from the lyrics site within " + std::to_string(timeout_.count()) + " s");
            return std::nullopt;
        case LookupStatus::unreachable:
            lookup.site = LyricsLookup::SiteAnswer::unreachable;
            lookup.note("the lyrics site cannot be reached: " + answer.failure.value_or(""));
            return std::nullopt;
        case LookupStatus::answered: break;
    }
    // Only the candidates were wanted: what the cache holds stays, and so does what is kept.
    if (lookup.forCandidates) return told({std::nullopt, timedOnly(std::move(answer.candidates))}, lookup);
    // emplace leaves an entry already there as it is, and `added` is then false, so a key never
    // stands twice in the queue.
    const auto [kept, added] = kept_.emplace(trackKey(track), keptFor(track, std::move(answer), lookup));
    if (added) keptOrder_.push_back(kept->first);
    // With 300 tracks kept, the next makes 301 and the front of the queue is dropped. Erasing from
    // a map leaves its other iterators valid, so `kept` can still be read below.
    if (kept_.size() > keptTracks) {  // the oldest goes, never the one just added
        kept_.erase(keptOrder_.front());
        keptOrder_.pop_front();
    }
    return told(kept->second, lookup);
}

std::optional<FoundLyrics> SiteSource::told(const Kept& kept, LyricsLookup& lookup) const {
    lookup.site = LyricsLookup::SiteAnswer::answered;
    lookup.takeCandidates(kept.candidates, name_);
    auto found = kept.found;
    // A document of its own each time.
    if (found && found->isTimed()) found->lyrics = LrcText::timed(found->text.text, LrcText::Origin::download);
    return found;
}

SiteSource::Kept SiteSource::keptFor(const TrackInfo& track, FinderLookup::Answer answer, LyricsLookup& lookup) const {
    Kept kept{std::nullopt, timedOnly(answer.candidates)};
    // The candidates are passed whole, not only the timed ones: plain lyrics need their address
    // found as well.
    if (answer.lyricsText) kept.found = foundIn(track, std::move(*answer.lyricsText), answer.candidates, lookup);
    std::string error;
    // An instrumental track counts as found, so it is not noted as a miss.
    if (!kept.found && !cache_.rememberMiss(track, name_, error)) lookup.note("the miss is not kept: " + error);
    return kept;
}

// Timed lyrics go to the cache too, and the word that there are none; plain ones are for this run.
std::optional<FoundLyrics> SiteSource::foundIn(const TrackInfo& track, std::string text, const TRVSongList& candidates,
                                               LyricsLookup& lookup) const {
    // The address is looked up first, as the text it is matched by is moved away below.
    std::string origin = addressOf(text, candidates);
    std::string error;
    // An empty text is the finder's word that the track is instrumental, unlike no text at all,
    // which keptFor takes as a miss.
    if (text.empty()) {
        if (!cache_.rememberInstrumental(track, error)) lookup.note("the word instrumental is not kept: " + error);
        return FoundLyrics::instrumentalTrack(name_, std::move(origin));
    }
    auto lyrics = LrcText::timed(text, LrcText::Origin::download);
    if (!lyrics) return FoundLyrics(name_, std::move(origin), {std::move(text), "UTF-8", false}, nullptr);
    FoundLyrics found(name_, std::move(origin), {std::move(text), "UTF-8", false}, std::move(lyrics));
    if (!cache_.write(track, found.text.text, error)) lookup.note("the lyrics found are not kept: " + error);
    return found;
}

void SiteSource::forget(const TrackInfo& track) {
    const std::string key = trackKey(track);
    // The queue is searched only when the map held the key. A key left behind in it would later
    // push out a newer entry for the same track too early.
    if (kept_.erase(key) > 0) std::erase(keptOrder_, key);
    cache_.forgetMiss(track, name_);
}

}  // namespace quillo::lyrics
