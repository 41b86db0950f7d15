/*
 * Builds the start page as one UTF-8 string, with the form and the links made absolute from the
 * given bases, so they follow the port the server runs on.
 */
#include "IndexPage.h"

#include "Html.h"
#include "SiteBases.h"

namespace sample_site {

std::string IndexPage::render(const SiteBases& bases) {
    std::string html = Html::head("千千歌词 · 乐库 - 离线样站");
    html += "<h1>千千歌词</h1>\n";
    html += "<form method=\"post\" action=\"" + bases.lyricsBase() +
            "/asp/s_music.asp\" accept-charset=\"gb18030\">\n"
            "<input type=\"text\" name=\"SearchKey\" size=\"40\"> <input type=\"hidden\" name=\"R1\" value=\"V1\">\n"
            "<input type=\"submit\" value=\"搜索歌词\">\n</form>\n"
            "<p>输入“歌名 歌手”，例如：晚风 林远舟</p>\n";
    html += "<h1>乐库 排行榜</h1>\n<ul>\n";
    // The number goes into the link and the order is only that of display, so 4 may stand before
    // 3.
    const std::pair<const char*, const char*> areas[] = {{"1", "内地"}, {"2", "港台"}, {"4", "欧美"}, {"3", "日韩"}};
    for (const auto& [number, name] : areas) {
        html += "<li><a href=\"" + bases.chartBase() + "/yueku/area.php?area=" + number + "\">" + name + "</a></li>\n";
    }
    return html + "</ul>\n" + Html::tail();
}

}  // namespace sample_site
