/*
 * Decoding is a single left-to-right pass: text is copied up to an ampersand, the name between it
 * and the next semicolon is read as a number or looked up in libxml2's HTML entity table, and the
 * character found is appended as UTF-8. Whatever is not an entity stays as written, so there is no
 * failure to report. The output is not scanned again: "&amp;lt;" becomes "&lt;", not "<".
 */
#include "cli/plugins/PageText.h"

#include <libxml/HTMLparser.h>
#include <unicode/utf8.h>

#include <charconv>

namespace quillo::cli {
namespace {

void appendUTF8(std::string& out, char32_t c) {
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    out.append(bytes, static_cast<size_t>(length));
}

// U8_APPEND_UNSAFE checks nothing, so zero, surrogates and values above 0x10FFFF have to be
// refused here.
bool isCharacter(unsigned long value) {
    return value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

// The character an entity's name ("amp", "#39", "#x4E2D") stands for, or none.
std::optional<char32_t> entity(std::string_view name) {
    if (name.size() > 1 && name.front() == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        unsigned long value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        // The end check refuses trailing characters: "#39" gives 39, while "#39x" and "#x" give
        // none.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !isCharacter(value)) {
            return std::nullopt;
        }
        return static_cast<char32_t>(value);
    }
    const std::string named(name);
    const htmlEntityDesc* found = htmlEntityLookup(reinterpret_cast<const xmlChar*>(named.c_str()));
    if (found == nullptr) return std::nullopt;
    return static_cast<char32_t>(found->value);
}

}  // namespace

std::string PageText::decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t amp = text.find('&', at);
        const size_t semicolon = amp == std::string_view::npos ? amp : text.find(';', amp + 1);
        // A name may have at most 31 bytes; past that the ampersand counts as plain text and is
        // copied with what precedes it.
        if (semicolon == std::string_view::npos || semicolon - amp > 32) {
            out.append(text.substr(at, amp == std::string_view::npos ? amp : amp + 1 - at));
            at = amp == std::string_view::npos ? text.size() : amp + 1;
            continue;
        }
        out.append(text.substr(at, amp - at));
        const auto character = entity(text.substr(amp + 1, semicolon - amp - 1));
        if (character) {
            appendUTF8(out, *character);
            at = semicolon + 1;
        } else {
            // The scan resumes just after the ampersand, so a real entity further on is still
            // found: "&x &lt;" becomes "&x <".
            out += '&';
            at = amp + 1;
        }
    }
    return out;
}

std::optional<std::string> PageText::decodedIfAny(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return decoded(*text);
}

}  // namespace quillo::cli
