/*
 * Makes tagged audio files by running ffmpeg in a temporary folder, then adds lyrics through
 * TagLib where they are asked for. The folder is created with the object and removed with it, so
 * the paths handed out are good only while it lives.
 */
#include "SampleAudio.h"

#include "ChildProcess.h"
#include "lyrics/sources/FileURL.h"

#include <taglib/fileref.h>
#include <taglib/tfile.h>
#include <taglib/tpropertymap.h>

#include <cstdlib>
#include <vector>

namespace quillo::player::testing {

namespace fs = std::filesystem;

namespace {

// ffmpeg has no way to write an MP3's USLT frame: TagLib's LYRICS property is that frame there,
// and the LYRICS field of a Vorbis comment.
bool addLyrics(const fs::path& path, const std::string& lyrics) {
    TagLib::FileRef file(path.c_str());
    if (file.isNull()) return false;
    // Starts from the properties already in the file, because setProperties() takes the whole set:
    // with LYRICS alone, the title and artist ffmpeg wrote would be lost.
    TagLib::PropertyMap properties = file.file()->properties();
    properties.replace("LYRICS", TagLib::StringList(TagLib::String(lyrics, TagLib::String::UTF8)));
    file.file()->setProperties(properties);
    return file.save();
}

}  // namespace

SampleAudio::SampleAudio() {
    std::string pattern = (fs::temp_directory_path() / "quillo-audio-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in `pattern`. If it fails, `folder_` stays
    // empty, which makes make() return none and the destructor remove nothing.
    if (::mkdtemp(pattern.data())) folder_ = pattern;
}

SampleAudio::~SampleAudio() {
    // The overload with an error code does not throw, as a destructor must not.
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::optional<fs::path> SampleAudio::make(const std::string& name, const Tags& tags, double seconds,
                                          const std::string& lyrics) {
    if (folder_.empty()) return std::nullopt;
    const fs::path path = folder_ / name;
    std::vector<std::string> command = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                        "sine=frequency=440:duration=" + std::to_string(seconds)};
    const std::pair<const char*, const std::string*> fields[] = {
        {"title", &tags.title}, {"artist", &tags.artist}, {"album", &tags.album}};
    for (const auto& [key, value] : fields) {
        if (value->empty()) continue;
        command.push_back("-metadata");
        command.push_back(std::string(key) + "=" + *value);
    }
    // The output path comes last, after the metadata options that apply to it. With -y above,
    // making the same name again replaces the file.
    command.push_back(path.string());
    if (runProgram(command) != 0 || !fs::exists(path)) return std::nullopt;
    if (!lyrics.empty() && !addLyrics(path, lyrics)) return std::nullopt;
    return path;
}

std::string fileUri(const fs::path& path) { return lyrics::FileURL::of(path); }

}  // namespace quillo::player::testing
