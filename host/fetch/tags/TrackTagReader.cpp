#include "fetch/tags/TrackTagReader.h"

#include "fetch/tags/TrackNames.h"
#include "lyrics/LrcText.h"
#include "lyrics/sources/FileURL.h"
#include "lyrics/sources/RegularFile.h"
#include "lyrics/sources/tags/TagLyrics.h"

#include <taglib/fileref.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

#include <unistd.h>

namespace quillo::fetch {
namespace {

// The file's descriptor as TagLib's stream, named by its path, so that TagLib takes the format
// its extension names rather than trying each format on the bytes (a wrong extension still
// falls back to that).
class NamedStream : public TagLib::FileStream {
public:
    NamedStream(int descriptor, const std::filesystem::path& path) : FileStream(descriptor, true), name_(path.string()) {}
    TagLib::FileName name() const override { return name_.c_str(); }

private:
    std::string name_;
};

std::string firstValue(const TagLib::PropertyMap& properties, const char* key) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.isEmpty()) return {};
    return found->second.front().to8Bit(true);
}

bool isCompilation(const TagLib::PropertyMap& properties) {
    const std::string flag = firstValue(properties, "COMPILATION");
    return (!flag.empty() && flag != "0") || firstValue(properties, "ALBUMARTIST") == "Various Artists";
}

LibraryTrack::TagLyrics lyricsIn(TagLib::File& file) {
    LibraryTrack::TagLyrics best = LibraryTrack::TagLyrics::none;
    for (const auto& [origin, text] : lyrics::TagLyrics::of(file)) {
        if (text.empty() || text.size() > lyrics::LrcText::maxBytes) continue;
        if (lyrics::LrcText::timed(text, lyrics::LrcText::Origin::own)) return LibraryTrack::TagLyrics::synced;
        best = LibraryTrack::TagLyrics::plain;
    }
    return best;
}

// The title, artist and album the tags lack, from the file's name.
void completeFromName(LibraryTrack& track, const std::filesystem::path& root) {
    if (!track.track.title.empty() && !track.track.artists.empty()) return;
    const TrackNames names = TrackNames::of(track.file, root);
    track.namedFromFile = true;
    if (track.track.title.empty()) track.track.title = names.title;
    if (track.track.artists.empty() && !names.artist.empty()) track.track.artists = {names.artist};
    if (track.track.album.empty()) track.track.album = names.album;
}

}  // namespace

std::optional<LibraryTrack> TrackTagReader::read(const std::filesystem::path& file, const std::filesystem::path& root,
                                                 std::string& error) {
    const lyrics::RegularFile opened = lyrics::RegularFile::open(file);
    if (!opened.isOpen()) {
        error = opened.missing() ? "the file is gone" : opened.error();
        return std::nullopt;
    }
    // TagLib reads from the descriptor of the file checked, never from the path again.
    NamedStream stream(::dup(opened.descriptor()), file);
    TagLib::FileRef tags(&stream, true, TagLib::AudioProperties::Fast);
    // By its name TagLib takes any bytes for MPEG, but finds no stream in them: no sample rate.
    if (tags.isNull() || !tags.audioProperties() || tags.audioProperties()->sampleRate() <= 0) {
        error = "TagLib reads no audio in it";
        return std::nullopt;
    }
    LibraryTrack track;
    track.file = file;
    const TagLib::PropertyMap properties = tags.file()->properties();
    track.track.title = firstValue(properties, "TITLE");
    if (std::string artist = firstValue(properties, "ARTIST"); !artist.empty()) track.track.artists = {artist};
    track.track.album = firstValue(properties, "ALBUM");
    track.track.length = std::chrono::milliseconds(tags.audioProperties()->lengthInMilliseconds());
    track.track.url = lyrics::FileURL::of(file);
    track.compilation = isCompilation(properties);
    track.tagLyrics = lyricsIn(*tags.file());
    completeFromName(track, root);
    return track;
}

}  // namespace quillo::fetch
