/*
 * Guesses title, artist and album from a file's path. A stem with a leading track number gives the
 * title, and the two folders above give album and artist if they lie below the root. Otherwise the
 * stem is split at the first " - " into artist and title, and failing that the whole stem is the
 * title.
 */
#include "fetch/tags/TrackNames.h"

#include <string_view>

namespace quillo::fetch {
namespace {

constexpr std::string_view separator = " - ";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The title after a leading track number ("07 ", "07 - ", "7. "); empty when there is none.
std::string_view afterTrackNumber(std::string_view stem) {
    size_t digits = 0;
    while (digits < stem.size() && digits < 3 && stem[digits] >= '0' && stem[digits] <= '9') ++digits;
    // A stem of digits alone, such as "07", is a title and not a number before one.
    if (digits == 0 || digits == stem.size()) return {};
    std::string_view rest = stem.substr(digits);
    if (rest.substr(0, separator.size()) == separator) return trimmed(rest.substr(separator.size()));
    if (rest.front() == '.' || rest.front() == ' ') return trimmed(rest.substr(1));
    // Digits that run straight into other characters are no track number: "1999" takes three
    // digits, leaves "9" and ends here.
    return {};
}

// How many folders lie between the root and the file.
size_t depthBelow(const std::filesystem::path& file, const std::filesystem::path& root) {
    // For root/A/B/07 Song.mp3 this is A/B, a depth of 2; for a file right in the root it is ".",
    // which is not counted.
    const std::filesystem::path relative = file.parent_path().lexically_relative(root);
    // Empty when the paths cannot be related, and ".." first when the file lies outside the root.
    if (relative.empty() || *relative.begin() == "..") return 0;
    size_t depth = 0;
    for (const auto& part : relative) depth += part != ".";
    return depth;
}

}  // namespace

TrackNames TrackNames::of(const std::filesystem::path& file, const std::filesystem::path& root) {
    const std::string stem = file.stem().string();
    TrackNames names;
    if (const std::string_view title = afterTrackNumber(stem); !title.empty()) {
        names.title = title;
        // With fewer than two folders, the upper name would be the root's own or one above it,
        // which is no artist.
        if (depthBelow(file, root) >= 2) {
            names.album = file.parent_path().filename().string();
            names.artist = file.parent_path().parent_path().filename().string();
        }
        return names;
    }
    if (const size_t split = stem.find(separator); split != std::string::npos && split > 0) {
        names.artist = trimmed(std::string_view(stem).substr(0, split));
        names.title = trimmed(std::string_view(stem).substr(split + separator.size()));
        if (!names.title.empty() && !names.artist.empty()) return names;
    }
    // Also reached when one side of the split was blank: "Artist - " gives the title "Artist -",
    // and the artist set above is cleared again.
    names.title = trimmed(stem);
    names.artist.clear();
    return names;
}

}  // namespace quillo::fetch
