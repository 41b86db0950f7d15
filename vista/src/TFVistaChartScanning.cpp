// How a chart page becomes songs below its region's node.
#include "TFVistaController.h"

#include "TFVistaMarkers.h"
#include "TFVistaPageReading.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"
#include "trv/TRVSongKeys.h"

#include <iterator>
#include <set>
#include <utility>

namespace {

using platform::Scanner;
using enum platform::ScanAction;

// The four texts of one song row, as they stand in the page.
struct ChartRow {
    std::string_view songPath;
    std::string_view title;
    std::string_view artistPath;
    std::string_view artist;
};

constexpr std::string_view songLink = TRV_VISTA_TAG_SONG_NAME_BEGIN;
constexpr std::string_view artistLink = TRV_VISTA_TAG_SONG_ARTIST_BEGIN;
constexpr std::string_view title = TRV_VISTA_TAG_HTML_TITLE;
constexpr std::string_view quote = TRV_VISTA_TAG_HTML_QUOTE;

// One song row. Its first link to the song page is passed over; the path is read from the second.
constexpr platform::ScanStep<ChartRow> rowSteps[] = {
    {skipTo, songLink},   {take, songLink},                                                 // 1  the first link
    {skipTo, songLink},   {take, songLink},   {captureUpTo, quote, &ChartRow::songPath},    // 3  the song page
    {skipTo, title},      {take, title},      {captureUpTo, quote, &ChartRow::title},       // 6  the title
    {skipTo, artistLink}, {take, artistLink}, {captureUpTo, quote, &ChartRow::artistPath},  // 9  the artist page
    {skipTo, title},      {take, title},      {captureUpTo, quote, &ChartRow::artist},      // 12 the artist
};
static_assert(std::size(rowSteps) == 14);

// The page's two lists: the new songs up to the hot songs (without the hot-list marker, to the
// end of the page), and the hot songs up to the form after them.
constexpr auto newSongList = textBetween(TRV_VISTA_TAG_SONG_LIST_BEGIN_1, TRV_VISTA_TAG_SONG_LIST_BEGIN_2);
constexpr auto hotSongList = textBetween(TRV_VISTA_TAG_SONG_LIST_BEGIN_2, TRV_VISTA_TAG_SONG_LIST_END);

// One attempt at a row; none at the first step that fails, the cursor left there.
std::optional<ChartRow> scanRow(Scanner& scanner) {
    ChartRow row;
    return platform::runScanSteps<ChartRow>(rowSteps, scanner, row) ? std::optional(row) : std::nullopt;
}

// "%@%@%@" of the base, the path prefix and the path, as a URL when it is a valid one.
std::optional<platform::URL> address(std::string_view base, std::string_view prefix, std::string_view path) {
    std::string text;
    text.append(base).append(prefix).append(path);
    return platform::URL::parse(text);
}

// Title and artist, then the song page and the artist page, up to the first invalid address.
std::shared_ptr<TRVSong> chartSong(const ChartRow& row, std::string_view webBase) {
    TRVPropertyDictionary properties{
        {TRV_SONG_KEY_NAME, std::string(row.title)},
        {TRV_SONG_KEY_ARTIST, std::string(row.artist)},
    };
    if (auto songPage = address(webBase, TRV_VISTA_WEB_BASE_NAME, row.songPath)) {
        properties.set(TRV_SONG_KEY_CONTAINED_URL, *songPage);
        if (auto artistPage = address(webBase, TRV_VISTA_WEB_BASE_ARTIST, row.artistPath)) {
            properties.set(TRV_SONG_KEY_ARTIST_URL, *artistPage);
        }
    }
    return TRVSong::songWithProperties(properties);
}

// The region's songs as containsChild would find them, looked up at once: asking every child
// about every new song would make a long list quadratic.
class RegionSongs {
public:
    explicit RegionSongs(const TRVRecommendNode& region) : children_(*region.children()) {
        for (const auto& child : children_) {
            const auto song = child->song();
            if (const auto key = song ? song->comparisonKey() : std::nullopt) keys_.insert(*key);
        }
    }

    // Adds the node unless a song equal to its own is there already.
    void add(std::shared_ptr<TRVRecommendNode> node) {
        const auto key = node->song()->comparisonKey();
        if (key && !keys_.insert(*key).second) return;
        children_.push_back(std::move(node));
        added_.push_back(children_.back());
    }

    // Gives the region its children, old and new, in one list (addChild copies the whole list
    // each time), each new one with the region as its parent.
    void store(const std::shared_ptr<TRVRecommendNode>& region) const {
        if (added_.empty()) return;
        region->setChildren(children_);
        for (const auto& node : added_) node->setParent(region);
    }

private:
    TRVRecommendNodeList children_;
    TRVRecommendNodeList added_;
    std::set<std::pair<std::string, std::string>> keys_;
};

}  // namespace

void TFVistaController::addRecommendedLists(std::string_view page,
                                            const std::shared_ptr<TRVRecommendNode>& region) const {
    for (const std::span<const MarkedTextStep> steps : {std::span(newSongList), std::span(hotSongList)}) {
        if (const auto list = readMarkedText(page, steps)) addRecommendedSongs(*list, region);
    }
}

void TFVistaController::addRecommendedSongs(std::string_view list,
                                            const std::shared_ptr<TRVRecommendNode>& region) const {
    if (!region) return;
    RegionSongs songs(*region);
    Scanner scanner(list);
    while (!scanner.isAtEnd()) {
        const size_t start = scanner.position();
        if (auto row = scanRow(scanner)) {
            songs.add(TRVRecommendNode::nodeWithSong(chartSong(*row, webBase_)));
        } else if (scanner.position() == start) {
            // An attempt that cannot move the cursor would fail the same way for ever: the list
            // ends here (the text at the cursor begins with a song link, or one follows another).
            break;
        }
    }
    songs.store(region);
}
