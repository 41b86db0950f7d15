/*
 * Turns a --format pattern into a list of pieces once, then fills that list in for each state it
 * is given. Each piece is a stretch of literal text followed by one field, so rendering is a
 * single walk that appends the two in turn. One table of names serves the lookup while parsing and
 * the list shown in the error for an unknown field.
 */
#include "cli/follow/LineFormat.h"

namespace quillo::cli {

// "{artist} - {title}" becomes three pieces: "" with artist, " - " with title, and "" with no
// field.
std::optional<LineFormat> LineFormat::parse(std::string_view pattern, std::string& error) {
    LineFormat format;
    Piece piece;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        const bool doubled = at + 1 < pattern.size() && pattern[at + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            piece.literal += c;
            // Steps over the second brace of the pair, which would otherwise be read again as a
            // brace of its own.
            ++at;
        } else if (c == '}') {
            error = "a } without its { (write }} for a brace)";
            return std::nullopt;
        } else if (c != '{') {
            piece.literal += c;
        } else {
            const size_t close = pattern.find('}', at);
            if (close == std::string_view::npos) {
                error = "a { without its } (write {{ for a brace)";
                return std::nullopt;
            }
            const std::string_view name = pattern.substr(at + 1, close - at - 1);
            // The name must match exactly: "{}", "{Title}" and "{ title }" are all refused as
            // unknown.
            const auto field = fieldNamed(name);
            if (!field) {
                error = "unknown field {" + std::string(name) + "} (the fields: " + fieldList() + ")";
                return std::nullopt;
            }
            piece.field = *field;
            // The exchange leaves an empty piece behind, so the text after this field starts from
            // nothing.
            format.pieces_.push_back(std::exchange(piece, {}));
            at = close;
        }
    }
    // Text after the last field has no field to close it, so it goes in as a piece with
    // Field::none. An empty pattern gives just this piece and renders an empty row.
    format.pieces_.push_back(std::move(piece));
    return format;
}

std::string LineFormat::render(const LineState& state) const {
    std::string row;
    for (const auto& piece : pieces_) row.append(piece.literal).append(valueOf(piece.field, state));
    return row;
}

std::string LineFormat::fieldList() {
    std::string list;
    for (const auto& [name, field] : fields()) list.append(list.empty() ? "" : " ").append("{").append(name).append("}");
    return list;
}

// A new field needs its entry here, the array's size raised in both places, an enumerator, and a
// case in valueOf.
const std::array<std::pair<std::string_view, LineFormat::Field>, 5>& LineFormat::fields() {
    static constexpr std::array<std::pair<std::string_view, Field>, 5> named = {
        {{"title", Field::title}, {"artist", Field::artist}, {"text", Field::text}, {"source", Field::source},
         {"status", Field::status}}};
    return named;
}

std::optional<LineFormat::Field> LineFormat::fieldNamed(std::string_view name) {
    for (const auto& [known, field] : fields())
        if (known == name) return field;
    return std::nullopt;
}

std::string LineFormat::valueOf(Field field, const LineState& state) {
    switch (field) {
    case Field::title: return state.title;
    case Field::artist: return state.artist;
    case Field::text: return state.text();
    case Field::source: return state.source;
    case Field::status: return std::string(LineState::word(state.playback));
    case Field::none: break;
    }
    return "";
}

}  // namespace quillo::cli
