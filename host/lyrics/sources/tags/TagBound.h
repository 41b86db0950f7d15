#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace TagLib {
class IOStream;
}

namespace quillo::lyrics {

// Whether an audio file's tags may be handed to TagLib, decided before TagLib unpacks anything.
// TagLib reads a whole ID3v2 tag into memory, inflates every compressed frame whole and makes
// every text frame (each synchronised entry too) into strings; a small file can so ask for
// gigabytes. The ID3v2 tag at the start is walked as TagLib walks it: its size, each frame's
// size, a compressed frame's inflated size (inflated here, stopping at the limit) and the sum of
// all text frames are held against the limits below.
class TagBound {
public:
    static constexpr uint64_t fileCeiling = uint64_t{1} << 30;  // no song's file is larger
    static constexpr uint64_t tagCeiling = 64 << 20;            // cover art included
    // A lyrics text has at most 1 MiB; in UTF-16, with a time per entry, at most twice that.
    static constexpr uint64_t frameLimit = 2 << 20;
    static constexpr uint64_t textLimit = 4 << 20;  // every frame but pictures and objects
    // Synchronised lyrics cost TagLib some 200 bytes an entry: five bytes make one of them and an
    // LRC line of eleven, so more than 1 MiB of them never makes lyrics within the limit anyway.
    static constexpr uint64_t synchronisedLimit = 1 << 20;

    // Why the stream's tags are not to be read, or none when they may be.
    static std::optional<std::string> refusal(TagLib::IOStream& stream);
};

}  // namespace quillo::lyrics
