/*
 * Answers what to show at a position by finding the last line begun and building a line or a frame
 * around it. Each of these queries takes the active line list once and hands it to the static
 * helpers, so the index found and the lines read belong to the same list. A frame takes its
 * current text from the same helper that builds a full line, which keeps lines begun together
 * joined alike in both.
 */
#include "view/LyricsView.h"

#include "trv/TRVLyrics.h"

#include <algorithm>

namespace quillo {

// The pointer must not be null, as the queries dereference it without a check.
LyricsView::LyricsView(std::shared_ptr<const LyricsWithWordTimes> lyrics) : lyrics_(std::move(lyrics)) {}

std::optional<LyricsView::Line> LyricsView::lineAt(double position) const {
    const TRVLyricsTupleList lines = lyrics_->lyrics().tuples();
    const auto index = LyricsWithWordTimes::lineBegunIn(lines, position);
    if (!index) return std::nullopt;
    return lineOf(*lyrics_, lines, *index);
}

LyricsView::Line LyricsView::lineOf(const LyricsWithWordTimes& lyrics, const TRVLyricsTupleList& lines,
                                    uint32_t index) {
    Line line{index, lines[index]->time().seconds(), "", {}, {}};
    // `index` is the last of the lines begun together, so the walk from the first of them up to it
    // covers the whole group in list order.
    for (uint32_t at = LyricsWithWordTimes::firstTogetherIn(lines, index); at <= index; ++at) {
        // A blank line is kept only when it is the last of the group and nothing was collected
        // before it, so a group of blanks still gives one line.
        if (lines[at]->isBlank() && (at < index || !line.lines.empty())) continue;
        line.lines.push_back(lines[at]->line());
        line.text.append(line.text.empty() ? "" : kTogether).append(line.lines.back());
        const WordTiming* words = lyrics.wordsAt(at);
        if (!words) continue;
        // The end is asked for `index`, not `at`: the line after `at` may begin at the same time,
        // which would leave its last word no length. The last line of the song has no end, and its
        // start stands in, which sungWords raises to the last word's own start.
        const auto sung = words->sungWords(lyrics.endOf(index).value_or(line.time));
        line.words.insert(line.words.end(), sung.begin(), sung.end());
    }
    return line;
}

// The line begun and up to `count` lines after it.
LyricsView::Frame LyricsView::frameOf(const LyricsWithWordTimes& lyrics, const TRVLyricsTupleList& lines,
                                      std::optional<uint32_t> current, uint32_t count) {
    Frame frame;
    if (current) frame.current = lineOf(lyrics, lines, *current).text;
    // Without a current line the next ones start at 0. Blank lines count here like any other.
    for (size_t index = current ? *current + 1 : 0; index < lines.size() && frame.next.size() < count; ++index) {
        frame.next.push_back(lines[index]->line());
    }
    return frame;
}

LyricsView::Frame LyricsView::frameAt(double position, float width) const {
    const TRVLyricsTupleList lines = lyrics_->lyrics().tuples();
    const auto current = LyricsWithWordTimes::lineBegunIn(lines, position);
    // Before the first line the all-bits index stands in: the count then starts at line 0.
    return frameOf(*lyrics_, lines, current, lyrics_->lyrics().linesToFitWithinRectWidth(current.value_or(UINT32_MAX), width));
}

LyricsView::Frame LyricsView::frameWithNext(double position, size_t count) const {
    const TRVLyricsTupleList lines = lyrics_->lyrics().tuples();
    // Limits the count before narrowing it, since a cast alone would turn 2^32 into 0.
    return frameOf(*lyrics_, lines, LyricsWithWordTimes::lineBegunIn(lines, position), static_cast<uint32_t>(std::min<size_t>(count, UINT32_MAX)));
}

double LyricsView::end() const {
    const TRVLyrics& lyrics = lyrics_->lyrics();
    if (lyrics.duration() > 0.0) return lyrics.totalTime().seconds();
    const TRVLyricsTupleList lines = lyrics.tuples();
    if (lines.empty()) return 0.0;
    const double last = lines.back()->time().seconds();
    // One line has no pause to average, and the division below would be by zero.
    if (lines.size() == 1) return last + kLoneLinePause;
    // n lines have n - 1 pauses, and their sum is the last start less the first, so no loop is
    // needed.
    return last + (last - lines.front()->time().seconds()) / static_cast<double>(lines.size() - 1);
}

}  // namespace quillo
