/*
 * Decides whether a file's ID3v2 tag is small enough to be parsed, by walking its frames and
 * adding up what they would unpack to. The file's size, the tag's declared size and then the
 * frames are checked in turn, so the tag's body is read only once its size is known to be within
 * the ceiling. FrameWalk yields one frame at a time with its unpacked size, and framesRefusal
 * holds those sizes against the limits. The result is the reason for refusing, or none when
 * nothing speaks against the file.
 */
#include "lyrics/sources/tags/TagBound.h"

#include <taglib/tiostream.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace quillo::lyrics {
namespace {

constexpr size_t tagHeaderSize = 10;

// Made for fields of up to four bytes; with more, the first ones would be shifted out.
uint32_t bigEndian(std::string_view bytes) {
    uint32_t value = 0;
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

// A synchsafe integer, read as TagLib reads it: plainly when a byte is not synchsafe.
uint32_t synchsafe(std::string_view bytes) {
    // Seven bits of each byte count: 00 00 02 01 is 2 * 128 + 1 = 257. With a high bit set, as in
    // 00 00 00 80, the bytes are read plainly and give 128.
    if (std::any_of(bytes.begin(), bytes.end(), [](char byte) { return byte & 0x80; })) return bigEndian(bytes);
    uint32_t value = 0;
    for (const char byte : bytes) value = (value << 7) | static_cast<unsigned char>(byte);
    return value;
}

// The bytes without the zero each 0xFF was given by unsynchronisation.
std::string unsynchronised(std::string_view data) {
    std::string plain;
    plain.reserve(data.size());
    // The byte before is taken from the source and not from the result, so FF 00 00 becomes FF 00:
    // only the first zero after an FF goes.
    for (size_t at = 0; at < data.size(); ++at)
        if (!(at > 0 && data[at - 1] == '\xFF' && data[at] == '\0')) plain += data[at];
    return plain;
}

// How many bytes inflating the data gives, counted up to just beyond the limit.
uint64_t inflatedSize(std::string_view data, uint64_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), UINT32_MAX));
    std::array<Bytef, 16384> out;
    uint64_t total = 0;
    int result = Z_OK;
    // Each round overwrites the same buffer, since only the count matters. The total can pass the
    // limit by one buffer at most, and a broken or cut-off stream ends the loop with what it gave
    // so far.
    while (result == Z_OK && total <= limit) {
        stream.next_out = out.data();
        stream.avail_out = out.size();
        result = inflate(&stream, Z_NO_FLUSH);
        total += out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    return total;
}

// The id is a view into the walk's body, so a Frame must not outlive its FrameWalk.
struct Frame {
    std::string_view id;
    uint64_t size;  // the bytes TagLib makes fields of, inflated where compressed
};

// Pictures and embedded files, under their four-letter names and the three-letter ones of ID3v2.2.
bool isObject(std::string_view id) { return id == "APIC" || id == "PIC" || id == "GEOB" || id == "GEO"; }

