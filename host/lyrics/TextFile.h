#pragma once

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

    // Reads and decodes the file at the path; none, with the reason in `error`, when it cannot.
    static std::optional<TextFile> read(const std::string& path, std::string& error);
    // The same for all of standard input, up to its end.
    static std::optional<TextFile> readStandardInput(std::string& error);

    // Valid UTF-8 (a leading BOM dropped); UTF-16 after its BOM; else the one of GB18030, Big5
    // and Shift_JIS that ICU's detector is sure of, and GB18030 when it is unsure. None when the
    // bytes are none of these.
    static std::optional<TextFile> decode(std::string bytes);

    // The text in the file's encoding, with the byte order mark when it had one; none when a
    // character has no form in that encoding.
    std::optional<std::string> encode() const;

    // Replaces the existing file at the path (a link's target) with encode(), atomically
    // (platform::replaceFile). None when done; else the reason, with the old file untouched.
    std::optional<std::string> replace(const std::string& path) const;

private:
    // Reads the open descriptor to its end and decodes it; `name` says what it is in an error.
    static std::optional<TextFile> readAll(int file, const std::string& name, std::string& error);
};

}  // namespace quillo
