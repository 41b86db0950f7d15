#include "platform/net/URL.h"

#include "URLAuthority.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// RFC 3986's unreserved, general and sub-delimiter characters: all a URI may hold but escapes.
bool isURICharacter(char c) {
    constexpr std::string_view marks = "-._~:/?#[]@!$&'()*+,;=";
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || marks.find(c) != std::string_view::npos;
}

// Whether the text holds only URI characters, every "%" opening an escape of two hex digits.
// Spaces, quotes, "<>{}|\^`", control characters and bytes outside ASCII are refused.
bool hasOnlyURICharacters(std::string_view text) {
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            if (!isURICharacter(text[index])) return false;
        } else if (index + 2 >= text.size() || !isHexDigit(text[index + 1]) || !isHexDigit(text[index + 2])) {
            return false;
        } else {
            index += 2;
        }
    }
    return true;
}

// RFC 3986's scheme: a letter, then letters, digits, "+", "-" and "." up to the colon.
bool startsWithScheme(std::string_view text, size_t schemeLength) {
    if (schemeLength == 0 || text.size() <= schemeLength || text[schemeLength] != ':') return false;
    if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) return false;
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(schemeLength), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
    });
}

// Whether path, query and fragment, everything after the authority, are well formed: brackets
// belong to an IP literal host only, and one "#" at most starts the fragment.
bool hasWellFormedRest(std::string_view text, size_t schemeLength) {
    size_t start = schemeLength + 1;
    if (text.substr(start, 2) == "//") start = std::min(text.find_first_of("/?#", start + 2), text.size());
    const std::string_view rest = text.substr(start);
    if (rest.find_first_of("[]") != std::string_view::npos) return false;
    return rest.find('#') == rest.rfind('#');
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether an authority follows the scheme: "//" and then something other than the path.
bool namesAuthority(std::string_view text, size_t schemeLength) {
    std::string_view rest = text.substr(schemeLength + 1);
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/' && rest[2] != '?' &&
           rest[2] != '#';
}

}  // namespace

std::optional<URL> URL::parse(std::string_view text) {
    if (text.empty() || !hasOnlyURICharacters(text)) return std::nullopt;
    const size_t schemeLength = std::min(text.find(':'), text.size());
    if (!startsWithScheme(text, schemeLength) || !hasWellFormedRest(text, schemeLength)) return std::nullopt;
    std::string host;
    if (namesAuthority(text, schemeLength)) {
        const size_t start = schemeLength + 3;
        const size_t end = std::min(text.find_first_of("/?#", start), text.size());
        const auto named = URLAuthority::host(text.substr(start, end - start));
        if (!named) return std::nullopt;
        host = lowercased(std::string(*named));
    }
    return URL(std::string(text), lowercased(std::string(text.substr(0, schemeLength))), std::move(host));
}

}  // namespace platform
