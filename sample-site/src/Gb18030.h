#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sample_site {

// The sites' encoding. Pages are written in it and search forms arrive in it.
class Gb18030 {
public:
    // UTF-8 text as GB18030 bytes (every Unicode character has a GB18030 form).
    static std::string encode(std::string_view utf8);
    // GB18030 bytes as UTF-8 text; none when a byte sequence is not GB18030.
    static std::optional<std::string> decode(std::string_view bytes);
};

}  // namespace sample_site
