#pragma once

// A plain libcurl client and a GB18030 codec (glibc's iconv) for the site's tests: independent
// of the site's own code, so that they check it rather than agree with it.

#include <optional>
#include <string>
#include <string_view>

namespace sample_site::testing {

struct Fetched {
    bool transferred = false;  // false: the transfer failed (connection closed, refused, ...)
    long status = 0;
    std::string body;
};

Fetched get(const std::string& url);
Fetched post(const std::string& url, const std::string& body);

// UTF-8 text as GB18030 bytes; GB18030 bytes as UTF-8 (none when they are no GB18030).
std::string toGb18030(std::string_view utf8);
std::optional<std::string> fromGb18030(std::string_view bytes);

// The search form body for a title and an artist, as the lyrics finder posts it: each part in
// GB18030 with every byte outside the unreserved set percent-escaped.
std::string searchBody(std::string_view title, std::string_view artist);

}  // namespace sample_site::testing
