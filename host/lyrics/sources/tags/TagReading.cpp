#include "lyrics/sources/tags/TagReading.h"

#include "lyrics/sources/tags/TagBound.h"

#include <taglib/fileref.h>
#include <taglib/tfilestream.h>

#include <unistd.h>

extern "C" void quillo_tags_read(int descriptor, quillo::lyrics::TagReading* reading) {
    // TagLib reads from a descriptor of the file already checked, never from the path again;
    // its stream closes the copy.
    TagLib::FileStream stream(::dup(descriptor), true);
    if (!stream.isOpen()) return;
    reading->refusal = quillo::lyrics::TagBound::refusal(stream);
    if (reading->refusal) return;
    TagLib::FileRef tags(&stream, false);
    if (!tags.isNull()) reading->texts = quillo::lyrics::TagLyrics::of(*tags.file());
}