bool isFrameID(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::string kib(uint64_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

// The ID3v2 frames of a tag's body, walked as TagLib walks them.
class FrameWalk {
public:
    FrameWalk(int version, bool unsynchronisedTag, std::string body)
        : version_(version), unsynchronisedTag_(unsynchronisedTag), body_(std::move(body)) {
        // Up to ID3v2.3 unsynchronisation covers the tag as a whole and is undone here; in ID3v2.4
        // it is undone frame by frame, in fieldSize.
        if (version_ <= 3 && unsynchronisedTag_) body_ = unsynchronised(body_);
    }

    void skip(size_t bytes) { at_ = std::min(body_.size(), at_ + bytes); }
    // A body shorter than what is to be left out is walked whole, as the unsigned subtraction
    // would wrap around.
    void endBefore(size_t bytes) { end_ = body_.size() >= bytes ? body_.size() - bytes : body_.size(); }
    std::string_view body() const { return body_; }

    // The next frame, none at the padding or where TagLib stops.
    std::optional<Frame> next() {
        const size_t header = version_ == 2 ? 6 : 10;
        if (at_ + header >= end_ || body_[at_] == '\0') return std::nullopt;
        const std::string_view rest = std::string_view(body_).substr(at_, end_ - at_);
        const std::string_view id = rest.substr(0, version_ == 2 ? 3 : 4);
        // ID3v2.2 has three-byte sizes, ID3v2.3 plain four-byte ones and ID3v2.4 synchsafe ones,
        // so the same bytes can mean different lengths.
        const uint32_t declared = version_ == 2   ? bigEndian(rest.substr(3, 3))
                                  : version_ == 3 ? bigEndian(rest.substr(4, 4))
                                                  : synchsafe(rest.substr(4, 4));
        if (!isFrameID(id) || declared == 0) return std::nullopt;
        at_ += header + std::min<uint64_t>(declared, rest.size() - header);
        return Frame{id, fieldSize(rest, header, declared)};
    }

private:
    uint64_t fieldSize(std::string_view rest, size_t header, uint32_t declared) const {
        const uint64_t held = std::min<uint64_t>(declared, rest.size() - header);
        // Frame headers of ID3v2.2 are six bytes long and have no flags, so rest[9] would already
        // be content.
        if (version_ == 2) return held;
        const auto flags = static_cast<unsigned char>(rest[9]);
        // The two versions put the same flags at different bits of the second flag byte.
        const bool compressed = version_ == 3 ? flags & 0x80 : flags & 0x08;
        const bool encrypted = version_ == 3 ? flags & 0x40 : flags & 0x04;
        // An encrypted frame is counted as stored, since it cannot be inflated without being
        // decrypted.
        if (!compressed || encrypted || rest.size() <= header + 4) return held;
        const bool unsynchronisedFrame = version_ == 4 && (unsynchronisedTag_ || (flags & 0x02));
        if (unsynchronisedFrame) {
            const std::string plain = unsynchronised(rest.substr(header, held));
            // Undone, the frame may be too short to hold even its data length: TagLib gives nothing.
            return plain.size() <= 4 ? 0 : inflatedSize(std::string_view(plain).substr(4), TagBound::tagCeiling);
        }
        // The four bytes passed over hold the data length the frame claims; the size is measured
        // by inflating instead of being taken from there.
        return inflatedSize(rest.substr(header + 4), TagBound::tagCeiling);
    }

    int version_;
    bool unsynchronisedTag_;
    std::string body_;
    size_t at_ = 0;
    size_t end_ = body_.size();
};

bool isSynchronised(std::string_view id) { return id == "SYLT" || id == "SLT"; }

std::optional<std::string> framesRefusal(FrameWalk& walk) {
    uint64_t text = 0;
    uint64_t synchronised = 0;
    while (const auto frame = walk.next()) {
        const std::string name = "an ID3v2 " + std::string(frame->id) + " frame";
        if (isObject(frame->id)) {
            // The whole tag is already within this ceiling, so only a compressed object can exceed
            // it.
            if (frame->size > TagBound::tagCeiling) return name + " unpacks to more than " + kib(TagBound::tagCeiling);
            continue;
        }
        if (frame->size > TagBound::frameLimit) return name + " holds more than " + kib(TagBound::frameLimit);
        // A SYLT frame counts here as well as in its own sum below, so it has to keep within all
        // three limits.
        text += frame->size;
        if (text > TagBound::textLimit) return "the ID3v2 text frames hold more than " + kib(TagBound::textLimit);
        synchronised += isSynchronised(frame->id) ? frame->size : 0;
        if (synchronised > TagBound::synchronisedLimit)
            return "the ID3v2 SYLT frames hold more than " + kib(TagBound::synchronisedLimit);
    }
    return std::nullopt;
}

// At the end of the file fewer bytes than asked for may come back, so callers go by the size of
// the result.
std::string read(TagLib::IOStream& stream, long offset, size_t length) {
    stream.seek(offset);
    const TagLib::ByteVector bytes = stream.readBlock(static_cast<unsigned long>(length));
    return std::string(bytes.data(), bytes.size());
}

}  // namespace

std::optional<std::string> TagBound::refusal(TagLib::IOStream& stream) {
    const long length = stream.length();
    if (length < 0 || static_cast<uint64_t>(length) > fileCeiling) return "the file is larger than " + kib(fileCeiling);
    const std::string header = read(stream, 0, tagHeaderSize);
    // Without an ID3v2 header there are no frames to measure, and the file's size is the only
    // bound checked.
    if (header.size() < tagHeaderSize || !header.starts_with("ID3")) return std::nullopt;
    const int version = static_cast<unsigned char>(header[3]);
    const uint32_t size = synchsafe(std::string_view(header).substr(6, 4));
    if (version < 2 || version > 4) return std::nullopt;
    // This must stay ahead of the read below, which would otherwise fetch as many bytes as the
    // header claims.
    if (size > tagCeiling) return "its ID3v2 tag is larger than " + kib(tagCeiling);
    const auto flags = static_cast<unsigned char>(header[5]);
    FrameWalk walk(version, flags & 0x80, read(stream, tagHeaderSize, size));
    if (version >= 3 && (flags & 0x40) && walk.body().size() >= 4) {
        const uint32_t extended = synchsafe(walk.body().substr(0, 4));
        if (extended <= walk.body().size()) walk.skip(extended);
    }
    if (version == 4 && (flags & 0x10)) walk.endBefore(tagHeaderSize);
    return framesRefusal(walk);
}

}  // namespace quillo::lyrics
