#include "lyrics/sources/SavedOffset.h"

#include "lyrics/LrcText.h"
#include "lyrics/sources/LyricsFileReading.h"
#include "trv/TRVLyrics.h"

namespace quillo::lyrics {

void SavedOffset::take(FoundLyrics& found, const LyricsCache& cache, const TrackInfo& track) {
    if (!found.isTimed() || found.ownFile) return;
    const auto file = cache.fileFor(track);
    if (!file) return;
    LyricsLookup unheard;  // a cache file that cannot be read is the cache source's to tell of
    auto kept = LyricsFileReading::read("cache", *file, false, unheard);
    if (!kept || !kept->isTimed() || kept->text.text == found.text.text) return;
    // Theirs only when it is their text with the offset set, as the save wrote it.
    if (LrcText::rectified(found.text.text, kept->lyrics->offset()) != kept->text.text) return;
    found.text = std::move(kept->text);
    found.lyrics = std::move(kept->lyrics);
}

}  // namespace quillo::lyrics
