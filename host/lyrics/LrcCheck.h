#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

// What the LRC parse of a text drops, or where it ends or refuses it, with the line of the text
// and why. A reader of its own that walks the text by the parser's rules, so that the parse
// itself stays as it is; its count of lines agrees with the parse's.
class LrcCheck {
public:
    struct Finding {
        enum class Kind { dropped, ended, refused };
        Kind kind;
        size_t line;       // from 1; 0 for the text as a whole
        std::string item;  // the tag and the start of its text, as the text has them
        std::string why;
    };

    bool accepted = false;  // whether the parse takes the text
    size_t lines = 0;       // the lines it makes
    std::vector<Finding> findings;

    // The text parsed with its own offset tag, or with the offset given.
    static LrcCheck of(const std::string& text, std::optional<double> offset = std::nullopt);

    // Whether anything of the text is lost: an item dropped, text after the parse's end, or the
    // whole text refused.
    bool lostAnything() const { return !findings.empty(); }
};

}  // namespace quillo
