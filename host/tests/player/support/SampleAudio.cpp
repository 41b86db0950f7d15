#include "SampleAudio.h"

#include "ChildProcess.h"
#include "lyrics/sources/FileURL.h"

#include <cstdlib>
#include <vector>

namespace quillo::player::testing {

namespace fs = std::filesystem;

SampleAudio::SampleAudio() {
    std::string pattern = (fs::temp_directory_path() / "quillo-audio-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
}

SampleAudio::~SampleAudio() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::optional<fs::path> SampleAudio::make(const std::string& name, const Tags& tags, double seconds) {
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
    command.push_back(path.string());
    if (runProgram(command) != 0 || !fs::exists(path)) return std::nullopt;
    return path;
}

std::string fileUri(const fs::path& path) { return lyrics::FileURL::of(path); }

}  // namespace quillo::player::testing
