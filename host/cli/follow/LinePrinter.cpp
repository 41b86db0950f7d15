#include "cli/follow/LinePrinter.h"

#include "cli/JsonOutput.h"

#include <nlohmann/json.hpp>

namespace quillo::cli {
namespace {

std::string dumped(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string jsonRow(const LineState& state) {
    const auto& line = state.line;
    nlohmann::ordered_json words = nlohmann::ordered_json::array();
    for (const auto& word : line ? line->words : std::vector<WordTiming::Sung>{}) {
        words.push_back({{"text", word.text}, {"begin", JsonOutput::seconds(word.begin)}, {"end", JsonOutput::seconds(word.end)}});
    }
    nlohmann::ordered_json row = {{"title", state.title},
                                  {"artist", state.artist},
                                  {"source", state.source},
                                  {"status", LineState::word(state.playback)},
                                  {"time", JsonOutput::seconds(state.position)},
                                  {"text", state.text()},
                                  {"instrumental", state.instrumental},
                                  {"lines", line ? line->lines : std::vector<std::string>{}},
                                  {"words", std::move(words)}};
    // Only while it is so: the rows of users who read the fields above keep their shape.
    if (state.looking) row["looking"] = true;
    return dumped(row);
}

// What the bar shows on hovering: the track, and where its lyrics came from.
std::string tooltipOf(const LineState& state) {
    std::string tooltip = state.title;
    if (!state.artist.empty()) tooltip += (tooltip.empty() ? "" : " \u2014 ") + state.artist;
    if (!state.source.empty()) tooltip += (tooltip.empty() ? "" : "\n") + ("lyrics: " + state.source);
    if (state.looking) tooltip += ", without timing; still looking for timed lyrics";
    return tooltip;
}

// waybar takes a list of classes as well as one: "looking" joins the status only while it is so.
nlohmann::ordered_json classOf(const LineState& state) {
    const std::string_view playback = LineState::word(state.playback);
    if (!state.looking) return playback;
    return nlohmann::ordered_json::array({playback, "looking"});
}

std::string waybarRow(const LineState& state) {
    const std::string_view playback = LineState::word(state.playback);
    return dumped({{"text", state.text()}, {"tooltip", tooltipOf(state)}, {"class", classOf(state)}, {"alt", playback}});
}

}  // namespace

LinePrinter::LinePrinter(Shape shape, std::optional<LineFormat> format) : shape_(shape), format_(std::move(format)) {}

std::optional<std::string> LinePrinter::rowFor(const LineState& state) {
    std::string shown = row(state);
    std::string key = identity(state, shown);
    if (key == printed_) return std::nullopt;
    printed_ = std::move(key);
    return shown;
}

std::string LinePrinter::row(const LineState& state) const {
    switch (shape_) {
    case Shape::json: return jsonRow(state);
    case Shape::waybar: return waybarRow(state);
    case Shape::format: return format_ ? format_->render(state) : state.text();
    case Shape::text: break;
    }
    return state.text();
}

std::string LinePrinter::identity(const LineState& state, const std::string& row) const {
    // The same line of the same track once, however often the clock is looked at.
    std::string key = state.trackId + '\n' + (state.line ? std::to_string(state.line->time) : "") + '\n';
    if (shape_ != Shape::json) return key + row;
    // The JSON row tells the time it is printed at: the rest of it says whether it is due.
    return key + state.title + '\n' + state.artist + '\n' + state.source + '\n' +
           std::string(LineState::word(state.playback)) + '\n' + state.text() + (state.looking ? "\nlooking" : "");
}

}  // namespace quillo::cli
