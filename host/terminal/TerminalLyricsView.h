#pragma once

#include "view/LyricsView.h"

#include <memory>
#include <string>

class TRVLyrics;

namespace quillo {

// The lyrics view in a terminal: the line being sung highlighted and, on the row below, as
// many of the next lines as fit the terminal's width, advancing in real time.
class TerminalLyricsView {
public:
    explicit TerminalLyricsView(std::shared_ptr<const TRVLyrics> lyrics);

    // The frame as two terminal rows of at most `columns` cells each, the current line
    // highlighted and the next ones dimmed; control characters of the lines become spaces.
    static std::string render(const LyricsView::Frame& frame, unsigned short columns);

    // Plays on the terminal from `from` seconds until LyricsView::end(), or until SIGINT or
    // SIGTERM. 0 when played to the end, 128 + the signal when stopped by one.
    int play(double from) const;

private:
    LyricsView view_;
};

}  // namespace quillo
