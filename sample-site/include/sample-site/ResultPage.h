#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sample_site {

// One row of the result table. Texts are plain; the page escapes them.
struct ResultRow {
    std::string title;  // empty: the title cell is empty
    std::string artist;
    std::string album;
    std::string downloads;
    std::string uploader;
    std::string lrcId;  // empty: the row has no download link
    std::string downloadLink = {};  // the download cell's link as written (a quirk); empty: from lrcId
};

// The lyrics site's result page. Each row is <tr class="album_bg4" > with nine cells: a check
// box, the row number, an icon, the title (as a link), the album, the artist (in a span), the
// downloads, the uploader, and the download link <a href=/asp/lrc.asp?id=ID target=_blank>.
// The one place that writes these rows: the site, the tests and the benchmarks that serve
// result pages of their own take them from here.
class ResultPage {
public:
    // The whole page: head, the searched key, the table with its heading row and the rows.
    static std::string render(std::string_view key, const std::vector<ResultRow>& rows);
    // Only the rows, so that the text begins with the row marker.
    static std::string renderRows(const std::vector<ResultRow>& rows);
    // Either of them as the site sends it, in GB18030.
    static std::string inSiteEncoding(std::string_view html);
};

}  // namespace sample_site
