#pragma once

#include "desktop/WordTiming.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TRVLyrics;
class TRVLyricsTuple;

namespace quillo::desktop {

// A lyrics document as the window shows it: its lines hold their text without word tags and
// control characters, as it is drawn, so the layout queries measure what is drawn; the word
// times are kept beside them.
class ShownLyrics {
public:
    // Parses the LRC text with its own offset tag, or with the offset given; none when the
    // parser refuses it (the document's state key in `refused`).
    static std::shared_ptr<ShownLyrics> fromText(std::string text, std::string& refused,
                                                 std::optional<double> offset = std::nullopt);
    // Takes a parsed document as it is, taking word tags out of its lines.
    explicit ShownLyrics(std::shared_ptr<TRVLyrics> lyrics);

    const TRVLyrics& lyrics() const { return *lyrics_; }
    TRVLyrics& lyrics() { return *lyrics_; }

    // The [ti:] and [ar:] tags of the text, empty when it has none.
    const std::string& title() const { return title_; }
    const std::string& artist() const { return artist_; }

    // The word times of the line (moved by the document's offset), none for a line without.
    const WordTiming* wordsOf(const TRVLyricsTuple& line) const;

    // The index into the active line list of the last line begun at the position (seconds
    // from the clock zero); none before the first line.
    std::optional<uint32_t> currentIndex(double seconds) const;

private:
    void makeLinesShowable();
    void readTags(std::string_view text);

    std::shared_ptr<TRVLyrics> lyrics_;
    std::unordered_map<const TRVLyricsTuple*, WordTiming> words_;
    std::string title_;
    std::string artist_;
};

}  // namespace quillo::desktop
