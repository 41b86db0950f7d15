#pragma once

#include "platform/file/FileIdentity.h"
#include "platform/file/FileRead.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// A text file read as bytes and decoded to UTF-8, with the encoding it was written in, so that a
// command can write it back the same way.
struct TextFile {
    std::string text;      // UTF-8, without a byte order mark
    std::string encoding;  // "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030", "Big5" or "Shift_JIS"
    bool byteOrderMark = false;
    // What `text` was decoded from; empty for a new text and for UTF-8, which is `text` itself.
    std::string bytes{};
    std::optional<platform::FileIdentity> asRead{};  // the file it was read from, as it was then

    // The most a lyrics file may hold: far above any song's LRC text (a long one has less than
    // 100 KiB) and the million-line files the speed is measured on (40 MB), and a bound on what
    // reading one costs, whatever the path names.
    static constexpr size_t maxBytes = 64 << 20;

    // Reads and decodes the regular file at the path (a FIFO or device is refused unread, a
    // file larger than maxBytes unread beyond); none, with the reason in `error`, when it cannot.
    static std::optional<TextFile> read(const std::string& path, std::string& error);
    // The same for all of standard input, up to its end (at most maxBytes).
    static std::optional<TextFile> readStandardInput(std::string& error);

    // Valid UTF-8 (a leading BOM dropped); UTF-16 after its BOM; else the one of GB18030, Big5
    // and Shift_JIS that ICU's detector is sure of, and GB18030 when it is unsure. None when the
    // bytes are none of these.
    static std::optional<TextFile> decode(std::string bytes);

    // The text in the file's encoding, with the byte order mark when it had one: for a text read
    // from bytes, those bytes with only the span where the text now differs encoded anew (every
    // other byte stays as it was); none when a new character has no form in that encoding.
    std::optional<std::string> encode() const;

    // Replaces the existing file at the path (a link's target) with encode(), atomically
    // (platform::replaceFile), unless it is no longer the file read (asRead). None when done;
    // else the reason, with the old file untouched.
    std::optional<std::string> replace(const std::string& path) const;

private:
    // What was read, decoded; `name` says what it is in an error.
    static std::optional<TextFile> decoded(platform::FileRead read, const std::string& name, std::string& error);
};

}  // namespace quillo
