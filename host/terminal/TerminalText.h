#pragma once

#include "platform/net/URL.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// Text made fit to print on a terminal: the one rule of ShowableText, with the absent values
// that commands print in place of a text or an address.
class TerminalText {
public:
    // Appends the text, made fit, to `out`.
    static void append(std::string& out, std::string_view text);

    // The text made fit.
    static std::string shown(std::string_view text);
    // The text, or the address's text, made fit; `absent` when there is none.
    static std::string shown(const std::optional<std::string>& text, std::string_view absent);
    static std::string shown(const std::optional<platform::URL>& url, std::string_view absent);
};

}  // namespace quillo
