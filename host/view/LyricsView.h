#pragma once

#include "view/LyricsWithWordTimes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// What the lyrics show at a moment: the line being sung and as many of the next lines as fit a
// strip of a given width. Every view (the terminal's, follow's, the status bar's, the window's)
// asks these questions here.
class LyricsView {
public:
    struct Frame {
        std::optional<std::string> current;  // none before the first line; lines begun together joined
        std::vector<std::string> next;
        bool operator==(const Frame&) const = default;
    };
    // The line being sung, with its words when it is word-timed. Lines that begin at the same
    // time (an original and its translation) are sung together: all of them are the line.
    struct Line {
        uint32_t index;  // into the active line list: the last of the lines begun at `time`
        double time;     // when it begins, on the lyrics' clock
        std::string text;                // the lines joined by kTogether
        std::vector<std::string> lines;  // each of them, blank ones left out unless all are
        std::vector<WordTiming::Sung> words;
    };
    static constexpr std::string_view kTogether = " / ";

    explicit LyricsView(std::shared_ptr<const LyricsWithWordTimes> lyrics);

    // The line begun at the position (seconds after the clock zero); none before the first.
    std::optional<Line> lineAt(double position) const;

    // What is shown at the position in a strip `width` units of the regular lyrics font wide:
    // the last line begun, and the lines that fit after it.
    Frame frameAt(double position, float width) const;
    // The same with at most `count` next lines, for a view that measures them itself.
    Frame frameWithNext(double position, size_t count) const;

    // Where showing stops: one second before the song's end when the document has a duration;
    // else the last line stays for the mean pause between the lines (kLoneLinePause when there
    // is one line).
    double end() const;

    static constexpr double kLoneLinePause = 4.0;

private:
    static Line lineOf(const LyricsWithWordTimes& lyrics, const std::vector<std::shared_ptr<TRVLyricsTuple>>& lines,
                       uint32_t index);
    static Frame frameOf(const LyricsWithWordTimes& lyrics, const std::vector<std::shared_ptr<TRVLyricsTuple>>& lines, std::optional<uint32_t> current,
                         uint32_t count);

    std::shared_ptr<const LyricsWithWordTimes> lyrics_;
};

}  // namespace quillo
