/*
 * Reads the top-level boxes of an MP4 file and the chunk offsets in its movie box. Each absolute
 * offset is then turned into a media data box and a distance from that box's start, which stays
 * the same when a change of tag size moves the media data. Only the movie box is read whole; of
 * the other boxes just the header is read.
 */
#include "fetch/tags/Mp4Layout.h"

#include "lyrics/sources/tags/TagBound.h"

#include <string_view>

namespace quillo::fetch {
namespace {

// The cast keeps bytes from 0x80 up from being sign-extended: 00 00 01 F4 gives 500.
uint64_t bigEndian(std::string_view bytes) {
    uint64_t value = 0;
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

struct Header {
    std::string type;
    uint64_t size = 0;      // the whole box
    // Becomes 16 when the size is given in the 64-bit field after the type.
    uint64_t headerSize = 8;
};

// The box header at the start of `bytes`, the box ending at `room` at the latest.
std::optional<Header> headerOf(std::string_view bytes, uint64_t room) {
    if (bytes.size() < 8) return std::nullopt;
    Header header{std::string(bytes.substr(4, 4)), bigEndian(bytes.substr(0, 4))};
    if (header.size == 1) {
        if (bytes.size() < 16) return std::nullopt;
        header.size = bigEndian(bytes.substr(8, 8));
        header.headerSize = 16;
    } else if (header.size == 0) {
        header.size = room;  // the box runs to the end
    }
    // A size below the header's would make the callers' loops stand still or the body's length
    // wrap; one beyond `room` would carry them past the end.
    if (header.size < header.headerSize || header.size > room) return std::nullopt;
    return header;
}

bool isTrackPath(const std::string& type) { return type == "trak" || type == "mdia" || type == "minf" || type == "stbl"; }

// The absolute chunk offsets of the stco and co64 boxes inside the boxes of `body`, down the
// track's boxes (trak, mdia, minf, stbl) and never deeper.
bool collectOffsets(std::string_view body, std::vector<uint64_t>& offsets, int depth = 0) {
    // The movie box's content is depth 0, so the content of stbl in trak, mdia, minf is depth 4.
    // One more nested track box there fails the read, which bounds the recursion.
    constexpr int trackPathDepth = 4;
    while (!body.empty()) {
        const auto header = headerOf(body, body.size());
        if (!header) return false;
        const std::string_view inside = body.substr(header->headerSize, header->size - header->headerSize);
        // Moves on to the next box before this one is handled; `inside` still views the same
        // bytes.
        body.remove_prefix(header->size);
        if (isTrackPath(header->type) && (depth == trackPathDepth || !collectOffsets(inside, offsets, depth + 1)))
            return false;
        if (header->type != "stco" && header->type != "co64") continue;
        const size_t width = header->type == "stco" ? 4 : 8;
        // The content starts with 4 bytes of version and flags and a 4-byte count. An stco content
        // of 20 bytes has room for (20 - 8) / 4 = 3 entries, so a count of 4 fails before anything
        // is read past the end.
        if (inside.size() < 8 || (inside.size() - 8) / width < bigEndian(inside.substr(4, 4))) return false;
        for (uint64_t entry = 0, count = bigEndian(inside.substr(4, 4)); entry < count; ++entry)
            offsets.push_back(bigEndian(inside.substr(8 + entry * width, width)));
    }
    return true;
}

// The index counts mdat boxes only, so boxes added or resized between them do not change it. With
// the first mdat at 5000, offset 5008 gives {0, 8}; if the box moves to 5300 and the offset to
// 5308, the pair is the same.
std::pair<size_t, uint64_t> placeIn(const std::vector<Mp4Layout::Box>& boxes, uint64_t offset) {
    size_t index = 0;
    for (const auto& box : boxes) {
        if (box.type != "mdat") continue;
        if (offset >= box.offset && offset - box.offset < box.size) return {index, offset - box.offset};
        ++index;
    }
    // An offset in no mdat box is kept as it is, so it matches only the same absolute offset.
    return {Mp4Layout::outsideMediaData, offset};
}

}  // namespace

std::optional<Mp4Layout> Mp4Layout::read(const FileBytes& file, std::string& error) {
    Mp4Layout layout;
    std::optional<std::string> movie;
    for (uint64_t at = 0; at < file.size();) {
        // Asks for 16 bytes to cover the long header, but for fewer near the end, so a last box of
        // just 8 bytes can still be read.
        const auto start = file.at(at, std::min<uint64_t>(16, file.size() - at));
        const auto header = start ? headerOf(*start, file.size() - at) : std::nullopt;
        if (!header) {
            error = "an MP4 box does not fit the file";
            return std::nullopt;
        }
        layout.boxes.push_back({header->type, at, header->size});
        // Only the first movie box is used. One above the ceiling is not loaded, and the read then
        // fails below.
        if (header->type == "moov" && !movie && header->size <= lyrics::TagBound::tagCeiling)
            movie = file.at(at + header->headerSize, header->size - header->headerSize);
        at += header->size;
    }
    std::vector<uint64_t> offsets;
    if (!movie || !collectOffsets(*movie, offsets)) {
        error = "the MP4 file has no movie box that reads whole";
        return std::nullopt;
    }
    // Done after the walk because the movie box may come before the media data, whose boxes must
    // all be known.
    for (const uint64_t offset : offsets) layout.chunks.push_back(placeIn(layout.boxes, offset));
    return layout;
}

}  // namespace quillo::fetch
