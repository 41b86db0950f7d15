#pragma once

#include "lyrics/LrcText.h"
#include "view/WordTiming.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TRVLyrics;
class TRVLyricsTuple;

namespace quillo {

// A lyrics document as every view shows it: its lines hold their text without word tags (and,
// for a view that draws them, without control characters), so that the line queries and the
// layout queries see what is shown; the word times of each word-timed line are kept beside
// it, moved by the document's offset as the line's time is. The document handed in is left as
// it is: lines that change are copies.
class LyricsWithWordTimes {
public:
    enum class Text {
        asWritten,  // word tags out, every other character kept (a terminal or JSON cleans its own)
        asDrawn,    // also fit to draw (ShowableText), as the window measures and draws it
    };

    // Parses the LRC text by the rule of its origin with its own offset tag, or with the offset
    // given; none when the parser refuses it or it holds no timed line (why, in words, in `refused`).
    static std::shared_ptr<LyricsWithWordTimes> fromText(std::string text, lyrics::LrcText::Origin origin,
                                                         std::string& refused, Text shown,
                                                         std::optional<double> offset = std::nullopt);
    LyricsWithWordTimes(std::shared_ptr<TRVLyrics> lyrics, Text shown);

    const TRVLyrics& lyrics() const { return *lyrics_; }
    TRVLyrics& lyrics() { return *lyrics_; }

    // The [ti:] and [ar:] tags of the text, empty when it has none.
    const std::string& title() const { return title_; }
    const std::string& artist() const { return artist_; }

    // The index into the active line list of the last line begun at the position (seconds
    // from the clock zero): a line has begun when the position is its time or later. None
    // before the first line.
    std::optional<uint32_t> lineBegunAt(double seconds) const;
    // The same search in a copy of the active line list that the caller holds already.
    static std::optional<uint32_t> lineBegunIn(const std::vector<std::shared_ptr<TRVLyricsTuple>>& lines,
                                               double seconds);
    // The first of the lines that begin at the time of the line at the index (an original and
    // its translation): they are sung together.
    uint32_t firstTogetherWith(uint32_t index) const;
    static uint32_t firstTogetherIn(const std::vector<std::shared_ptr<TRVLyricsTuple>>& lines, uint32_t index);
    // When the line at the index is over: the next line's start; none for the last line.
    std::optional<double> endOf(uint32_t index) const;

    // The word times of the line at the index, none for a line without.
    const WordTiming* wordsAt(uint32_t index) const;
    // How far the singing of the line at the index has come at the position; none for a line
    // without word times.
    std::optional<WordTiming::Progress> sungAt(uint32_t index, double seconds) const;

private:
    void readTags(std::string_view text);
    void takeOutWordTags(Text shown);

    std::shared_ptr<TRVLyrics> lyrics_;
    std::unordered_map<const TRVLyricsTuple*, WordTiming> words_;
    std::string title_;
    std::string artist_;
};

}  // namespace quillo
