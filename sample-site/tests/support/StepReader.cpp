/*
 * Reads values out of the site's pages by fixed scanning steps, without parsing the HTML. Small
 * helpers move one Scanner forward from marker to marker, and the row readers chain them and give
 * none at the first step that fails. The public functions choose the stretch of page to read and
 * decide how to go on after a failed row. Captures are views, copied into strings when a result is
 * built.
 */
#include "StepReader.h"

#include <platform/text/Scanner.h>

#include <regex>

namespace sample_site::testing {
namespace {

using platform::Scanner;

// "<b>Salt</b> &amp; Sugar" becomes "Salt & Sugar". No other entity is decoded.
std::string plain(std::string_view html) {
    std::string text = std::regex_replace(std::string(html), std::regex("<[^>]*>"), "");
    return std::regex_replace(text, std::regex("&amp;"), "&");
}

// Skip to the marker, then take it.
bool enter(Scanner& s, std::string_view marker) { return s.skipTo(marker) && s.take(marker); }

// A cell's content: skip to "<td", skip to ">", take ">", capture up to "</td".
std::optional<std::string_view> cellContent(Scanner& s) {
    if (!s.skipTo("<td") || !s.skipTo(">") || !s.take(">")) return std::nullopt;
    return s.captureUpTo("</td");
}

// Row steps 2 to 27, after step 1 found the row marker; none at the first failing step.
std::optional<ResultRowRead> readRowCells(Scanner& s) {
    // Three cells are passed over, so the title is the fourth. The fifth must be readable but is
    // dropped, the sixth is the artist, the seventh is passed over and the eighth is the user
    // info.
    if (!enter(s, "<td") || !enter(s, "<td") || !enter(s, "<td")) return std::nullopt;
    std::optional<std::string_view> title = cellContent(s);
    if (!title || !cellContent(s)) return std::nullopt;
    std::optional<std::string_view> artist = cellContent(s);
    if (!artist || !enter(s, "<td")) return std::nullopt;
    std::optional<std::string_view> userInfo = cellContent(s);
    // The path is found but not taken, so the capture starts with it and runs to the next space.
    // Nothing stops this search at the row's end: a row without a link picks up the path of the
    // next one.
    if (!userInfo || !s.skipTo("/asp/lrc.asp")) return std::nullopt;
    std::optional<std::string_view> link = s.captureUpTo(" ");
    if (!link) return std::nullopt;
    return ResultRowRead{plain(*title), plain(*artist), std::string(*userInfo), std::string(*link)};
}

// The fourteen list steps of one chart row.
std::optional<ChartSongRead> readChartRow(Scanner& s) {
    const std::string_view song = "<a href=\"/yueku/m/";
    // The song link is entered twice because the values wanted follow its second occurrence in the
    // row.
    if (!enter(s, song) || !enter(s, song)) return std::nullopt;
    std::optional<std::string_view> songPath = s.captureUpTo("\"");
    if (!songPath || !enter(s, "title=\"")) return std::nullopt;
    std::optional<std::string_view> title = s.captureUpTo("\"");
    if (!title || !enter(s, "<a href=\"/yueku/s/")) return std::nullopt;
    std::optional<std::string_view> artistPath = s.captureUpTo("\"");
    if (!artistPath || !enter(s, "title=\"")) return std::nullopt;
    std::optional<std::string_view> artist = s.captureUpTo("\"");
    if (!artist) return std::nullopt;
    return ChartSongRead{std::string(*songPath), std::string(*title), std::string(*artistPath), std::string(*artist)};
}

std::vector<ChartSongRead> readChartList(std::string_view list) {
    Scanner s(list);
    std::vector<ChartSongRead> songs;
    while (!s.isAtEnd()) {
        // A failed row may still have moved the scanner, and reading then goes on from there. If
        // it has not moved, another try would fail the same way forever, so the loop ends.
        size_t before = s.position();
        if (std::optional<ChartSongRead> song = readChartRow(s)) {
            songs.push_back(*song);
        } else if (s.position() == before) {
            break;
        }
    }
    return songs;
}

std::optional<std::vector<ChartSongRead>> listBetween(std::string_view page, std::string_view begin,
                                                      std::string_view end) {
    Scanner s(page);
    std::optional<std::string_view> list;
    if (!enter(s, begin) || !(list = s.captureUpTo(end))) {
        return std::nullopt;
    }
    // Only the captured stretch is scanned, so a broken last row cannot run on into the next list.
    return readChartList(*list);
}

}  // namespace

std::vector<ResultRowRead> readResultRows(std::string_view page) {
    const std::string_view marker = "<tr class=\"album_bg4\" >";
    Scanner s(page);
    if (!enter(s, marker)) {
        return {};
    }
    // The check above has already passed the first marker; without going back, the first row would
    // be lost.
    s.setPosition(0);
    std::vector<ResultRowRead> rows;
    while (!s.isAtEnd()) {
        std::optional<ResultRowRead> row = s.skipTo(marker) ? readRowCells(s) : std::nullopt;
        if (row) {
            rows.push_back(*row);
        } else {
            // A failed row leaves the scanner where its last step stopped. Passing the next cell
            // start moves it on before the marker is looked for again.
            s.skipTo("<td");
            s.take("<td");
        }
    }
    return rows;
}

// The hot list's opening form also ends the new list. Each list is searched from the top of the
// page, so one can be present while the other is missing.
ChartListsRead readChartLists(std::string_view page) {
    return {listBetween(page, "<form id=\"song_new_list_form\">", "<form id=\"song_hot_list_form\">"),
            listBetween(page, "<form id=\"song_hot_list_form\">", "<form id=\"song_all_hot_list_day_form\">")};
}

std::optional<std::string> quotedAfter(std::string_view page, std::string_view marker) {
    Scanner s(page);
    std::optional<std::string_view> value;
    if (!enter(s, marker) || !(value = s.captureUpTo("\""))) {
        return std::nullopt;
    }
    return std::string(*value);
}

std::optional<std::string> photoAddress(std::string_view page, const std::string& imageBase) {
    // The closing slash makes the port match whole: a base ending in ":80" does not match a link
    // to ":8080".
    const std::string link = "<a href=\"" + imageBase + "/";
    Scanner s(page);
    std::optional<std::string_view> address;
    // Takes the first image after the first link to the image host; later photos on the page are
    // not looked at.
    if (!enter(s, link) || !enter(s, "<img src=\"") || !(address = s.captureUpTo("\""))) {
        return std::nullopt;
    }
    return std::string(*address);
}

}  // namespace sample_site::testing
