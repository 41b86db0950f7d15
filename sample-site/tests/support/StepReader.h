#pragma once

// Reads the site's pages the way the plug-ins do, with the scanner steps of their readers, so the
// tests check that the pages hold what those steps need.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sample_site::testing {

// One result row as the row steps take it; title and artist stripped of markup, &amp; decoded.
struct ResultRowRead {
    std::string title;
    std::string artist;
    std::string userInfo;
    std::string link;  // from "/asp/lrc.asp" up to the space
    bool operator==(const ResultRowRead&) const = default;
};

// The rows of a result page: none when the page has no row marker or begins with it.
std::vector<ResultRowRead> readResultRows(std::string_view page);

struct ChartSongRead {
    std::string songPath;    // after "/yueku/m/"
    std::string title;       // as written between the quotes
    std::string artistPath;  // after "/yueku/s/"
    std::string artist;
};

struct ChartListsRead {
    std::optional<std::vector<ChartSongRead>> newSongs;  // none: the list was not found
    std::optional<std::vector<ChartSongRead>> hotSongs;
};

ChartListsRead readChartLists(std::string_view page);

// The text after the marker up to the next double quote (skip to, take, capture up to "\"").
std::optional<std::string> quotedAfter(std::string_view page, std::string_view marker);

// The photo address of an artist page: the <img src="..."> after the first photo link.
std::optional<std::string> photoAddress(std::string_view page, const std::string& imageBase);

}  // namespace sample_site::testing
