#pragma once

#include "platform/net/URL.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// Text that came from pages, files or bundles, made fit to print on a terminal: every C0 and
// C1 control character (the ESC of an escape sequence, CR, TAB, DEL included) becomes a space,
// every bidi control (which would reorder what follows it on the screen) is left out, and every
// malformed UTF-8 sequence becomes U+FFFD, so what is printed is valid UTF-8 that cannot steer
// the terminal. JSON output needs none of this: JSON escapes controls itself.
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
