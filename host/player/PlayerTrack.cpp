/*
 * Joins artists for display and decides whether two readings describe one track. A title that is
 * just the file name from the address counts as provisional, so real tags may replace it later.
 */
#include "player/PlayerTrack.h"

#include <string_view>

namespace quillo::player {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The last part of an address, its %XX escapes undone.
std::string fileNameOf(std::string_view url) {
    const auto slash = url.find_last_of('/');
    if (slash != std::string_view::npos) url.remove_prefix(slash + 1);
    std::string name;
    for (size_t i = 0; i < url.size(); ++i) {
        // An escape needs two hex digits after the '%': "a%20b" gives "a b", while "%zz" or a
        // final "%2" is copied as it stands.
        const int high = i + 2 < url.size() && url[i] == '%' ? hexDigit(url[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(url[i + 2]) : -1;
        if (low < 0) {
            name += url[i];
            continue;
        }
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return name;
}

}  // namespace

std::string PlayerTrack::artistText() const {
    std::string text;
    for (const auto& artist : artists) {
        if (!text.empty()) text += ", ";
        text += artist;
    }
    return text;
}

bool PlayerTrack::hasFileNameForTitle() const {
    return !url.empty() && artists.empty() && !title.empty() && title == fileNameOf(url);
}

bool PlayerTrack::isSameTrackAs(const PlayerTrack& other) const {
    if (trackId != other.trackId || url != other.url) return false;
    // Only `other` may have the file name for a title, so swapping the two can change the answer.
    return (title == other.title && artists == other.artists) || other.hasFileNameForTitle();
}

}  // namespace quillo::player
