#pragma once

#include "fetch/tags/AudioFormat.h"

#include <string>

namespace TagLib {
class File;
}

namespace quillo::fetch {

// What an audio file's tags hold besides its lyrics, and what TagLib reads of its audio: a
// copy given new lyrics must have the same print as its original.
struct TagPrint {
    std::string tags;  // every other field and picture, in an order of their own
    int milliseconds = 0;
    int sampleRate = 0;
    int channels = 0;

    static TagPrint of(TagLib::File& file, AudioFormat format);
};

}  // namespace quillo::fetch
