#include "cli/LyricsDisplay.h"

#include "cli/JsonOutput.h"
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
        const platform::ClockPoint time = tuple->time();
        array.push_back({{"time", JsonOutput::seconds(time.seconds())}, {"clock", clock.format(time)}, {"text", tuple->line()}});
    }
    return array;
}

}  // namespace quillo::cli
