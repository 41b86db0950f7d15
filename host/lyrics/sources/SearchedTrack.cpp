#include "lyrics/sources/SearchedTrack.h"

#include "lyrics/sources/FileURL.h"
#include "trv/HostStringServices.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <utility>

namespace quillo::lyrics {
namespace {

// Between artist and title in an ICY title, a file's name or a video's title.
constexpr std::array<std::string_view, 2> kDashes = {" - ", " \u2013 "};
// What browsers put after a video's title; the longest of those that share an end first.
constexpr std::array<std::string_view, 4> kSiteSuffixes = {" - YouTube Music", " - YouTube", " \u2013 YouTube",
                                                           " | YouTube"};
// The name YouTube gives an artist's channel of its own making.
constexpr std::string_view kTopicChannel = " - Topic";
// Finders whose search takes a title alone: LRCLIB's /api/search does; Mercury compares the
// artist of every result with the song's, so a song without one finds nothing there.
constexpr std::array<std::string_view, 1> kTitleAloneFinders = {"LRCLIB"};

bool dropSuffix(std::string& text, std::string_view suffix) {
    if (text.size() <= suffix.size() || !text.ends_with(suffix)) return false;
    text.erase(text.size() - suffix.size());
    return true;
}

// The file's name without its extension, when the title is the name of the track's own file.
void dropFileName(TrackInfo& track) {
    std::string error;
    const auto path = FileURL::localPath(track.url, error);
    if (!path || path->filename().string() != track.title || !path->has_extension()) return;
    const std::string stem = path->stem().string();
    if (!trim(stem).empty()) track.title = stem;
}

// Where the first dash between two names stands, and how long it is; none without one.
std::optional<std::pair<size_t, size_t>> firstDash(std::string_view text) {
    std::optional<std::pair<size_t, size_t>> first;
    for (const std::string_view dash : kDashes) {
        const size_t at = text.find(dash);
        if (at != std::string_view::npos && (!first || at < first->first)) first = {{at, dash.size()}};
    }
    return first;
}

// "Artist - Title" without an artist: the two names; with the artist given: the title alone.
void splitNames(TrackInfo& track) {
    const auto dash = firstDash(track.title);
    if (!dash) return;
    const std::string left = trim(std::string_view(track.title).substr(0, dash->first));
    const std::string right = trim(std::string_view(track.title).substr(dash->first + dash->second));
    if (left.empty() || right.empty()) return;
    const std::string artist = track.artist();
    if (artist.empty()) {
        track.artists = {left};
        track.title = right;
    } else if (left == artist) {
        track.title = right;
    }
}

}  // namespace

TrackInfo SearchedTrack::of(TrackInfo given) {
    given.title = trim(given.title);
    for (auto& artist : given.artists) {
        artist = trim(artist);
        dropSuffix(artist, kTopicChannel);
    }
    std::erase_if(given.artists, [](const std::string& artist) { return artist.empty(); });
    dropFileName(given);
    for (const std::string_view suffix : kSiteSuffixes) {
        if (dropSuffix(given.title, suffix)) break;
    }
    given.title = trim(given.title);
    splitNames(given);
    return given;
}

bool SearchedTrack::takesTitleAlone(std::string_view finder) {
    return std::find(kTitleAloneFinders.begin(), kTitleAloneFinders.end(), finder) != kTitleAloneFinders.end();
}

bool SearchedTrack::canSearch(const TrackInfo& track, std::string_view finder) {
    return !track.title.empty() && (!track.artist().empty() || takesTitleAlone(finder));
}

std::string SearchedTrack::described(const TrackInfo& track) {
    const std::string title = "\u201C" + track.title + "\u201D";
    const std::string artist = track.artist();
    return artist.empty() ? title + ", no artist" : title + " by " + artist;
}

}  // namespace quillo::lyrics
