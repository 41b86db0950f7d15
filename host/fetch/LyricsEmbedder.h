#pragma once

#include <filesystem>
#include <string>

namespace quillo::fetch {

struct EmbedOutcome {
    bool written = false;
    std::string reason;  // why not, in words for the user
};

// Writes lyrics into an audio file's tags (MP3, FLAC, Ogg Vorbis, Opus, MP4; see TagWriter)
// without ever leaving a damaged file: the tags are written into a copy beside the file, the
// copy read back (the lyrics, the other tags, the length, the audio data byte for byte) and
// only then renamed over the file, with its mode and times. Any doubt leaves the file as it was.
// Done in the fetch's tags part (FetchTagsPart, TagEmbedder).
class LyricsEmbedder {
public:
    // `synced`: the lyrics are LRC text with timed lines; else plain text.
    static EmbedOutcome embed(const std::filesystem::path& audio, const std::string& lyrics, bool synced);
};

}  // namespace quillo::fetch
