/*
 * Finds response headers by name, ignoring case, and extracts the charset from Content-Type. The
 * parsing works on views into one local copy of the header, and only the result is copied out.
 */
#include "platform/net/URLResponse.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Strips one pair of quotes; a single quote mark on its own is left as it is.
std::string_view unquoted(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

std::optional<std::string> URLResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // When a name occurs more than once, the first entry wins.
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

// For `text/html; Charset="utf-8"` the loop skips past the semicolon, splits at "=", matches the
// trimmed name in any case and returns utf-8 without its quotes.
std::optional<std::string> URLResponse::textEncodingName() const {
    auto contentType = header("Content-Type");
    if (!contentType) return std::nullopt;
    std::string_view rest(*contentType);
    // The parameters after the media type: "; name=value" each.
    for (auto semicolon = rest.find(';'); semicolon != std::string_view::npos; semicolon = rest.find(';')) {
        rest.remove_prefix(semicolon + 1);
        std::string_view parameter = rest.substr(0, rest.find(';'));
        auto equals = parameter.find('=');
        if (equals == std::string_view::npos) continue;
        if (!equalsIgnoringCase(trimmed(parameter.substr(0, equals)), "charset")) continue;
        std::string_view value = unquoted(trimmed(parameter.substr(equals + 1)));
        // An empty charset ends the search, so a later charset parameter is not considered.
        if (value.empty()) return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace platform
