/*
 * Turns timed lyrics lines into terminal rows or into JSON entries. Both row printers feed one
 * buffered printer, which batches its writes and hands over the rest when it goes out of scope.
 * Both JSON forms draw on one walk over the lines, so an entry has the same time, clock and text
 * whether the array is built in memory or written as it goes.
 */
#include "cli/LyricsDisplay.h"

#include "platform/clock/ClockFormatter.h"
#include "terminal/TerminalText.h"
#include "trv/TRVLyrics.h"

namespace quillo::cli {
namespace {

// Gathers the timed lines into blocks, each written whole.
class TimedPrinter {
public:
    // Room for two blocks lets the line that crosses the limit be finished without moving the
    // buffer, as long as that line adds less than one more block.
    explicit TimedPrinter(std::ostream& out) : out_(out) { text_.reserve(2 * block); }
    // The last, partly filled block goes out here, so the output is complete only once the printer
    // is destroyed. A copy would write the pending text a second time, hence no copying.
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
    auto array = nlohmann::ordered_json::array();
    forEachEntry(lines, [&array](double time, std::string_view clock, std::string_view text) {
        // Three pairs that each begin with a string make nlohmann build an object, with the keys
        // in this order, and not an array of arrays.
        array.push_back({{"time", time}, {"clock", clock}, {"text", text}});
    });
    return array;
}

// The same entries, each field written as it is made.
void LyricsDisplay::writeJson(const TRVLyricsTupleList& lines, JsonOutput& out) {
    out.beginArray();
    forEachEntry(lines, [&out](double time, std::string_view clock, std::string_view text) {
        out.beginObject();
        out.key("time");
        out.number(time);
        out.key("clock");
        out.text(clock);
        out.key("text");
        out.text(text);
        out.end();
    });
    out.end();
}

// The clock view handed to visit points into a buffer that the next line overwrites, so a visitor
// must write or copy it before it returns.
void LyricsDisplay::forEachEntry(const TRVLyricsTupleList& lines, const EntryVisitor& visit) {
    const platform::ClockFormatter clock;
    std::string shown;  // the clock text, its room kept from line to line
    for (const auto& tuple : lines) {
        const platform::ClockPoint time = tuple->time();
        shown.clear();
        clock.appendFormatted(shown, time);
        tuple->withLine([&](std::string_view line) { visit(JsonOutput::seconds(time.seconds()), shown, line); });
    }
}

}  // namespace quillo::cli
