#pragma once

#include "cli/follow/LineFormat.h"
#include "cli/follow/LineState.h"

#include <optional>
#include <string>

namespace quillo::cli {

// The rows of `follow --line` in the shape asked for, each printed once: a row is due when a
// new line begins or anything else it shows changes.
class LinePrinter {
public:
    enum class Shape {
        text,    // the line's text
        json,    // {"title", "artist", "source", "status", "time", "text", "instrumental", "lines", "words"},
                 // and "looking" while untimed lyrics stand in for timed ones still asked for
        waybar,  // {"text", "tooltip", "class", "alt"}, as waybar's custom module reads it
        format,  // a --format template
    };

    explicit LinePrinter(Shape shape, std::optional<LineFormat> format = std::nullopt);

    // The row for the state when it is due; none when it says what was printed last.
    std::optional<std::string> rowFor(const LineState& state);

private:
    std::string row(const LineState& state) const;
    std::string identity(const LineState& state, const std::string& row) const;

    Shape shape_;
    std::optional<LineFormat> format_;
    std::optional<std::string> printed_;
};

}  // namespace quillo::cli
