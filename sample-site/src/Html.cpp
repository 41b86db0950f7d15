/*
 * Supplies the shared frame of the HTML pages and the escaping of text put into them; everything
 * stays UTF-8 here, although the head already declares gb18030.
 */
#include "Html.h"

namespace sample_site {

std::string Html::escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // Each input character is read once and replacements are not read again, so "a<b" gives
        // "a&lt;b", not "a&amp;lt;b".
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string Html::head(std::string_view title) {
    return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\n"
           "<html>\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb18030\">\n"
           "<title>" + escape(title) + "</title>\n"
           "</head>\n<body>\n";
}

const std::string& Html::tail() {
    static const std::string tail = "</body>\n</html>\n";
    return tail;
}

}  // namespace sample_site
