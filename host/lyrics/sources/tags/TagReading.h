#pragma once

#include "lyrics/sources/tags/TagLyrics.h"

#include <optional>
#include <string>
#include <vector>

namespace quillo::lyrics {

// What one audio file's tags gave: why they were not read (see TagBound), or their lyrics texts.
struct TagReading {
    std::optional<std::string> refusal;
    std::vector<TagLyrics::Text> texts;
};

}  // namespace quillo::lyrics

// The tags part (libquillo-tags.so: TagLib), which TagSource loads the first time a track's tags
// are read, so that a process whose lyrics come from elsewhere maps no TagLib. Reads the tags of
// the open file `descriptor` (a copy of it; the descriptor stays open) into *reading.
extern "C" void quillo_tags_read(int descriptor, quillo::lyrics::TagReading* reading);
