/*
 * Turns the callback lookups of a chain or a source into plain calls, by running the current run
 * loop until the callback has filled a local optional.
 */
#include "LookupWait.h"

#include "platform/net/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using quillo::lyrics::FoundLyrics;
using quillo::lyrics::LyricsLookup;

template <class Answer>
void waitFor(const std::optional<Answer>& heard) {
    const bool came = platform::RunLoop::current()->runUntil(
        [&heard] { return heard.has_value(); }, std::chrono::steady_clock::now() + std::chrono::minutes(1));
    EXPECT_TRUE(came) << "no answer came";
}

}  // namespace

LyricsLookup lookedUp(quillo::lyrics::LyricsChain& chain, const quillo::lyrics::TrackInfo& track) {
    std::optional<LyricsLookup> heard;
    chain.lookUp(track, [&heard](LyricsLookup lookup) { heard = std::move(lookup); });
    waitFor(heard);
    // The callback writes to a local variable, so after a wait that ran out the lookup must be
    // ended before this returns.
    chain.cancel();
    return heard ? std::move(*heard) : LyricsLookup{};
}

std::optional<FoundLyrics> lookedUp(quillo::lyrics::LyricsSource& source, const quillo::lyrics::TrackInfo& track,
                                    LyricsLookup& lookup) {
    // The outer optional tells whether an answer came, the inner one whether it held lyrics.
    std::optional<std::optional<FoundLyrics>> heard;
    source.lookUp(track, lookup, [&heard](std::optional<FoundLyrics> found) { heard = std::move(found); });
    waitFor(heard);
    source.cancel();
    return heard ? std::move(*heard) : std::nullopt;
}
