#pragma once

#include "lyrics/sources/LyricsSource.h"
#include "lyrics/sources/tags/TagReading.h"

#include <sys/stat.h>

#include <deque>

namespace quillo::lyrics {

// Lyrics in a local track's tags (see TagLyrics), the first text that parses as LRC. Tags are
// read only within TagBound, and once per file while it is unchanged: a player sends the same
// track again with every change of its metadata.
class TagSource : public LyricsSource {
public:
    std::string_view name() const override { return "tags"; }
    std::optional<FoundLyrics> lyricsFor(const TrackInfo& track, LyricsLookup& lookup) override;

private:
    struct Reading {
        struct stat file;  // device, inode, size and times: the same file, unchanged
        TagReading tags;
    };

    const Reading& readingOf(int descriptor);

    std::deque<Reading> readings_;  // the last few files read, newest first
};

}  // namespace quillo::lyrics
