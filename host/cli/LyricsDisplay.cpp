#include "cli/LyricsDisplay.h"

#include "platform/clock/ClockFormatter.h"
#include "terminal/TerminalText.h"
#include "trv/TRVLyrics.h"

namespace quillo::cli {
namespace {

// Gathers the timed lines into blocks, each written whole.
class TimedPrinter {
public:
    explicit TimedPrinter(std::ostream& out) : out_(out) { text_.reserve(2 * block); }
    ~TimedPrinter() { flush(); }
    TimedPrinter(const TimedPrinter&) = delete;
    TimedPrinter& operator=(const TimedPrinter&) = delete;

    void add(const TRVLyricsTuple& tuple) {
        text_ += '[';
        clock_.appendFormatted(text_, tuple.time());
        text_.append("] ");
        tuple.withLine([this](std::string_view line) { TerminalText::append(text_, line); });
        text_ += '\n';
        if (text_.size() >= block) flush();
    }

private:
    static constexpr size_t block = 1 << 16;

    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

    std::ostream& out_;
    const platform::ClockFormatter clock_;
    std::string text_;
};

}  // namespace

void LyricsDisplay::printTimed(const TRVLyricsTupleList& lines, std::ostream& out) {
    TimedPrinter printer(out);
    for (const auto& tuple : lines) printer.add(*tuple);
}

void LyricsDisplay::printTimed(const TRVLyrics& lyrics, std::ostream& out) {
    TimedPrinter printer(out);
    lyrics.forEachTuple([&printer](const TRVLyricsTuple& tuple) { printer.add(tuple); });
}

nlohmann::ordered_json LyricsDisplay::json(const TRVLyricsTupleList& lines) {
    const platform::ClockFormatter clock;
    auto array = nlohmann::ordered_json::array();
    for (const auto& tuple : lines) {
        nlohmann::ordered_json entry = lineEntry();
        fillEntry(entry, *tuple, clock);
        array.push_back(std::move(entry));
    }
    return array;
}

// The same entries as json(), each field written as it is made.
void LyricsDisplay::writeJson(const TRVLyricsTupleList& lines, JsonOutput& out) {
    const platform::ClockFormatter clock;
    std::string shown;  // the clock text, its room kept from line to line
    out.beginArray();
    for (const auto& tuple : lines) {
        const platform::ClockPoint time = tuple->time();
        shown.clear();
        clock.appendFormatted(shown, time);
        out.beginObject();
        out.key("time");
        out.number(JsonOutput::seconds(time.seconds()));
        out.key("clock");
        out.text(std::string_view(shown));
        out.key("text");
        tuple->withLine([&out](std::string_view line) { out.text(line); });
        out.end();
    }
    out.end();
}

nlohmann::ordered_json LyricsDisplay::lineEntry() { return {{"time", 0.0}, {"clock", ""}, {"text", ""}}; }

void LyricsDisplay::fillEntry(nlohmann::ordered_json& entry, const TRVLyricsTuple& tuple,
                              const platform::ClockFormatter& clock) {
    const platform::ClockPoint time = tuple.time();
    entry["time"] = JsonOutput::seconds(time.seconds());
    auto& shown = entry["clock"].get_ref<std::string&>();
    shown.clear();
    clock.appendFormatted(shown, time);
    tuple.withLine([&entry](std::string_view line) { entry["text"].get_ref<std::string&>().assign(line); });
}

}  // namespace quillo::cli
