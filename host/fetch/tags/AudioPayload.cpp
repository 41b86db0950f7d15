/*
 * Compares the audio data of two open files, the original and its copy with new tags. MP3, FLAC
 * and MP4 files are each cut into labelled spans, which are then compared pairwise by label, size
 * and bytes; where a span starts may differ, as tags change in size. Ogg files are compared packet
 * by packet instead, because a longer comment header can move the page borders. For MP4 the places
 * of the chunks are compared as well. A file that cannot be taken apart gives a reason, never a
 * match.
 */
#include "fetch/tags/AudioPayload.h"

#include "fetch/tags/FileBytes.h"
#include "fetch/tags/Mp4Layout.h"
#include "fetch/tags/OggPackets.h"

#include <taglib/id3v2header.h>

#include <algorithm>
#include <vector>

namespace quillo::fetch {
namespace {

// A part of a file that must be found, the same, in the other.
struct Span {
    // Serves both to match spans of the two files and to name the part in the message to the user.
    std::string label;
    uint64_t offset = 0;
    uint64_t size = 0;
};
using Spans = std::vector<Span>;

// Where the audio starts after an ID3v2 tag at the start of the file (0 when there is none).
std::optional<uint64_t> afterID3v2(const FileBytes& file) {
    // A file shorter than a tag header gives no bytes here and is treated as having no tag, so its
    // audio starts at 0.
    const auto header = file.at(0, TagLib::ID3v2::Header::size());
    if (!header || !header->starts_with("ID3")) return 0;
    const TagLib::ID3v2::Header parsed(TagLib::ByteVector(header->data(), static_cast<unsigned>(header->size())));
    // A tag said to run past the end of the file gives none, not 0; this also keeps the size
    // subtraction in mp3Spans from wrapping.
    if (parsed.completeTagSize() > file.size()) return std::nullopt;
    return parsed.completeTagSize();
}

std::optional<Spans> mp3Spans(const FileBytes& file) {
    const auto start = afterID3v2(file);
    if (!start) return std::nullopt;
    return Spans{{"MPEG frames", *start, file.size() - *start}};
}

// Walks the metadata blocks from just after the "fLaC" mark. Each has a 4-byte header: the top bit
// of the first byte marks the last block, the other 7 bits are the type, and three bytes give the
// size. A first byte of 0x84 is thus a last block of type 4.
std::optional<Spans> flacSpans(const FileBytes& file) {
    constexpr int padding = 1;
    constexpr int vorbisComment = 4;
    const auto start = afterID3v2(file);
    if (!start || file.at(*start, 4) != "fLaC") return std::nullopt;
    Spans spans;
    uint64_t at = *start + 4;
    for (bool last = false; !last;) {
        const auto header = file.at(at, 4);
        if (!header) return std::nullopt;
        const auto flags = static_cast<unsigned char>((*header)[0]);
        last = flags & 0x80;
        const int type = flags & 0x7F;
        // Big-endian, without the header: the bytes 00 10 00 mean 4096, and the next block then
        // starts 4100 bytes on.
        const uint64_t size = (uint64_t{static_cast<unsigned char>((*header)[1])} << 16) |
                              (uint64_t{static_cast<unsigned char>((*header)[2])} << 8) |
                              static_cast<unsigned char>((*header)[3]);
        if (at + 4 + size > file.size()) return std::nullopt;
        // Left out because new lyrics change the comment's size and may use up padding. The other
        // blocks must keep their order, as spans are compared by index.
        if (type != padding && type != vorbisComment)
            spans.push_back({"FLAC metadata block " + std::to_string(type), at + 4, size});
        at += 4 + size;
    }
    spans.push_back({"FLAC frames", at, file.size() - at});
    return spans;
}

// The movie box holds the tags and the chunk offsets, so its bytes may change; difference() checks
// the offsets apart from this.
std::optional<Spans> mp4Spans(const Mp4Layout& layout) {
    Spans spans;
    for (const auto& box : layout.boxes) {
        if (box.type != "moov" && box.type != "free" && box.type != "skip")
            spans.push_back({"MP4 " + box.type + " box", box.offset, box.size});
    }
    return spans;
}

// Needs spans of equal size, as only the first one's size is used; the caller tests that
// beforehand. Reading 256 KiB at a time bounds memory: 600,000 bytes are compared as 262,144,
// 262,144 and 75,712.
bool sameBytes(const FileBytes& a, const Span& inA, const FileBytes& b, const Span& inB) {
    constexpr uint64_t piece = 1 << 18;
    for (uint64_t done = 0; done < inA.size; done += piece) {
        const size_t length = std::min(piece, inA.size - done);
        const auto left = a.at(inA.offset + done, length);
        // A failed read in either file counts as a difference, so an unreadable copy does not
        // pass.
        if (!left || left != b.at(inB.offset + done, length)) return false;
    }
    return true;
}

std::optional<std::string> spansDifference(const FileBytes& original, const Spans& before, const FileBytes& copy,
                                           const Spans& after) {
    if (before.size() != after.size()) return "the copy's audio data are laid out otherwise";
    for (size_t index = 0; index < before.size(); ++index) {
        const Span& a = before[index];
        const Span& b = after[index];
        // sameBytes comes last, so files are read only when label and size agree.
        if (a.label != b.label || a.size != b.size || !sameBytes(original, a, copy, b))
            return "the copy's " + a.label + " differ from the original's";
    }
    return std::nullopt;
}

// The packet number is part of the comparison, so the packets after the comment header must keep
// their numbering even though that header is skipped.
bool samePacket(const OggPackets::Packet& a, const OggPackets::Packet& b) {
    return a.serial == b.serial && a.number == b.number && a.granule == b.granule && a.data == b.data;
}

std::optional<std::string> oggDifference(int original, int copy) {
    OggPackets before(original);
    OggPackets after(copy);
    for (;;) {
        auto a = before.next();
        auto b = after.next();
        while (a && a->number == 1) a = before.next();  // the comment header, written anew
        while (b && b->number == 1) b = after.next();
        // Errors are looked at before the ends, so two files that both stop at a damaged place are
        // not taken as equal.
        if (!before.error().empty()) return "the original's " + before.error();
        if (!after.error().empty()) return "the copy's " + after.error();
        if (!a && !b) return std::nullopt;
        if (!a || !b || !samePacket(*a, *b)) return "the copy's Ogg packets differ from the original's";
    }
}

// Sets `layout` only for MP4, and writes `error` only there; for MP3 and FLAC the caller's preset
// text remains the reason.
std::optional<Spans> spansOf(AudioFormat format, const FileBytes& file, std::optional<Mp4Layout>& layout,
                             std::string& error) {
    if (format == AudioFormat::mp3) return mp3Spans(file);
    if (format == AudioFormat::flac) return flacSpans(file);
    layout = Mp4Layout::read(file, error);
    return layout ? mp4Spans(*layout) : std::nullopt;
}

}  // namespace

std::optional<std::string> AudioPayload::difference(AudioFormat format, int original, int copy) {
    if (format == AudioFormat::oggVorbis || format == AudioFormat::opus) return oggDifference(original, copy);
    const FileBytes before(original);
    const FileBytes after(copy);
    std::optional<Mp4Layout> beforeLayout, afterLayout;
    std::string error = "its tags do not fit the file";
    const auto beforeSpans = spansOf(format, before, beforeLayout, error);
    if (!beforeSpans) return "the original's audio data cannot be found: " + error;
    const auto afterSpans = spansOf(format, after, afterLayout, error);
    if (!afterSpans) return "the copy's audio data cannot be found: " + error;
    if (auto problem = spansDifference(before, *beforeSpans, after, *afterSpans)) return problem;
    // beforeLayout is set only for MP4, and afterLayout is then set as well, since afterSpans
    // could not exist without it.
    if (beforeLayout && beforeLayout->chunks != afterLayout->chunks)
        return "the copy's MP4 chunk offsets do not point where the original's do";
    return std::nullopt;
}

}  // namespace quillo::fetch
