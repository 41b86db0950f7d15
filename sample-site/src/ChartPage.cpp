/*
 * Builds an area's chart page as one string: head, logo and navigation, up to three song lists,
 * footer. A fault changes the page only through which lists are written and whether a form or a
 * plain division wraps them; the rows are made the same way in each case. Generated bench songs,
 * made once in the constructor, follow the catalogue's songs in the new and hot lists.
 */
#include "ChartPage.h"

#include "Html.h"

namespace sample_site {
namespace {

std::string navigation() {
    return "<div class=\"nav\"><a href=\"/yueku/area.php?area=1\">内地</a> | "
           "<a href=\"/yueku/area.php?area=2\">港台</a> | <a href=\"/yueku/area.php?area=4\">欧美</a> | "
           "<a href=\"/yueku/area.php?area=3\">日韩</a></div>\n";
}

std::string footer() {
    return "<div class=\"footer\">乐库 音乐排行榜 每日更新<br>本站所有歌曲均来自互联网，仅供试听交流。</div>\n";
}

}  // namespace

ChartPage::ChartPage(const Catalogue& catalogue, size_t benchSongs) : catalogue_(catalogue) {
    // Dereferenced without a test, so the catalogue must hold this artist even when no bench songs
    // are asked for.
    const Artist& artist = *catalogue.artist(chart::kArtistOfThreeSongs);
    for (size_t i = 1; i <= benchSongs; ++i) {
        // These songs live only here and not in the catalogue, so list() takes them from the
        // vector rather than looking up their ids. The quirk flags keep their default, false.
        benchSongs_.push_back({"bench" + std::to_string(i), "Bench Song " + std::to_string(i), artist.id, "Bench"});
    }
}

std::string ChartPage::row(size_t number, const ChartSong& song) const {
    const Artist* artist = catalogue_.artist(song.artistId);
    const std::string songLink = "<a href=\"/yueku/m/" + song.id + ".html\"";
    const std::string title = Html::escape(song.title);
    // A song whose artist is unknown keeps its row, with an empty name.
    const std::string name = Html::escape(artist ? artist->name : std::string());
    return "<li><span class=\"num\">" + std::to_string(number) + "</span>\n" +
           songLink + " class=\"play_icon\" target=\"_blank\"><img src=\"/images/play.gif\" alt=\"试听\"></a>\n" +
           songLink + " title=\"" + title + "\" target=\"_blank\">" + title + "</a>\n" +
           "<span class=\"singer\"><a href=\"/yueku/s/" + song.artistId + ".html\" title=\"" + name +
           "\" target=\"_blank\">" + name + "</a></span>\n</li>\n";
}

std::string ChartPage::list(const std::string& heading, const std::string& id,
                            const std::vector<std::string>& songIds, bool withBench, Wrap wrap) const {
    std::string html = "<div class=\"chart_box\">\n<h2>" + heading + "</h2>\n";
    // Without forms the same name becomes a class on a division, so a reader looking for the form
    // tag finds none although the rows are there.
    html += wrap == Wrap::Form ? "<form id=\"" + id + "\">\n" : "<div class=\"" + id + "\">\n";
    html += "<ul class=\"song_list\">\n";
    size_t number = 0;
    for (const std::string& songId : songIds) {
        if (const ChartSong* song = catalogue_.song(songId)) {
            // The number advances only for songs that are found: with an unknown id between two
            // known ones, the rows are numbered 1 and 2.
            html += row(++number, *song);
        }
    }
    if (withBench) {
        for (const ChartSong& song : benchSongs_) {
            // Numbering runs on from the catalogue's songs: after 10 of them, the first bench song
            // is number 11.
            html += row(++number, song);
        }
    }
    html += "</ul>\n<input type=\"button\" value=\"播放选中歌曲\">\n";
    html += wrap == Wrap::Form ? "</form>\n" : "</div>\n";
    return html + "</div>\n";
}

std::string ChartPage::render(const ChartArea& area, ChartFault fault) const {
    // Empty, Fail and Undecodable would give the normal page here; ChartSite::areaPage answers
    // them before it calls this.
    const Wrap wrap = fault == ChartFault::NoForms ? Wrap::Division : Wrap::Form;
    std::string html = Html::head(area.name + "歌曲排行榜 - 乐库");
    html += "<div class=\"logo\"><img src=\"/images/yueku.gif\" alt=\"乐库\"></div>\n" + navigation();
    if (fault != ChartFault::HotOnly) {
        html += list(area.name + "新歌榜", "song_new_list_form", area.newSongs, true, wrap);
    }
    // Leaves out the day list as well as the hot list, so after the new-song form only the footer
    // and the page's end follow.
    if (fault != ChartFault::NewOnlyWithoutHotMarker) {
        html += list(area.name + "热歌榜", "song_hot_list_form", area.hotSongs, true, wrap);
        // The day list takes no bench songs and keeps its catalogue length.
        html += list("总热歌日榜", "song_all_hot_list_day_form", area.daySongs, false, wrap);
    }
    return html + footer() + Html::tail();
}

}  // namespace sample_site
