#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sample_site {

// What the server sends for one request; SampleSite turns it into the HTTP response.
struct Reply {
    int status = 200;
    std::string contentType;
    std::string body;
    bool failsTransfer = false;  // headers go out, then the connection closes mid-body
    std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Type

    // An HTML page written in UTF-8, sent in GB18030.
    static Reply page(std::string_view utf8Html, int status = 200);
    // A plain text written in UTF-8, sent in GB18030.
    static Reply text(std::string_view utf8Text);
    static Reply bytes(std::string body, std::string contentType);
    // A success with an empty body.
    static Reply emptyPage();
    // A page of bytes that are no GB18030.
    static Reply undecodablePage();
    // A small page saying there is no such page, with status 404.
    static Reply notFound();
    // Status 404 and no body at all.
    static Reply emptyNotFound();
    static Reply failedTransfer();
};

}  // namespace sample_site
