/*
 * Takes a path through opening, reading, decoding and timed parsing, and gives none at the first
 * step that fails, so lyrics returned from here are timed.
 */
#include "lyrics/sources/LyricsFileReading.h"

#include "lyrics/LrcText.h"
#include "lyrics/sources/RegularFile.h"

namespace quillo::lyrics {

std::optional<FoundLyrics> LyricsFileReading::read(std::string_view source, const std::filesystem::path& path, bool own,
                                                   LyricsLookup& lookup) {
    RegularFile file = RegularFile::open(path);
    if (file.missing()) return std::nullopt;
    auto bytes = file.isOpen() ? file.readAll(LrcText::maxBytes) : std::nullopt;
    // A file that did not open and one whose read failed both end up here without bytes, and
    // file.error() supplies the reason for either.
    if (!bytes) {
        lookup.note("skipped " + file.error());
        return std::nullopt;
    }
    auto text = TextFile::decode(std::move(*bytes));
    if (!text || !LrcText::isText(text->text)) {
        lookup.note("skipped " + path.string() + ": not a text file");
        return std::nullopt;
    }
    auto lyrics = LrcText::timed(text->text, LrcText::Origin::own);
    if (!lyrics) {
        lookup.note("skipped " + path.string() + ": no timed LRC lines in it");
        return std::nullopt;
    }
    return FoundLyrics(std::string(source), path.string(), std::move(*text), std::move(lyrics),
                       own ? std::optional(path) : std::nullopt);
}

}  // namespace quillo::lyrics
