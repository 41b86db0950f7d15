/*
 * Checks, row by row, how a response finds its charset in the Content-Type header, and that a
 * missing or empty one counts as none.
 */
#include "platform/net/URLResponse.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(URLResponseTest, TextEncodingNameComesFromTheContentTypeCharset) {
    struct Row {
        const char* contentType;
        std::optional<std::string> charset;
    };
    // The value keeps its case but loses its quotes. A "charset=" inside another parameter's
    // quoted value is not taken for the real one.
    const Row rows[] = {
        {"text/html; charset=gb2312",                      "gb2312"},
        {"text/html;charset=GBK",                          "GBK"},
        {"text/html; CHARSET = \"utf-8\" ",                "utf-8"},
        {"text/html; boundary=x; charset=big5",            "big5"},
        {"text/html; foo=\"charset=x\"; charset=big5",     "big5"},
        {"text/html",                                      std::nullopt},
        {"text/html; charset=",                            std::nullopt},
        {"text/html; charset=\"\"",                        std::nullopt},
        {"text/html; format=flowed",                       std::nullopt},
    };
    for (const Row& row : rows) {
        URLResponse response;
        // The lower-case name, in second place, shows that the lookup ignores case and position.
        response.headers = {{"Server", "x"}, {"content-type", row.contentType}};
        EXPECT_EQ(response.textEncodingName(), row.charset) << row.contentType;
    }
    EXPECT_EQ(URLResponse().textEncodingName(), std::nullopt);
}

}  // namespace
}  // namespace platform
