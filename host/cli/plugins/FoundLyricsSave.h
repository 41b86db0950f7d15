#pragma once

#include "plugins/FinderLookup.h"

#include <optional>
#include <string>

namespace quillo::cli {

// What `quillo find --save [FILE] [--pick N]` keeps of an answered search: the lyrics found for
// the song, or the lyrics of candidate N (counted from 1, as listed), as UTF-8 LRC text written
// atomically to FILE, or without FILE to the song's file in the lyrics cache, where `quillo
// follow` looks first before it searches.
class FoundLyricsSave {
public:
    // Writes the text and says where on standard error; false, with the reason there, when there
    // is nothing to keep (no lyrics found, no candidate N) or the write fails.
    static bool save(const FinderLookup::Answer& result, const std::string& title, const std::string& artist,
                     std::optional<unsigned> pick, const std::optional<std::string>& file);

private:
    // The text to keep, or none with the reason in `error`.
    static std::optional<std::string> chosenText(const FinderLookup::Answer& result, std::optional<unsigned> pick,
                                                 std::string& error);
};

}  // namespace quillo::cli
