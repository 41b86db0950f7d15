#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillo::player::testing {

// Short audio files made for a test with ffmpeg (a sine tone), in a folder of their own that
// goes with this object.
class SampleAudio {
public:
    struct Tags {
        std::string title;   // left out when empty
        std::string artist;  // left out when empty
        std::string album;   // left out when empty
    };

    SampleAudio();
    ~SampleAudio();
    SampleAudio(const SampleAudio&) = delete;
    SampleAudio& operator=(const SampleAudio&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Makes `name` (its extension picks the format, e.g. "one.ogg", "two.mp3") lasting `seconds`
    // with the tags, and the lyrics in them as a tagger writes them (an MP3's USLT frame, the
    // LYRICS field of a Vorbis comment) unless empty; none when that failed.
    std::optional<std::filesystem::path> make(const std::string& name, const Tags& tags, double seconds,
                                              const std::string& lyrics = "");

private:
    std::filesystem::path folder_;
};

// "file:///folder/name" for a path, percent-escaped where a URI needs it.
std::string fileUri(const std::filesystem::path& path);

}  // namespace quillo::player::testing
