#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One HTTP response head; a redirect chain gives one per response.
struct URLResponse {
    long statusCode = 0;
    std::string url;  // the address this response came from
    std::vector<std::pair<std::string, std::string>> headers;  // name, value; in arrival order

    // The value of the first header of that name (compared without regard to case).
    std::optional<std::string> header(std::string_view name) const;

    // The charset named by Content-Type, e.g. "gb2312"; none when it names none.
    std::optional<std::string> textEncodingName() const;
};

}  // namespace platform
