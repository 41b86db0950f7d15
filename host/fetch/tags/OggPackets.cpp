/*
 * Reads an Ogg file page by page and hands out the packets in it. next() calls readPage() until a
 * packet is ready, the file ends or an error is set; readPage() gathers one whole page from its
 * header, segment table and body, and takePage() checks it and cuts it into packets. A packet that
 * spans pages grows in its stream's partial text, so interleaved streams do not mix. The first
 * failure sets error_ and stops further reading.
 */
#include "fetch/tags/OggPackets.h"

#include "lyrics/sources/tags/TagBound.h"

#include <array>
#include <string_view>

namespace quillo::fetch {
namespace {

constexpr size_t pageHeaderSize = 27;

// Goes from the last byte to the first, so the last ends up highest: the bytes 0x01 0x02 give
// 0x0201, or 513.
uint64_t littleEndian(std::string_view bytes) {
    uint64_t value = 0;
    for (size_t at = bytes.size(); at-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at]);
    return value;
}

// Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, starting at zero.
uint32_t checksum(std::string_view header, std::string_view body) {
    // Built once, on the first call: the CRC of each byte value, which lets feed() take a whole
    // byte per step instead of a bit.
    static const auto table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t byte = 0; byte < 256; ++byte) {
            uint32_t value = byte << 24;
            for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
            entries[byte] = value;
        }
        return entries;
    }();
    uint32_t crc = 0;
    const auto feed = [&crc](std::string_view bytes) {
        for (const char c : bytes) crc = (crc << 8) ^ table[((crc >> 24) ^ static_cast<unsigned char>(c)) & 0xFF];
    };
    feed(header.substr(0, 22));
    feed(std::string_view("\0\0\0\0", 4));  // the checksum's own field counts as zeros
    feed(header.substr(26));
    feed(body);
    return crc;
}

}  // namespace

std::optional<OggPackets::Packet> OggPackets::next() {
    while (ready_.empty() && error_.empty() && offset_ < file_.size()) readPage();
    if (ready_.empty()) return std::nullopt;
    Packet packet = std::move(ready_.front());
    ready_.pop_front();
    return packet;
}

bool OggPackets::readPage() {
    const auto fixed = file_.at(offset_, pageHeaderSize);
    if (!fixed || !fixed->starts_with("OggS") || (*fixed)[4] != '\0') return fail("no Ogg page where one should start");
    const auto segments = static_cast<unsigned char>((*fixed)[26]);
    const auto table = file_.at(offset_ + pageHeaderSize, segments);
    if (!table) return fail("an Ogg page is cut short");
    size_t bodySize = 0;
    for (const char lacing : *table) bodySize += static_cast<unsigned char>(lacing);
    const auto body = file_.at(offset_ + pageHeaderSize + segments, bodySize);
    if (!body) return fail("an Ogg page is cut short");
    // Moves on only once the whole page was read; the next page must start right here.
    offset_ += pageHeaderSize + segments + bodySize;
    return takePage(*fixed + *table, *body);
}

bool OggPackets::takePage(const std::string& header, const std::string& body) {
    const std::string_view fields(header);
    if (checksum(fields, body) != littleEndian(fields.substr(22, 4))) return fail("an Ogg page fails its checksum");
    const auto serial = static_cast<uint32_t>(littleEndian(fields.substr(14, 4)));
    const auto sequence = static_cast<uint32_t>(littleEndian(fields.substr(18, 4)));
    Stream& stream = streams_[serial];
    if (stream.lastSequence && sequence != *stream.lastSequence + 1) return fail("an Ogg page is out of sequence");
    stream.lastSequence = sequence;
    const auto granule = static_cast<int64_t>(littleEndian(fields.substr(6, 8)));
    size_t at = 0;
    for (const char lacing : fields.substr(pageHeaderSize)) {
        // A length of 255 means more follows, a smaller one ends the packet: 255, 255, 10 make a
        // packet of 520 bytes, and 255, 0 one of exactly 255.
        const auto length = static_cast<unsigned char>(lacing);
        stream.partial.append(body, at, length);
        at += length;
        if (stream.partial.size() > lyrics::TagBound::tagCeiling) return fail("an Ogg packet is too large");
        if (length == 255) continue;  // the packet goes on
        ready_.push_back({serial, stream.packets++, granule, std::move(stream.partial)});
        // A moved-from string has no promised content, so it is emptied before the next packet
        // starts in it.
        stream.partial.clear();
    }
    return true;
}

bool OggPackets::fail(const std::string& why) {
    error_ = why;
    return false;
}

}  // namespace quillo::fetch
