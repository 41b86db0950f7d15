#pragma once

#include "trv/TRVLyricsTuple.h"

#include <nlohmann/json.hpp>

#include <string>

class TRVLyrics;

namespace quillo::cli {

// How the lookup commands show lyrics documents.
class LyricsDisplay {
public:
    // The lines to show of a document: its `tuples` field, after the greetings have blessed it
    // (Greetings::bless). Every document that `quillo find` and `quillo demo` show comes here.
    static TRVLyricsTupleList shownLines(TRVLyrics& lyrics);

    // "[mm:ss.ff] text" for each line, one a row.
    static std::string timedText(const TRVLyricsTupleList& lines);

    // [{"time": seconds, "clock": "mm:ss.ff", "text": line}, ...]
    static nlohmann::ordered_json json(const TRVLyricsTupleList& lines);
};

}  // namespace quillo::cli
