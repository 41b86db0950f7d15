/*
 * Folds the titles and artists once at construction, then answers each search by testing every
 * split of the folded key against every entry.
 */
#include "LyricsSearch.h"

#include "TextFolding.h"


namespace sample_site {
namespace {

struct Split {
    std::string_view title;
    std::string_view artist;
};

// Every way to read the folded key as title and artist; the whole key as a title comes last.
std::vector<Split> splits(std::string_view key) {
    std::vector<Split> result;
    // "a b c" gives "a" + "b c", then "a b" + "c", and after the loop "a b c" with no artist. The
    // parts are views into the key, which must outlive them.
    for (size_t space = key.find(' '); space != std::string_view::npos; space = key.find(' ', space + 1)) {
        result.push_back({key.substr(0, space), key.substr(space + 1)});
    }
    result.push_back({key, {}});
    return result;
}

}  // namespace

LyricsSearch::LyricsSearch(const std::vector<LyricsVersion>& versions) {
    // Entries point into the given vector, so it must outlive this object and stay unchanged.
    for (const LyricsVersion& version : versions) {
        entries_.push_back({&version, TextFolding::fold(version.title), TextFolding::fold(version.artist)});
    }
}

std::vector<const LyricsVersion*> LyricsSearch::find(std::string_view key) const {
    const std::string folded = TextFolding::fold(key);
    // An empty key would otherwise be found in every title.
    if (folded.empty()) {
        return {};
    }
    const std::vector<Split> ways = splits(folded);
    std::vector<const LyricsVersion*> exact;
    std::vector<const LyricsVersion*> resembling;
    for (const Entry& entry : entries_) {
        bool equal = false;
        bool holds = false;
        for (const Split& way : ways) {
            if (entry.title.find(way.title) != std::string::npos &&
                entry.artist.find(way.artist) != std::string::npos) {
                holds = true;
                equal = equal || (entry.title == way.title && entry.artist == way.artist);
            }
        }
        if (equal) {
            exact.push_back(entry.version);
        } else if (holds) {
            resembling.push_back(entry.version);
        }
    }
    // Both groups keep catalogue order, and a version appears once however many splits match it.
    exact.insert(exact.end(), resembling.begin(), resembling.end());
    return exact;
}

}  // namespace sample_site
