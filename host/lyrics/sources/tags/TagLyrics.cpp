#include "lyrics/sources/tags/TagLyrics.h"

#include "platform/clock/ClockFormatter.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <utility>

namespace quillo::lyrics {
namespace {

struct KindOfTag {
    const TagLib::Tag* tag;
    std::string kind;  // "ID3v2", "Vorbis comment", "MP4", "APE" or "tag"
};

std::string utf8(const TagLib::String& text) { return text.to8Bit(true); }

// The tags of the file, each once: TagLib's file types keep some of theirs apart from tag().
std::vector<KindOfTag> tagsOf(TagLib::File& file) {
    std::vector<KindOfTag> tags;
    const auto add = [&tags](const TagLib::Tag* tag, std::string kind) {
        if (!tag) return;
        if (std::none_of(tags.begin(), tags.end(), [tag](const KindOfTag& known) { return known.tag == tag; }))
            tags.push_back({tag, std::move(kind)});
    };
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file)) {
        add(mpeg->ID3v2Tag(), "ID3v2");
        add(mpeg->APETag(), "APE");
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
        add(flac->xiphComment(), "Vorbis comment");
        add(flac->ID3v2Tag(), "ID3v2");
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file)) {
        add(wav->ID3v2Tag(), "ID3v2");
    } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file)) {
        add(aiff->tag(), "ID3v2");
    } else if (auto* wavPack = dynamic_cast<TagLib::WavPack::File*>(&file)) {
        add(wavPack->APETag(), "APE");
    } else if (auto* ape = dynamic_cast<TagLib::APE::File*>(&file)) {
        add(ape->APETag(), "APE");
    }
    const TagLib::Tag* own = file.tag();
    if (dynamic_cast<const TagLib::MP4::Tag*>(own)) add(own, "MP4");
    if (dynamic_cast<const TagLib::Ogg::XiphComment*>(own)) add(own, "Vorbis comment");
    return tags;
}

// One SYLT frame as LRC text: a time tag per synchronised text, line breaks inside it made spaces.
std::string lrcOf(const TagLib::ID3v2::SynchronizedLyricsFrame& frame) {
    const platform::ClockFormatter clock;
    std::string lrc;
    for (const auto& entry : frame.synchedText()) {
        std::string line = utf8(entry.text);
        std::replace(line.begin(), line.end(), '\r', '\n');
        line.erase(0, line.find_first_not_of('\n'));
        std::replace(line.begin(), line.end(), '\n', ' ');
        lrc += "[" + clock.format(platform::ClockPoint::atSeconds(entry.time / 1000.0)) + "]" + line + "\n";
    }
    return lrc;
}

void addSynchronised(const KindOfTag& tag, std::vector<TagLyrics::Text>& texts) {
    const auto* id3 = dynamic_cast<const TagLib::ID3v2::Tag*>(tag.tag);
    if (!id3) return;
    for (const auto* frame : id3->frameList("SYLT")) {
        const auto* sylt = dynamic_cast<const TagLib::ID3v2::SynchronizedLyricsFrame*>(frame);
        // Times in MPEG frames would need the stream's frame length; writers use milliseconds.
        if (sylt && sylt->timestampFormat() == TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds)
            texts.push_back({tag.kind + " SYLT", lrcOf(*sylt)});
    }
}

// The field as its own tag names it: the property LYRICS is USLT in ID3v2 and ©lyr in MP4.
std::string fieldName(const std::string& kind, const std::string& key) {
    if (kind == "ID3v2") return "USLT";
    if (kind == "MP4" && key == "LYRICS") return "\xC2\xA9lyr";
    if (kind == "APE" && key == "LYRICS") return "Lyrics";
    return key;
}

bool isLyricsKey(const std::string& key) {
    return key == "LYRICS" || key.starts_with("LYRICS:") || key == "UNSYNCEDLYRICS";
}

// The tag's fields under TagLib's common names. Tag::properties() does not reach every kind
// of tag in TagLib 1.x (ID3v2 gives nothing through it), so each kind is asked itself.
TagLib::PropertyMap propertiesOf(const TagLib::Tag* tag) {
    if (const auto* id3 = dynamic_cast<const TagLib::ID3v2::Tag*>(tag)) return id3->properties();
    if (const auto* ape = dynamic_cast<const TagLib::APE::Tag*>(tag)) return ape->properties();
    if (const auto* xiph = dynamic_cast<const TagLib::Ogg::XiphComment*>(tag)) return xiph->properties();
    if (const auto* mp4 = dynamic_cast<const TagLib::MP4::Tag*>(tag)) return mp4->properties();
    return tag->properties();
}

void addUnsynchronised(const KindOfTag& tag, std::vector<TagLyrics::Text>& texts) {
    const TagLib::PropertyMap properties = propertiesOf(tag.tag);
    for (const auto& [key, values] : properties) {
        const std::string name = utf8(key);
        if (!isLyricsKey(name)) continue;
        for (const auto& value : values) texts.push_back({tag.kind + " " + fieldName(tag.kind, name), utf8(value)});
    }
}

}  // namespace

std::vector<TagLyrics::Text> TagLyrics::of(TagLib::File& file) {
    std::vector<Text> texts;
    const auto tags = tagsOf(file);
    for (const auto& tag : tags) addSynchronised(tag, texts);
    for (const auto& tag : tags) addUnsynchronised(tag, texts);
    return texts;
}

}  // namespace quillo::lyrics
