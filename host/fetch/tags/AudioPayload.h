#pragma once

#include "fetch/tags/AudioFormat.h"

#include <optional>
#include <string>

namespace quillo::fetch {

// The audio data of a file, which writing its tags must leave as it was: MP3, what follows the
// ID3v2 tag at its start; FLAC, the metadata blocks but the Vorbis comment and padding, and the
// frames after them; Ogg, every packet but the comment header (with its stream, number and
// granule position); MP4, every top-level box but the movie box and free space, and each chunk's
// place within its media data.
class AudioPayload {
public:
    // How the copy's audio data differ from the original's, in words for the user; none when
    // they are the same byte for byte.
    static std::optional<std::string> difference(AudioFormat format, int original, int copy);
};

}  // namespace quillo::fetch
