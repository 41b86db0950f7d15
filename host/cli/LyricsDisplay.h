#pragma once

#include "cli/JsonOutput.h"
#include "platform/clock/ClockFormatter.h"
#include "trv/TRVLyricsTuple.h"

#include <nlohmann/json.hpp>

#include <ostream>

class TRVLyrics;

namespace quillo::cli {

// How the commands show the lines of lyrics documents. A document is handed to the greetings
// (Greetings::bless) by the command before it is shown here.
class LyricsDisplay {
public:
    // Prints "[mm:ss.ff] text" for each line, one a row, in large blocks; the texts as
    // TerminalText makes them fit for a terminal.
    static void printTimed(const TRVLyricsTupleList& lines, std::ostream& out);
    // The same for the document's active list, which is not copied (a file may hold many lines).
    static void printTimed(const TRVLyrics& lyrics, std::ostream& out);

    // [{"time": seconds, "clock": "mm:ss.ff", "text": line}, ...]
    static nlohmann::ordered_json json(const TRVLyricsTupleList& lines);
    // The same array written line by line, for lists too long to hold as JSON.
    static void writeJson(const TRVLyricsTupleList& lines, JsonOutput& out);

private:
    // {"time": 0.0, "clock": "", "text": ""}, which fillEntry sets to a line's.
    static nlohmann::ordered_json lineEntry();
    static void fillEntry(nlohmann::ordered_json& entry, const TRVLyricsTuple& tuple, const platform::ClockFormatter& clock);
};

}  // namespace quillo::cli
