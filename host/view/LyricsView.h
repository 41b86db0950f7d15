#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRVLyrics;

namespace quillo {

// What the lyrics show at a moment: the line being sung and as many of the next lines as fit a
// strip of a given width. Every view (the terminal's, the window's) draws these frames.
class LyricsView {
public:
    struct Frame {
        std::optional<std::string> current;  // none before the first line has begun
        std::vector<std::string> next;
        bool operator==(const Frame&) const = default;
    };

    explicit LyricsView(std::shared_ptr<const TRVLyrics> lyrics);

    // What is shown at the position (seconds after the clock zero) in a strip `width` units of
    // the regular lyrics font wide: the last line begun, and the lines that fit after it.
    Frame frameAt(double position, float width) const;
    // The same with at most `count` next lines, for a view that measures them itself.
    Frame frameWithNext(double position, size_t count) const;

    // Where showing stops: one second before the song's end when the document has a duration;
    // else the last line stays for the mean pause between the lines (kLoneLinePause when there
    // is one line).
    double end() const;

    static constexpr double kLoneLinePause = 4.0;

private:
    std::shared_ptr<const TRVLyrics> lyrics_;
};

}  // namespace quillo
