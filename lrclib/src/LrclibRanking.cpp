/*
 * Copies each record into a match, parses its synced lyrics and holds them against the track's
 * length, and drops synced text that fails from the copy before judging whether the record has
 * anything to show. What is left gets a tuple key in which lower is better, so one lexicographic
 * sort settles the whole order. The records passed in are not changed.
 */
#include "LrclibRanking.h"

#include "LrclibNames.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVLyricsTuple.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr double kNearSeconds = 2.0;
constexpr double kNearShare = 0.05;
constexpr double kLastLineLeewaySeconds = 5.0;

// The parsed document of synced lyrics that end by the track's end; none otherwise.
std::shared_ptr<TRVLyrics> fittingSynced(const LrclibRecord& record, double trackSeconds) {
    if (!record.syncedLyrics) return nullptr;
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(record.syncedLyrics);
    if (!lyrics->parse()) return nullptr;
    // When both durations are 0, end stays 0 and lyrics of whatever length fit.
    const double end = trackSeconds > 0 ? trackSeconds : record.duration;
    const auto lines = lyrics->allTuples();
    // With a track of 200 s a last line at 205 s still fits, one at 205.1 s does not.
    if (end > 0 && !lines.empty() && lines.back()->time().seconds() > end + kLastLineLeewaySeconds) return nullptr;
    return lyrics;
}

int durationClass(double recordSeconds, double trackSeconds) {
    if (!(trackSeconds > 0)) return 0;
    const double off = std::abs(recordSeconds - trackSeconds);
    if (off <= kNearSeconds) return 0;
    // For a track of 215 s, 217 is class 0, 218 to 225.75 is class 1 and 230 is class 2. Up to 40
    // s the 5 % share is no wider than 2 s, so class 1 is never given.
    return off <= trackSeconds * kNearShare ? 1 : 2;
}

}  // namespace

std::vector<LrclibMatch> LrclibRanking::rank(const std::vector<LrclibRecord>& records,
                                             const LrclibVariants::Names& names, double trackSeconds) {
    struct Ranked {
        std::tuple<bool, int, bool, int64_t> key;  // each part: lower is better
        LrclibMatch match;
    };
    std::vector<Ranked> ranked;
    for (const LrclibRecord& record : records) {
        LrclibMatch match{record, fittingSynced(record, trackSeconds)};
        // This must come before hasLyrics(): otherwise a record whose only text is synced lyrics
        // that do not fit would be kept with nothing to show.
        if (!match.synced) match.record.syncedLyrics.reset();
        if (!match.record.hasLyrics()) continue;
        // A title searched alone takes only records of that title: a search finds its words in others.
        const bool sameTitle = LrclibNames::equal(record.trackName, names.title);
        if (names.artist.empty() && !sameTitle) continue;
        const bool sameNames = sameTitle && (names.artist.empty() || LrclibNames::equal(record.artistName, names.artist));
        // false sorts before true, hence the negations. The braces are evaluated left to right, so
        // the key reads match.synced before match is moved from.
        ranked.push_back({{!match.synced, durationClass(record.duration, trackSeconds), !sameNames, record.id},
                          std::move(match)});
    }
    // Records with equal keys, which then share an id too, keep the order they came in; duplicates
    // are not removed.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
    std::vector<LrclibMatch> matches;
    for (Ranked& entry : ranked) matches.push_back(std::move(entry.match));
    return matches;
}
