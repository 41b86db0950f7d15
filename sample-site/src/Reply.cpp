/*
 * Builds the kinds of answer the sites give, as plain values that are sent elsewhere. Pages and
 * texts are turned from UTF-8 into GB18030 here, while bytes() passes its body on unchanged.
 */
#include "Reply.h"

#include "Gb18030.h"
#include "Html.h"

namespace sample_site {

Reply Reply::page(std::string_view utf8Html, int status) {
    // The values follow the field order of Reply: status, content type, body, failsTransfer,
    // headers.
    return {status, "text/html; charset=gb18030", Gb18030::encode(utf8Html), false, {}};
}

Reply Reply::text(std::string_view utf8Text) {
    return {200, "text/plain; charset=gb18030", Gb18030::encode(utf8Text), false, {}};
}

Reply Reply::bytes(std::string body, std::string contentType) {
    return {200, std::move(contentType), std::move(body), false, {}};
}

Reply Reply::emptyPage() { return bytes({}, "text/html; charset=gb18030"); }

// 0xFF never occurs in GB18030 (nor in UTF-8).
Reply Reply::undecodablePage() { return bytes(std::string(256, '\xff'), "text/html; charset=gb18030"); }

Reply Reply::notFound() {
    return page(Html::head("页面不存在") + "<p>您访问的页面不存在。</p>\n" + Html::tail(), 404);
}

Reply Reply::emptyNotFound() { return {404, "text/plain", {}, false, {}}; }

// The body stays empty because the flag alone makes the sender break off.
Reply Reply::failedTransfer() { return {200, "text/html; charset=gb18030", {}, true, {}}; }

}  // namespace sample_site
