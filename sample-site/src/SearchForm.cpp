/*
 * Reads the posted search form and cuts its key into title and artist. searchKey walks the fields
 * of the raw body, percent-decodes the matching value and only then turns its GB18030 bytes into
 * UTF-8; split works on such decoded text. Neither keeps state between calls.
 */
#include "SearchForm.h"

#include "Gb18030.h"

namespace sample_site {
namespace {

constexpr std::string_view kField = "SearchKey";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding: "+" is a space and "%XX" a byte; a "%" without two hex digits stays itself.
std::string percentDecoded(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        bool escape = text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                      hexValue(text[i + 2]) >= 0;
        if (escape) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i] == '+' ? ' ' : text[i];
        }
    }
    return bytes;
}

std::string_view trimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    return begin == std::string_view::npos ? std::string_view() : text.substr(begin, end - begin + 1);
}

}  // namespace

// The body is cut at "&" and "=" before any decoding, so "SearchKey=A%26B%3DC&R1=V1" yields
// "A&B=C". The first matching field decides, even when its bytes fail to decode.
std::optional<std::string> SearchForm::searchKey(std::string_view body) {
    while (!body.empty()) {
        size_t end = body.find('&');
        std::string_view field = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        size_t equals = field.find('=');
        if (equals != std::string_view::npos && percentDecoded(field.substr(0, equals)) == kField) {
            return Gb18030::decode(percentDecoded(field.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

// " a  b c " gives the title "a" and the artist "b c"; a key of one word, or of spaces alone,
// leaves the artist empty.
SearchForm::Parts SearchForm::split(std::string_view key) {
    key = trimmed(key);
    size_t space = key.find(' ');
    if (space == std::string_view::npos) {
        return {std::string(key), {}};
    }
    return {std::string(key.substr(0, space)), std::string(trimmed(key.substr(space + 1)))};
}

}  // namespace sample_site
