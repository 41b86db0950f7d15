#include "lyrics/sources/FileURL.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <memory>

namespace quillo::lyrics {
namespace {

struct FreeURL {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct FreeText {
    void operator()(char* text) const { curl_free(text); }
};

bool startsWithFileScheme(std::string_view url) {
    constexpr std::string_view scheme = "file:";
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != scheme[i]) return false;
    }
    return true;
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
    std::unique_ptr<CURLU, FreeURL> parsed(curl_url());
    const std::string text(url);
    // Dot segments are kept, to be refused below: the player names its file as it is.
    if (!parsed || text.find('\0') != std::string::npos ||
        curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_PATH_AS_IS | CURLU_ALLOW_SPACE) != CURLUE_OK) {
        error = "the track's file address is not a local file URL";
        return std::nullopt;
    }
    char* decoded = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_PATH, &decoded, CURLU_URLDECODE) != CURLUE_OK) {
        error = "the track's file address holds characters no file name has";
        return std::nullopt;
    }
    const std::unique_ptr<char, FreeText> owned(decoded);
    std::filesystem::path path(decoded);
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
