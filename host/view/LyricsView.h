#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRVLyrics;

namespace quillo::cli {

// The lyrics view in a terminal: the line being sung highlighted and, on the row below, as
// many of the next lines as fit the terminal's width, advancing in real time.
class LyricsView {
public:
    struct Frame {
        std::optional<std::string> current;  // none before the first line has begun
        std::vector<std::string> next;
    };

    explicit LyricsView(std::shared_ptr<const TRVLyrics> lyrics);

    // What is shown at the position (seconds after the clock zero) in a strip `width` units of
    // the regular lyrics font wide: the last line begun, and the lines that fit after it.
    Frame frameAt(double position, float width) const;

    // The frame as two terminal rows of at most `columns` cells each, the current line
    // highlighted and the next ones dimmed; control characters of the lines become spaces.
    static std::string render(const Frame& frame, unsigned short columns);

    // Where playing stops: one second before the song's end when the document has a duration,
    // else the start of its last line.
    double end() const;

    // Plays on the terminal from `from` seconds until end(), or until SIGINT or SIGTERM.
    // 0 when played to the end, 128 + the signal when stopped by one.
    int play(double from) const;

private:
    std::shared_ptr<const TRVLyrics> lyrics_;
};

}  // namespace quillo::cli
