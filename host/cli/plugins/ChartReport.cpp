/*
 * Renders a recommendation tree as text for the terminal or as JSON. The text form walks exactly
 * two levels, regions and their songs, while the JSON form recurses through whatever depth the
 * tree has. Text output decodes names and passes them through TerminalText; JSON carries the
 * values as the songs hold them, with null for the absent ones.
 */
#include "cli/plugins/ChartReport.h"

#include "cli/plugins/PageText.h"
#include "terminal/TerminalText.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

namespace quillo::cli {
namespace {

template <class T>
nlohmann::ordered_json orNull(const std::optional<T>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// A URL has its own overload because it goes into the JSON as its absolute string.
nlohmann::ordered_json orNull(const std::optional<platform::URL>& url) {
    return url ? nlohmann::ordered_json(url->absoluteString()) : nlohmann::ordered_json(nullptr);
}


// `depth`: 0 for the root, 1 for a region, 2 for a song.
nlohmann::ordered_json nodeJson(const TRVRecommendNode& node, const ArtworkFiles::Written* artworks, int depth) {
    // Each node, the root and regions included, keeps its fields in a song object, so one function
    // serves all levels. The root is called with depth 0 and each recursion adds 1.
    const auto song = node.song();
    auto children = nlohmann::ordered_json::array();
    for (const auto& child : *node.children()) children.push_back(nodeJson(*child, artworks, depth + 1));
    nlohmann::ordered_json json = {{"name", orNull(song->name())},
            {"localizedName", orNull(song->localizedName())},
            {"artist", orNull(song->artist())},
            {"containedUrl", orNull(song->containedUrl())},
            {"artistUrl", orNull(song->artistUrl())},
            {"hasArtwork", song->artwork() != nullptr}};
    // Only songs get the key, and only when files were written: a song missing from the map shows
    // null, while without a map the key is left out.
    if (artworks && depth == 2) {
        const auto file = artworks->find(song.get());
        json["artwork"] = file == artworks->end() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(file->second.string());
    }
    // Added last because ordered_json keeps insertion order, which puts a node's own fields,
    // "artwork" too, ahead of its subtree.
    json["children"] = std::move(children);
    return json;
}

void printSong(size_t position, const TRVSong& song, std::ostream& out) {
    out << "  " << position << ". " << TerminalText::shown(PageText::decodedIfAny(song.name()), "(no title)") << " - "
        << TerminalText::shown(PageText::decodedIfAny(song.artist()), "(no artist)")
        << (song.artwork() ? "  [artwork]" : "") << "\n"
        << "     song page:   " << TerminalText::shown(song.containedUrl(), "(none)") << "\n"
        << "     artist page: " << TerminalText::shown(song.artistUrl(), "(none)") << "\n";
}

}  // namespace

void ChartReport::printText(const TRVRecommendNode& root, std::ostream& out) {
    bool first = true;
    for (const auto& region : *root.children()) {
        const auto song = region->song();
        const std::string name = TerminalText::shown(PageText::decodedIfAny(song->name()), "");
        // A region without a localized name falls back to its plain name, and the comparison below
        // then leaves out the part in brackets. With both and different, the heading reads
        // "localized (name): N songs".
        const std::string localized = TerminalText::shown(PageText::decodedIfAny(song->localizedName()), name);
        out << (first ? "" : "\n") << localized << (localized == name ? "" : " (" + name + ")") << ": "
            << region->numberOfchildren() << " songs\n";
        // Starts again for each region and is raised before printing, so it matches the position
        // in the artwork file names.
        size_t position = 0;
        for (const auto& node : *region->children()) printSong(++position, *node->song(), out);
        first = false;
    }
}

nlohmann::ordered_json ChartReport::json(const TRVRecommendNode& root, const ArtworkFiles::Written* artworks) {
    return {{"root", nodeJson(root, artworks, 0)}};
}

nlohmann::ordered_json ChartReport::songJson(const TRVSong& song) {
    return {{"name", orNull(song.name())},
            {"artist", orNull(song.artist())},
            {"containedUrl", orNull(song.containedUrl())},
            {"url", orNull(song.url())}};
}

}  // namespace quillo::cli
