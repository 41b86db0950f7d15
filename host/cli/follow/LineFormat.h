#pragma once

#include "cli/follow/LineState.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillo::cli {

// A --format template for the status bar's line, in the braces of waybar's formats: text with
// fields ({title}, {artist}, {text}, {source}, {status}) put in, "{{" and "}}" for braces.
class LineFormat {
public:
    // The template read; none, with `error` saying why, for an unknown field or a lone brace.
    static std::optional<LineFormat> parse(std::string_view pattern, std::string& error);

    // The row for the state: each field's text (LineState's), the rest as written.
    std::string render(const LineState& state) const;

    // The fields, as the help lists them.
    static std::string fieldList();

private:
    enum class Field { none, title, artist, text, source, status };
    struct Piece {
        std::string literal;  // before the field
        Field field = Field::none;
    };
    // Each field by its name, in the order the help lists them.
    static const std::array<std::pair<std::string_view, Field>, 5>& fields();
    static std::optional<Field> fieldNamed(std::string_view name);
    static std::string valueOf(Field field, const LineState& state);

    std::vector<Piece> pieces_;
};

}  // namespace quillo::cli
