#include "cli/LyricsDisplay.h"

#include "cli/Greetings.h"
#include "platform/clock/ClockFormatter.h"
#include "trv/TRVLyrics.h"

namespace quillo::cli {

TRVLyricsTupleList LyricsDisplay::shownLines(TRVLyrics& lyrics) {
    Greetings::bless(lyrics);
    return lyrics.allTuples();
}

std::string LyricsDisplay::timedText(const TRVLyricsTupleList& lines) {
    const platform::ClockFormatter clock;
    std::string text;
    for (const auto& tuple : lines) {
        text.append("[").append(clock.format(tuple->time())).append("] ").append(tuple->line()).append("\n");
    }
    return text;
}

nlohmann::ordered_json LyricsDisplay::json(const TRVLyricsTupleList& lines) {
    const platform::ClockFormatter clock;
    auto array = nlohmann::ordered_json::array();
    for (const auto& tuple : lines) {
        const platform::ClockPoint time = tuple->time();
        array.push_back({{"time", time.seconds()}, {"clock", clock.format(time)}, {"text", tuple->line()}});
    }
    return array;
}

}  // namespace quillo::cli
