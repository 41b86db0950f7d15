/*
 * Turns one track's outcome into a row, either for reading or for parsing. The text form passes
 * paths and tag texts through TerminalText, while the JSON form hands over the raw strings and
 * leaves the escaping to the library.
 */
#include "cli/fetch/FetchRows.h"

#include "cli/JsonOutput.h"
#include "terminal/TerminalText.h"

#include <nlohmann/json.hpp>

namespace quillo::cli {
namespace {

using Result = fetch::TrackOutcome::Result;

std::string shownPath(const std::filesystem::path& path) { return TerminalText::shown(path.string()); }

// A default-constructed JSON value is null; title, artist and album do not come through here and
// stay "" when empty.
nlohmann::ordered_json orNull(const std::string& text) { return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text); }

}  // namespace

std::string FetchRows::line(const fetch::TrackOutcome& row) {
    std::string text = std::string(fetch::TrackOutcome::nameOf(row.result)) + "  " + shownPath(row.file);
    const bool elsewhere = row.written && *row.written != row.file;  // not the track's own tags
    // A reason together with another file's path turns the arrow into "(not written)", and the
    // reason's own words are then left out of the line.
    if (elsewhere) text += (row.reason.empty() ? " -> " : " -> (not written) ") + shownPath(*row.written);
    if (!row.source.empty()) text += " (" + TerminalText::shown(row.source) + ")";
    if (!row.reason.empty() && !elsewhere) text += ": " + TerminalText::shown(row.reason);
    if (row.namedFromFile) {
        text += " [named from the file: " + TerminalText::shown(row.artist.empty() ? "?" : row.artist) + " - " +
                TerminalText::shown(row.title) + "]";
    }
    return text;
}

std::string FetchRows::json(const fetch::TrackOutcome& row) {
    const nlohmann::ordered_json value = {
        {"file", row.file.string()},
        {"title", row.title},
        {"artist", row.artist},
        {"album", row.album},
        {"duration", JsonOutput::seconds(row.duration)},
        {"namedFromFile", row.namedFromFile},
        {"result", fetch::TrackOutcome::nameOf(row.result)},
        {"source", orNull(row.source)},
        {"written", row.written ? nlohmann::ordered_json(row.written->string()) : nlohmann::ordered_json()},
        {"reason", orNull(row.reason)},
    };
    // An indent of -1 keeps the object on one line. File names may hold bytes that are not UTF-8,
    // on which the default error handler would throw; these are replaced instead.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace quillo::cli
