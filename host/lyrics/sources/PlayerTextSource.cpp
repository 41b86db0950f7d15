/*
 * Turns the lyrics text a player sends with a track into a found result. Blank, oversized and
 * unreadable texts are turned away in that order, the last two with a note in the lookup.
 */
#include "lyrics/sources/PlayerTextSource.h"

#include "lyrics/LrcText.h"
#include "platform/text/UTF8.h"

namespace quillo::lyrics {
namespace {

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

std::optional<FoundLyrics> PlayerTextSource::lyricsFor(const TrackInfo& track, LyricsLookup& lookup) {
    if (!track.asText || isBlank(*track.asText)) return std::nullopt;
    if (track.asText->size() > LrcText::maxBytes) {
        lookup.note("the player's lyrics are larger than " + std::to_string(LrcText::maxBytes / 1024) +
                               " KiB; skipped");
        return std::nullopt;
    }
    // Invalid UTF-8 becomes an empty string here, so it shares the refusal and the note below with
    // text that is empty once its controls are gone.
    const std::string given = platform::isValidUTF8(*track.asText) ? LrcText::withoutControls(*track.asText) : "";
    if (given.empty() || !LrcText::isText(given)) {
        lookup.note("the player's lyrics are not UTF-8 text; skipped");
        return std::nullopt;
    }
    return FoundLyrics(std::string(name()), "xesam:asText", {given, "UTF-8", false}, LrcText::timed(given, LrcText::Origin::own));
}

}  // namespace quillo::lyrics
