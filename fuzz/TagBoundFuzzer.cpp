// Bytes taken as an audio file whose tags the bound looks at before TagLib may: when it lets a
// file with an ID3v2 tag through, the lyrics TagLib then makes of that tag stay within the bound.
#include "FuzzCheck.h"
#include "lyrics/sources/tags/TagBound.h"
#include "lyrics/sources/tags/TagLyrics.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quillo::lyrics::TagBound;
    TagLib::ByteVectorStream stream(TagLib::ByteVector(reinterpret_cast<const char*>(data), static_cast<unsigned>(size)));
    if (TagBound::refusal(stream)) return 0;
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    size_t total = 0;
    for (const auto& lyrics : quillo::lyrics::TagLyrics::of(file)) total += lyrics.text.size();
    // UTF-8 of UTF-16 is at most 1.5 times as long; a SYLT entry of 5 bytes is an LRC line of 11.
    fuzz::require(total <= 3 * TagBound::textLimit, "the lyrics of a tag let through stay within the bound");
    return 0;
}
