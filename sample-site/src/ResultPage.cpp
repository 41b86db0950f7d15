/*
 * Renders the lyrics search result as UTF-8 HTML. The full page wraps the bare rows in head, table
 * and footer, and the rows can also be had alone. Conversion to GB18030 is a separate step, so
 * rendered text must not be encoded before it is handed to something that encodes it again.
 */
#include "sample-site/ResultPage.h"

#include "Gb18030.h"
#include "Html.h"

namespace sample_site {
namespace {

// A row without a title keeps its cell but gets no link, so the number of columns stays the same.
std::string titleCell(const ResultRow& row, size_t number) {
    if (row.title.empty()) {
        return "<td width=\"28%\" class=\"song\"></td>\n";
    }
    return "<td width=\"28%\" class=\"song\"><a href=\"/asp/view.asp?n=" + std::to_string(number) +
           "\" target=\"_blank\">" + Html::escape(row.title) + "</a></td>\n";
}

// A ready-made downloadLink wins over the id. It is inserted unescaped and must be an opening
// anchor tag, since the text and the closing tag are added here. With neither a link nor an id,
// the cell says there is no download.
std::string downloadCell(const ResultRow& row) {
    if (!row.downloadLink.empty()) {
        return "<td width=\"4%\" align=\"center\">" + row.downloadLink + "下载</a></td>\n";
    }
    if (row.lrcId.empty()) {
        return "<td width=\"4%\" align=\"center\">暂无</td>\n";
    }
    // The real site writes this link without quotes; readers take the path up to the space.
    return "<td width=\"4%\" align=\"center\"><a href=/asp/lrc.asp?id=" + row.lrcId +
           " target=_blank>下载</a></td>\n";
}

// The cells must follow the order of the heading row in render: choice, number, type, title,
// album, artist, downloads, uploader, download.
void appendRow(std::string& html, const ResultRow& row, size_t number) {
    html += "<tr class=\"album_bg4\" >\n";
    html += "<td width=\"4%\" align=\"center\"><input type=\"checkbox\" name=\"lrc\" value=\"" +
            std::to_string(number) + "\"></td>\n";
    html += "<td width=\"4%\" align=\"center\">" + std::to_string(number) + "</td>\n";
    html += "<td width=\"4%\" align=\"center\"><img src=\"/images/lrc.gif\" width=\"16\" height=\"16\" alt=\"LRC\"></td>\n";
    html += titleCell(row, number);
    html += "<td width=\"20%\">" + Html::escape(row.album) + "</td>\n";
    html += "<td width=\"16%\"><span class=\"singer\">" + Html::escape(row.artist) + "</span></td>\n";
    html += "<td width=\"8%\" align=\"center\">" + Html::escape(row.downloads) + "</td>\n";
    html += "<td width=\"12%\">" + Html::escape(row.uploader) + "</td>\n";
    html += downloadCell(row);
    html += "</tr>\n";
}

}  // namespace

std::string ResultPage::renderRows(const std::vector<ResultRow>& rows) {
    std::string html;
    // An estimate of 900 bytes a row, to save reallocations on long lists; a longer row still
    // fits, as the string grows.
    html.reserve(rows.size() * 900);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are numbered from 1, in the checkbox value, the number column and the title link
        // alike.
        appendRow(html, rows[i], i + 1);
    }
    return html;
}

std::string ResultPage::inSiteEncoding(std::string_view html) { return Gb18030::encode(html); }

std::string ResultPage::render(std::string_view key, const std::vector<ResultRow>& rows) {
    std::string html = Html::head("千千歌词 - 歌词搜索");
    html += "<div class=\"logo\"><a href=\"/\"><img src=\"/images/logo.gif\" alt=\"千千歌词\"></a></div>\n";
    html += "<div class=\"search_info\">搜索“" + Html::escape(key) + "”，共找到 " +
            std::to_string(rows.size()) + " 条歌词</div>\n";
    html += "<table width=\"100%\" border=\"0\" cellspacing=\"1\" cellpadding=\"3\" class=\"album_list\">\n";
    html += "<tr class=\"album_bg3\">\n<td>选择</td>\n<td>序号</td>\n<td>类型</td>\n<td>歌曲名</td>\n"
            "<td>专辑</td>\n<td>歌手</td>\n<td>下载次数</td>\n<td>上传者</td>\n<td>下载</td>\n</tr>\n";
    html += renderRows(rows);
    html += "</table>\n";
    // An empty result still has the table with its heading row, and the message follows after it.
    if (rows.empty()) {
        html += "<p class=\"no_result\">没有找到相关歌词，请换个关键字试试。</p>\n";
    }
    html += "<div class=\"footer\">千千歌词 版权所有</div>\n";
    return html + Html::tail();
}

}  // namespace sample_site
