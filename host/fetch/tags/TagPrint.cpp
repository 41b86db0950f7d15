/*
 * Reduces a file's tags, without the lyrics, to one string and adds its length, sample rate and
 * channels, so that two files can be compared by plain equality. of() picks the tags by format,
 * and the helpers append each field or picture as a length-prefixed piece. The lyrics fields
 * skipped here are the ones TagWriter replaces, so the two must change together.
 */
#include "fetch/tags/TagPrint.h"

#include <taglib/flacfile.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/xiphcomment.h>

namespace quillo::fetch {
namespace {

// Each piece with its length before it, so that no two lists of pieces print alike.
void add(std::string& print, const TagLib::ByteVector& bytes) {
    // The pieces "ab", "c" print as 2:ab1:c and "a", "bc" as 1:a2:bc; without the lengths both
    // would be abc.
    print += std::to_string(bytes.size()) + ":";
    print.append(bytes.data(), bytes.size());
}

// Converted to UTF-8 first, so the same text prints alike however TagLib held it.
void add(std::string& print, const TagLib::String& text) { add(print, text.data(TagLib::String::UTF8)); }

// Every frame but the lyrics, as TagLib renders it.
void addID3v2(std::string& print, const TagLib::ID3v2::Tag* tag) {
    if (!tag) return;
    for (const auto* frame : tag->frameList()) {
        const TagLib::ByteVector id = frame->frameID();
        // Frames print in tag order. Lyrics frames leave no trace, so it does not matter where in
        // the list the new ones stand.
        if (id != "USLT" && id != "SYLT") add(print, frame->render());
    }
}

void addXiph(std::string& print, TagLib::Ogg::XiphComment* comment) {
    if (!comment) return;
    add(print, comment->vendorID());
    // The map is sorted by key, so the order of different fields in the file does not count; the
    // order of values under one key does.
    for (const auto& [key, values] : comment->fieldListMap()) {
        if (key == "LYRICS") continue;
        add(print, key);
        for (const auto& value : values) add(print, value);
    }
    for (const auto* picture : comment->pictureList()) add(print, picture->render());
}

// MP4's other items by TagLib's common names (the keys of those it has none for), and its art.
void addMP4(std::string& print, const TagLib::MP4::Tag* tag) {
    if (!tag) return;
    const TagLib::PropertyMap properties = tag->properties();
    for (const auto& [key, values] : properties) {
        if (key == "LYRICS") continue;
        add(print, key);
        for (const auto& value : values) add(print, value);
    }
    for (const auto& key : properties.unsupportedData()) add(print, key);
    // The pictures are not among the text properties, so their bytes are added on their own;
    // without a cover the list is empty.
    for (const auto& art : tag->item("covr").toCoverArtList()) add(print, art.data());
}

std::string tagsOf(TagLib::File& file, AudioFormat format) {
    std::string print;
    switch (format) {
        // The static casts here rely on the format being the one TagWriter::formatOf gave for this
        // very file.
        case AudioFormat::mp3: addID3v2(print, static_cast<TagLib::MPEG::File&>(file).ID3v2Tag()); break;
        case AudioFormat::flac: {
            auto& flac = static_cast<TagLib::FLAC::File&>(file);
            addXiph(print, flac.xiphComment());
            // A FLAC file may carry an ID3v2 tag beside its Vorbis comment, and that must survive
            // too.
            addID3v2(print, flac.ID3v2Tag());
            break;
        }
        case AudioFormat::oggVorbis:
        case AudioFormat::opus: addXiph(print, dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag())); break;
        case AudioFormat::mp4: addMP4(print, static_cast<TagLib::MP4::File&>(file).tag()); break;
    }
    return print;
}

}  // namespace

TagPrint TagPrint::of(TagLib::File& file, AudioFormat format) {
    TagPrint print;
    print.tags = tagsOf(file, format);
    // Without audio properties the three numbers stay zero.
    if (const auto* audio = file.audioProperties()) {
        print.milliseconds = audio->lengthInMilliseconds();
        print.sampleRate = audio->sampleRate();
        print.channels = audio->channels();
    }
    return print;
}

}  // namespace quillo::fetch
