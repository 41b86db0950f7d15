#pragma once

#include "fetch/tags/AudioFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TagLib {
class File;
}

namespace quillo::fetch {

// Lyrics put into an audio file's tags, where players and TagLyrics look for them: MP3, an
// ID3v2 USLT frame with the text and, for synced lyrics, a SYLT frame of the timed lines; FLAC,
// Ogg Vorbis and Opus, the Vorbis comment LYRICS; MP4, ©lyr. The lyrics fields held before are
// replaced, every other field is left as it was.
class TagWriter {
public:
    struct TimedLine {
        uint32_t milliseconds;
        std::string text;  // empty for a blank line
    };

    // The file's format, when lyrics are embedded into it.
    static std::optional<AudioFormat> formatOf(TagLib::File& file);

    // The LRC text's lines at their times (its offset applied); empty when it has none.
    static std::vector<TimedLine> timedLines(const std::string& lrc);

    // The origin, as TagLyrics names it, of the field holding the lyrics text.
    static std::string textOrigin(AudioFormat format);

    // Sets the lyrics (and for MP3 their timed lines, when given) and saves the file; false
    // when TagLib cannot save it.
    static bool write(TagLib::File& file, AudioFormat format, const std::string& lyrics,
                      const std::vector<TimedLine>& lines);
};

}  // namespace quillo::fetch
