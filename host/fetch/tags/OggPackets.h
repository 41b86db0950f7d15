#pragma once

#include "fetch/tags/FileBytes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace quillo::fetch {

// The packets of an Ogg file in the order they complete, each with its logical stream, its
// number within that stream and the granule position of the page that completes it. Every page
// is checked on the way: its checksum, and its sequence number following the stream's last.
class OggPackets {
public:
    struct Packet {
        uint32_t serial = 0;
        uint64_t number = 0;  // 0 the identification header, 1 the comment header
        int64_t granule = 0;
        std::string data;
    };

    explicit OggPackets(int descriptor) : file_(descriptor) {}

    // The next packet; none at the end of the file, or where it is damaged (then error() says how).
    std::optional<Packet> next();
    const std::string& error() const { return error_; }

private:
    struct Stream {
        std::string partial;  // a packet that goes on in the next page
        uint64_t packets = 0;
        std::optional<uint32_t> lastSequence;
    };

    bool readPage();
    bool takePage(const std::string& header, const std::string& body);
    bool fail(const std::string& why);

    FileBytes file_;
    uint64_t offset_ = 0;
    std::map<uint32_t, Stream> streams_;
    std::deque<Packet> ready_;
    std::string error_;
};

}  // namespace quillo::fetch
