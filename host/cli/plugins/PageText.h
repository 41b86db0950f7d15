#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillo::cli {

// Text as a page wrote it, made readable: its character entities ("&amp;", "&#39;", "&#x4E2D;")
// decoded. The song tree keeps the page's own text; only what is shown to people and the
// names of the files written are decoded.
class PageText {
public:
    static std::string decoded(std::string_view text);
    static std::optional<std::string> decodedIfAny(const std::optional<std::string>& text);
};

}  // namespace quillo::cli
