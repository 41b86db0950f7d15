#include "lyrics/sources/FileURL.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quillo::lyrics {
namespace {

bool startsWithFileScheme(std::string_view url) {
    constexpr std::string_view scheme = "file:";
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != scheme[i]) return false;
    }
    return true;
}

bool isControl(unsigned char byte) { return byte < 0x20; }

// The names of this machine in a file URL's authority: none, "localhost" (in any case) or 127.0.0.1.
bool namesThisMachine(std::string_view host) {
    constexpr std::string_view localhost = "localhost";
    if (host.empty() || host == "127.0.0.1") return true;
    if (host.size() != localhost.size()) return false;
    for (size_t i = 0; i < host.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(host[i])) != localhost[i]) return false;
    }
    return true;
}

// The path of a file URL after its scheme ("//HOST/path" or "/path"), up to a query or a
// fragment, which name no part of the file; none for another machine's file or a URL holding
// control characters as they stand.
std::optional<std::string_view> pathPart(std::string_view rest) {
    for (const char c : rest) {
        if (isControl(static_cast<unsigned char>(c))) return std::nullopt;
    }
    if (rest.substr(0, 2) == "//") {
        const size_t slash = std::min(rest.find('/', 2), rest.size());
        if (!namesThisMachine(rest.substr(2, slash - 2))) return std::nullopt;
        rest.remove_prefix(slash);
    }
    return rest.substr(0, rest.find_first_of("?#"));
}

int hexValue(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isxdigit(byte)) return -1;
    return std::isdigit(byte) ? byte - '0' : std::tolower(byte) - 'a' + 10;
}

// The path with its escapes decoded ("%" without two hex digits stays as it is); none when a
// byte decodes to NUL or another control character, which cuts or garbles a file name.
std::optional<std::string> decoded(std::string_view path) {
    std::string bytes;
    for (size_t i = 0; i < path.size(); ++i) {
        auto byte = static_cast<unsigned char>(path[i]);
        if (byte == '%' && i + 2 < path.size() && hexValue(path[i + 1]) >= 0 && hexValue(path[i + 2]) >= 0) {
            byte = static_cast<unsigned char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
            i += 2;
        }
        if (isControl(byte)) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

bool hasDotSegment(const std::filesystem::path& path) {
    for (const auto& segment : path) {
        if (segment == "." || segment == "..") return true;
    }
    return false;
}

}  // namespace

std::optional<std::filesystem::path> FileURL::localPath(std::string_view url, std::string& error) {
    error.clear();
    if (!startsWithFileScheme(url)) return std::nullopt;
    // Dot segments are kept, to be refused below: the player names its file as it is.
    const auto part = pathPart(url.substr(5));
    if (!part) {
        error = "the track's file address is not a local file URL";
        return std::nullopt;
    }
    const auto bytes = decoded(*part);
    if (!bytes) {
        error = "the track's file address holds characters no file name has";
        return std::nullopt;
    }
    std::filesystem::path path(*bytes);
    if (!path.is_absolute() || hasDotSegment(path)) {
        error = "the track's file address is not a plain absolute path";
        return std::nullopt;
    }
    return path;
}

std::string FileURL::of(const std::filesystem::path& path) {
    std::string url = "file://";
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            url += escaped;
        }
    }
    return url;
}

std::optional<std::filesystem::path> FileURL::trackPath(const TrackInfo& track, LyricsLookup& lookup) {
    std::string error;
    auto path = localPath(track.url, error);
    if (!error.empty()) lookup.note(error);
    return path;
}

}  // namespace quillo::lyrics
