#pragma once

#include "terminal/TerminalSession.h"
#include "view/LyricsView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// The lyrics view in a terminal: the line being sung highlighted, on the row below as many of
// the next lines as fit the terminal's width in character cells, and a footer with the clock
// and the keys, advancing in real time.
class TerminalLyricsView {
public:
    explicit TerminalLyricsView(std::shared_ptr<const LyricsWithWordTimes> lyrics);

    // The next lines that fit `columns` cells, blank ones left out, kSeparator between them; the
    // last one shown cut with an ellipsis when it does not fit whole.
    static std::string nextRow(const std::vector<std::string>& next, unsigned short columns);

    // "mm:ss / mm:ss  Ctrl-C quits, Ctrl-Z suspends": the position and where showing stops.
    static std::string footer(double position, double end);

    // The frame as three terminal rows of at most `columns` cells each (the current line, the
    // next ones, the footer), drawn in place: highlighted and dimmed when styled, marked with
    // "> " when uncoloured; control characters of the lines become spaces. A blank current
    // line shows as none.
    static std::string render(const LyricsView::Frame& frame, std::string_view footer, unsigned short columns,
                              TerminalSession::Style style);
    // Only the two rows of the lines, drawn the same way, for a view with rows of its own.
    static std::string rows(const LyricsView::Frame& frame, unsigned short columns, TerminalSession::Style style);

    // Plays on the terminal from `from` seconds until LyricsView::end(), or until SIGINT or
    // SIGTERM; Ctrl-Z gives the terminal back until the process is continued. 0 when played to
    // the end, 128 + the signal when stopped by one. On a dumb terminal each line is printed
    // once, as it begins.
    int play(double from);

    static constexpr std::string_view kSeparator = " \u00B7 ";

private:
    // The two rows of the lines, ending on the second.
    static std::string linesRows(const LyricsView::Frame& frame, unsigned short columns, TerminalSession::Style style);

    // The rows of the lines, then the footer below them, ending on the first row.
    static std::string withFooter(std::string rows, std::string_view footer, unsigned short columns,
                                  TerminalSession::Style style);

    // What to write for the position: the rows in place, or a dumb terminal's next line.
    std::string screenAt(double position, double end, TerminalSession::Style style);

    // The rows of the lines last drawn, and what they were drawn from.
    struct Drawn {
        LyricsView::Frame frame;
        unsigned short columns;
        std::string rows;
    };

    LyricsView view_;
    std::optional<Drawn> drawn_;
};

}  // namespace quillo
