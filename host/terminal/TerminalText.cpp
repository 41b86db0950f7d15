/*
 * Both optional overloads pass a present value through the plain `shown`, and so through
 * ShowableText. `absent` skips that step and is copied as it stands, so a caller gives text
 * already fit to print.
 */
#include "terminal/TerminalText.h"

#include "view/ShowableText.h"

namespace quillo {

void TerminalText::append(std::string& out, std::string_view text) { ShowableText::append(out, text); }

std::string TerminalText::shown(std::string_view text) { return ShowableText::of(text); }

std::string TerminalText::shown(const std::optional<std::string>& text, std::string_view absent) {
    return text ? shown(*text) : std::string(absent);
}

std::string TerminalText::shown(const std::optional<platform::URL>& url, std::string_view absent) {
    return url ? shown(url->absoluteString()) : std::string(absent);
}

}  // namespace quillo
