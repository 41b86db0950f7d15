#include "cli/LyricsDisplay.h"

#include "cli/Greetings.h"
#include "platform/clock/ClockFormatter.h"
#include "trv/TRVLyrics.h"

namespace quillo::cli {

TRVLyricsTupleList LyricsDisplay::shownLines(TRVLyrics& lyrics) {
    Greetings::bless(lyrics);
    return lyrics.allTuples();
}

void LyricsDisplay::printTimed(const TRVLyricsTupleList& lines, std::ostream& out) {
    constexpr size_t block = 1 << 16;
    const platform::ClockFormatter clock;
    std::string text;
    text.reserve(2 * block);
    for (const auto& tuple : lines) {
        text.append("[").append(clock.format(tuple->time())).append("] ");
        tuple->appendLine(text);
        text += '\n';
        if (text.size() >= block) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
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
