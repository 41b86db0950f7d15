#include "lyrics/sources/TagSource.h"

#include "lyrics/sources/FileURL.h"
#include "lyrics/LrcText.h"
#include "lyrics/sources/RegularFile.h"
#include "lyrics/sources/TagLyrics.h"
#include "platform/text/UTF8.h"

#include <taglib/fileref.h>
#include <taglib/tfilestream.h>

#include <unistd.h>

namespace quillo::lyrics {
namespace {

// The first of the texts that is timed LRC text of a sane size.
std::optional<FoundLyrics> firstTimed(std::vector<TagLyrics::Text> texts, std::string_view source,
                                      const std::filesystem::path& audio, LyricsLookup& lookup) {
    for (auto& [origin, text] : texts) {
        if (text.size() > LrcText::maxBytes) {
            lookup.note("skipped the " + origin + " lyrics of " + audio.string() + ": larger than " +
                        std::to_string(LrcText::maxBytes / 1024) + " KiB");
            continue;
        }
        // Only UTF-8 text leaves a source, whatever a tag's encoding gave.
        const bool readable = platform::isValidUTF8(text) && LrcText::isText(text);
        auto lyrics = readable ? LrcText::timed(text, LrcText::Origin::own) : nullptr;
        if (!lyrics) continue;
        return FoundLyrics(std::string(source), origin + " of " + audio.string(), {std::move(text), "UTF-8", false},
                           std::move(lyrics));
    }
    return std::nullopt;
}

}  // namespace

std::optional<FoundLyrics> TagSource::lyricsFor(const TrackInfo& track, LyricsLookup& lookup) {
    const auto audio = FileURL::trackPath(track, lookup);
    if (!audio) return std::nullopt;
    const RegularFile file = RegularFile::open(*audio);
    if (!file.isOpen()) {
        lookup.note(file.missing() ? "the track's file " + audio->string() + " is missing" : file.error());
        return std::nullopt;
    }
    // TagLib reads from a descriptor of the file already checked, never from the path again;
    // its stream closes the copy.
    TagLib::FileStream stream(::dup(file.descriptor()), true);
    if (!stream.isOpen()) return std::nullopt;
    TagLib::FileRef tags(&stream, false);
    if (tags.isNull()) return std::nullopt;
    return firstTimed(TagLyrics::of(*tags.file()), name(), *audio, lookup);
}

}  // namespace quillo::lyrics
