#pragma once

#include "cli/JsonOutput.h"
#include "trv/TRVLyricsTuple.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string_view>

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
    // Each line's entry: its time in seconds (to the millisecond), its clock text and its text.
    using EntryVisitor = std::function<void(double time, std::string_view clock, std::string_view text)>;
    static void forEachEntry(const TRVLyricsTupleList& lines, const EntryVisitor& visit);
};

}  // namespace quillo::cli
