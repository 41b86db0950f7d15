#pragma once

#include <string>
#include <vector>

namespace TagLib {
class File;
}

namespace quillo::lyrics {

// The lyrics texts an audio file's tags hold, as TagLib reads them: each ID3v2 SYLT frame made
// into LRC text, then USLT (ID3v2), LYRICS and UNSYNCEDLYRICS (Vorbis comments, FLAC), ©lyr
// (MP4) and Lyrics (APE), in that order.
class TagLyrics {
public:
    struct Text {
        std::string origin;  // the tag and field, e.g. "ID3v2 SYLT", "MP4 ©lyr"
        std::string text;    // UTF-8
    };

    static std::vector<Text> of(TagLib::File& file);
};

}  // namespace quillo::lyrics
