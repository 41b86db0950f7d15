// An audio file's bytes taken from the input, read by TagLib as the tag source reads a track:
// every lyrics text its tags give (SYLT made into LRC text among them) comes out whole, with
// a known origin, and the parser takes it or leaves it without harm.
#include "FuzzCheck.h"
#include "lyrics/LrcText.h"
#include "lyrics/sources/tags/TagLyrics.h"

#include <taglib/fileref.h>
#include <taglib/tbytevectorstream.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::require;
    using quillo::lyrics::LrcText;
    TagLib::ByteVectorStream stream(TagLib::ByteVector(reinterpret_cast<const char*>(data), static_cast<unsigned>(size)));
    TagLib::FileRef file(&stream, false);
    if (file.isNull()) return 0;
    for (const auto& [origin, text] : quillo::lyrics::TagLyrics::of(*file.file())) {
        require(!origin.empty(), "every text says which tag it came from");
        if (fuzz::isUTF8(text) && text.size() <= LrcText::maxBytes) LrcText::timed(text, LrcText::Origin::own);
    }
    return 0;
}
