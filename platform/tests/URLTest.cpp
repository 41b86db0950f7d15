/*
 * Runs a table of texts through URL::parse and checks two things about each result: the host it
 * reports, and that a text which parses comes back unchanged from absoluteString(). The rows go
 * from accepted texts to refused ones, grouped by the rule they break. Rows share no state, so
 * their order doesn't matter and a new case needs only a line of its own. A refused row proves
 * something only if it breaks a single rule.
 */
#include "platform/net/URL.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

// A text is a URL when it is a well-formed absolute URI; nothing is escaped for the caller.
TEST(URLParseTest, OnlyWellFormedURIsAreURLs) {
    // Several rows work in pairs around a limit: port 65535 parses and 65536 doesn't, and a zone
    // after %25 is accepted in fe80::1%25eth0 but refused when nothing follows the %25. Keep both
    // halves when changing one, or the limit is no longer pinned.
    const struct {
        std::string text;
        std::optional<std::string> host;  // none: no URL at all
    } rows[] = {
        {"http://www.qianqianlrc.com/asp/lrc.asp?id=1",         "www.qianqianlrc.com"},
        {"HTTP://Music.Yueku.COM:8080/yueku/m/118001.html",     "music.yueku.com"},
        {"http://music.localhost/yueku/m/%E6%99%9A.html",        "music.localhost"},
        {"http://music.localhost/%e6%99%9a.html",                "music.localhost"},
        {"http://[::1]:8080/a",                                  "[::1]"},
        {"http://user:pw@127.0.0.1/",                            "127.0.0.1"},
        {"http://h/p;x=1/a:b@c!$&'()*+,=-._~?q=/?#frag/?",       "h"},
        {"http:///etc/passwd",                                   ""},
        {"svn+ssh://h.localhost/r",                              "h.localhost"},
        {"http://[fe80::1%25eth0]:80/",                          "[fe80::1%25eth0]"},
        {"http://h.localhost:/a",                                "h.localhost"},
        {"http://h.localhost:65535/",                            "h.localhost"},
        // Characters a URI cannot hold.
        {"http://www.qianqianlrc.com/asp/lrc.asp?id=1\"",        std::nullopt},
        {"http://music.localhost/yueku/m/晚风.html",              std::nullopt},
        {"http://music.localhost/a b",                           std::nullopt},
        {"http://music.localhost/a\tb",                          std::nullopt},
        {"http://music.localhost/\x7f",                          std::nullopt},
        {" http://music.localhost/",                             std::nullopt},
        {"http://music.localhost/<a>",                           std::nullopt},
        {"http://music.localhost/{a}",                           std::nullopt},
        {"http://music.localhost/a|b",                           std::nullopt},
        {"http://music.localhost/a^b",                           std::nullopt},
        {"http://music.localhost/a`b",                           std::nullopt},
        {"http://music.localhost/a\\b",                          std::nullopt},
        // Escapes of fewer than two hex digits.
        {"http://music.localhost/100%",                          std::nullopt},
        {"http://music.localhost/%E",                            std::nullopt},
        {"http://music.localhost/%zz.html",                      std::nullopt},
        {"http://music.localhost/%4g",                           std::nullopt},
        // Brackets outside an IP literal host, a second fragment mark.
        {"http://music.localhost/a[1]",                          std::nullopt},
        {"http://music.localhost/?a=]",                          std::nullopt},
        {"http://music.localhost/#a#b",                          std::nullopt},
        // No scheme, or a malformed authority.
        {"/asp/lrc.asp?id=1",                                    std::nullopt},
        {"music.localhost/a",                                    std::nullopt},
        {"1http://music.localhost/",                             std::nullopt},
        {"ht_tp://music.localhost/",                             std::nullopt},
        {"http://music.localhost:99999/",                        std::nullopt},
        {"http://music.localhost:65536/",                        std::nullopt},
        {"http://music.localhost:8o/",                           std::nullopt},
        {"http://[::1/",                                         std::nullopt},
        {"http://[::g]/",                                        std::nullopt},
        {"http://[v1.x]/",                                       std::nullopt},
        {"http://[fe80::1%25]/",                                 std::nullopt},
        {"http://:8080/",                                        std::nullopt},
        {"http://a@b@music.localhost/",                          std::nullopt},
        {"http://a!b.localhost/",                                std::nullopt},
        {"http://a%2Eb/",                                        std::nullopt},
        {"",                                                     std::nullopt},
    };
    // EXPECT macros don't stop the loop, so one run reports every row that fails.
    for (const auto& row : rows) {
        const auto url = URL::parse(row.text);
        // Comparing optionals checks acceptance and host together: a text wrongly accepted or
        // wrongly refused fails here, as does a wrong host. The text is printed in quotes so that
        // a leading space or an empty row shows.
        EXPECT_EQ(url ? std::optional(url->host()) : std::nullopt, row.host) << '"' << row.text << '"';
        if (url) { EXPECT_EQ(url->absoluteString(), row.text); }
    }
}

}  // namespace
}  // namespace platform
