/*
 * Makes audio files for the tests by running ffmpeg, and reads and writes whole files as byte
 * strings. Both audio functions go through one helper that starts the program and waits for its
 * end. The scratch folder owns its directory from constructor to destructor, so files put there go
 * with it.
 */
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

namespace {

// The arguments come by value because posix_spawnp takes writable char pointers, and argv points
// into these very strings.
bool runFFmpeg(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

ScratchFolder::ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "quillo-lyrics-XXXXXX").string();
    // mkdtemp fills in the X's in place. If it fails, the path stays empty and the destructor
    // removes nothing.
    if (::mkdtemp(name.data())) path_ = name;
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool TrackFiles::makeAudio(const std::filesystem::path& file, int seconds, const std::vector<std::string>& options) {
    static const std::map<std::string, std::string> codecs = {{".mp3", "libmp3lame"}, {".flac", "flac"},
                                                              {".ogg", "libvorbis"},  {".opus", "libopus"},
                                                              {".m4a", "aac"},        {".wv", "wavpack"}};
    const auto codec = codecs.find(file.extension().string());
    if (codec == codecs.end()) return false;
    std::vector<std::string> arguments = {"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi",
                                          "-i", "sine=frequency=440:duration=" + std::to_string(seconds),
                                          "-c:a", codec->second};
    // The options follow the input and precede the output name, which is where ffmpeg applies them
    // to the output.
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"-y", file.string()});
    return runFFmpeg(arguments);
}

std::optional<std::string> TrackFiles::audioPackets(const std::filesystem::path& file) {
    const std::filesystem::path packets = file.string() + ".packets";
    const bool ran = runFFmpeg({"ffmpeg", "-nostdin", "-loglevel", "error", "-i", file.string(), "-map", "0:a",
                                "-c", "copy", "-f", "data", "-y", packets.string()});
    // Read and removed before the result is checked, so a failed run leaves no packet file behind
    // either.
    std::string bytes = read(packets);
    std::filesystem::remove(packets);
    if (!ran) return std::nullopt;
    return bytes;
}

std::string TrackFiles::fileURL(const std::filesystem::path& path) { return quillo::lyrics::FileURL::of(path); }

void TrackFiles::write(const std::filesystem::path& file, std::string_view bytes) {
    // Replaces what the file held. The temporary stream closes with the statement, so the bytes
    // can be read back at once.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string TrackFiles::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
