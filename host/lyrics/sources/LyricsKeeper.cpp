/*
 * Stores a user's choice on disk, either an offset set within the lyrics' text or a candidate's
 * whole text. The lyrics in memory take the new text only after the write has succeeded.
 */
#include "lyrics/sources/LyricsKeeper.h"

#include "lyrics/LrcText.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

namespace quillo::lyrics {

bool LyricsKeeper::saveOffset(FoundLyrics& found, const TrackInfo& track, double offset, std::string& error) const {
    if (!found.isTimed()) {
        error = "these lyrics have no timing, so no offset to save";
        return false;
    }
    // The change is made on a copy, so a failed write leaves `found` as it was.
    TextFile rectified = found.text;
    rectified.text = LrcText::rectified(found.text.text, offset);
    if (found.ownFile) {
        // When the offset changes nothing in the text, the user's file is not touched.
        if (rectified.text != found.text.text) {
            if (auto problem = rectified.replace(found.ownFile->string())) {
                error = *problem;
                return false;
            }
        }
    } else {
        // Written even when the text is unchanged, since lyrics from another source may not be in
        // the cache yet.
        if (!cache_.write(track, rectified.text, error)) return false;
        rectified.encoding = "UTF-8";  // what the cache holds
        rectified.byteOrderMark = false;
    }
    found.text = std::move(rectified);
    return true;
}

bool LyricsKeeper::keepCandidate(const TRVSong& candidate, const TrackInfo& track, std::string& error) const {
    const auto lyrics = candidate.lyrics();
    const auto text = lyrics ? lyrics->absoluteString() : std::nullopt;
    if (!text || text->empty()) {
        error = "the candidate has no lyrics text";
        return false;
    }
    return cache_.write(track, *text, error);
}

}  // namespace quillo::lyrics
