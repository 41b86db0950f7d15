#pragma once

#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsSource.h"

#include <optional>

// The answers of the chain and of a source, the run loop run until they came (a minute at
// most): a test waits as the command line does. An answer that did not come fails the test.
quillo::lyrics::LyricsLookup lookedUp(quillo::lyrics::LyricsChain& chain, const quillo::lyrics::TrackInfo& track);
std::optional<quillo::lyrics::FoundLyrics> lookedUp(quillo::lyrics::LyricsSource& source,
                                                    const quillo::lyrics::TrackInfo& track,
                                                    quillo::lyrics::LyricsLookup& lookup);
