#pragma once

#include <string>
#include <string_view>

namespace quillo {

// Text that came from pages, files or bundles, made fit to show in any view: every C0 and C1
// control character (the ESC of an escape sequence, CR, TAB, DEL included) becomes a space,
// every bidi control (which would reorder what follows it) is left out, and every malformed
// UTF-8 sequence becomes U+FFFD, so what is shown is valid UTF-8 that cannot steer a terminal
// and is drawn as it is measured. JSON output needs none of this: JSON escapes controls itself.
class ShowableText {
public:
    // Appends the text, made fit, to `out`.
    static void append(std::string& out, std::string_view text);
    // The text made fit.
    static std::string of(std::string_view text);
};

}  // namespace quillo
