#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A new empty folder of the test's own, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Files as a music folder holds them.
class TrackFiles {
public:
    // Makes seconds of a sine tone with ffmpeg, in the format its extension names (.mp3, .flac,
    // .ogg, .opus, .m4a, .wv), with ffmpeg's output options given; false when ffmpeg fails.
    static bool makeAudio(const std::filesystem::path& file, int seconds = 1, const std::vector<std::string>& options = {});

    // The audio packets of the file as ffmpeg's demuxer gives them, whatever its tags hold;
    // none when ffmpeg cannot read it.
    static std::optional<std::string> audioPackets(const std::filesystem::path& file);

    // The file:// URL of the path, every byte outside RFC 3986's unreserved set and "/" escaped.
    static std::string fileURL(const std::filesystem::path& path);

    static void write(const std::filesystem::path& file, std::string_view bytes);
    static std::string read(const std::filesystem::path& file);
};
