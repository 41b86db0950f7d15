#include "TrackFiles.h"

#include "lyrics/sources/FileURL.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

extern char** environ;

ScratchFolder::ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "quillo-lyrics-XXXXXX").string();
    if (::mkdtemp(name.data())) path_ = name;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool TrackFiles::makeAudio(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> codecs = {
        {".mp3", "libmp3lame"}, {".flac", "flac"}, {".ogg", "libvorbis"}, {".m4a", "aac"}, {".wv", "wavpack"}, {".opus", "libopus"}};
    const auto codec = codecs.find(file.extension().string());
    if (codec == codecs.end()) return false;
    std::vector<std::string> arguments = {"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi",
                                          "-i", "sine=frequency=440:duration=1", "-c:a", codec->second,
                                          "-y", file.string()};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string TrackFiles::fileURL(const std::filesystem::path& path) { return quillo::lyrics::FileURL::of(path); }

void TrackFiles::write(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string TrackFiles::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
