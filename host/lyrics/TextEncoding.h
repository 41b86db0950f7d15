#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// Conversions between UTF-8 and the encodings lyrics files are written in (ICU converter
// names: "UTF-16LE", "GB18030", "Shift_JIS", ...), strict both ways.
class TextEncoding {
public:
    // The bytes as UTF-8; none when a sequence is ill-formed or has no Unicode form.
    static std::optional<std::string> decode(std::string_view bytes, const char* encoding);

    // The UTF-8 text in the encoding; none when a character has no form in it.
    static std::optional<std::string> encode(std::string_view utf8, const char* encoding);

    // The bytes (which decode() reads) changed to hold the edited text: only the span where the
    // edited text differs from theirs is encoded anew, so every other byte stays as it was, even
    // where the encoding has several forms of a character. None when a new character has no form
    // in the encoding or the bytes do not decode.
    static std::optional<std::string> splice(std::string_view bytes, const char* encoding, std::string_view edited);
};

}  // namespace quillo
