/*
 * Decides whether a track can be passed over, and gives the reason as text for the user. Lyrics
 * already there are checked first, then the cache's note of an instrumental track, then its recent
 * misses. The first reason that holds is returned, and none means the track is to be looked up.
 */
#include "fetch/SkipCheck.h"

#include <algorithm>

namespace quillo::fetch {
namespace {

bool isFinder(const std::string& source) { return source == "lrclib" || source == "mercury"; }

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

SkipCheck::SkipCheck(const FetchOptions& options, lyrics::LyricsCache cache)
    : skip_(options.skip), retry_(options.retry), cache_(std::move(cache)) {
    std::copy_if(options.sources.begin(), options.sources.end(), std::back_inserter(finders_), isFinder);
}

// With --skip none an instrumental note no longer holds a track back, but recent misses still do:
// only --retry lifts those.
std::optional<std::string> SkipCheck::reason(const LibraryTrack& track, const LyricsFilePlace& place) const {
    if (auto there = lyricsThere(track, place)) return there;
    if (skip_ != FetchOptions::Skip::none && cache_.knowsInstrumental(track.track)) {
        return "instrumental, as noted in the lyrics cache";
    }
    if (!retry_ && missedByEveryFinder(track)) {
        return "not found by " + joined(finders_) + " in the last 7 days (--retry asks again)";
    }
    return std::nullopt;
}

// Synced lyrics count for every mode but none; plain ones count only for any, so otherwise a track
// with just a .txt file is looked up again.
std::optional<std::string> SkipCheck::lyricsThere(const LibraryTrack& track, const LyricsFilePlace& place) const {
    if (skip_ == FetchOptions::Skip::none) return std::nullopt;
    if (place.has(".lrc")) return "it has an .lrc file";
    if (track.tagLyrics == LibraryTrack::TagLyrics::synced) return "its tags hold synced lyrics";
    if (skip_ != FetchOptions::Skip::any) return std::nullopt;
    if (place.has(".txt")) return "it has a .txt file of lyrics";
    if (track.tagLyrics == LibraryTrack::TagLyrics::plain) return "its tags hold lyrics";
    return std::nullopt;
}

// all_of is true for an empty list, so without the first test a run using no finder would pass
// over every track that reaches this check.
bool SkipCheck::missedByEveryFinder(const LibraryTrack& track) const {
    return !finders_.empty() && std::all_of(finders_.begin(), finders_.end(), [&](const std::string& finder) {
        return cache_.hasRecentMiss(track.track, finder, missesHeld);
    });
}

}  // namespace quillo::fetch
