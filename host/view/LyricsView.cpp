#include "view/LyricsView.h"

#include "trv/TRVLyrics.h"

#include <algorithm>

namespace quillo {

LyricsView::LyricsView(std::shared_ptr<const TRVLyrics> lyrics) : lyrics_(std::move(lyrics)) {}

namespace {

// How many lines of the list have begun at the position.
uint32_t begunAt(const TRVLyricsTupleList& lines, double position) {
    const platform::ClockPoint now = platform::ClockPoint::atSeconds(position);
    return static_cast<uint32_t>(
        std::partition_point(lines.begin(), lines.end(), [&](const auto& line) { return line->time() <= now; }) -
        lines.begin());
}

// The last line begun and up to `count` lines after it.
LyricsView::Frame frameOf(const TRVLyricsTupleList& lines, uint32_t begun, uint32_t count) {
    LyricsView::Frame frame;
    if (begun > 0) frame.current = lines[begun - 1]->line();
    for (uint32_t index = begun; index < lines.size() && frame.next.size() < count; ++index) {
        frame.next.push_back(lines[index]->line());
    }
    return frame;
}

}  // namespace

LyricsView::Frame LyricsView::frameAt(double position, float width) const {
    const TRVLyricsTupleList lines = lyrics_->tuples();
    const uint32_t begun = begunAt(lines, position);
    // Before the first line the all-bits index stands in: the count then starts at line 0.
    const uint32_t current = begun > 0 ? begun - 1 : UINT32_MAX;
    return frameOf(lines, begun, lyrics_->linesToFitWithinRectWidth(current, width));
}

LyricsView::Frame LyricsView::frameWithNext(double position, size_t count) const {
    const TRVLyricsTupleList lines = lyrics_->tuples();
    return frameOf(lines, begunAt(lines, position), static_cast<uint32_t>(std::min<size_t>(count, UINT32_MAX)));
}

double LyricsView::end() const {
    if (lyrics_->duration() > 0.0) return lyrics_->totalTime().seconds();
    const TRVLyricsTupleList lines = lyrics_->tuples();
    if (lines.empty()) return 0.0;
    const double last = lines.back()->time().seconds();
    if (lines.size() == 1) return last + kLoneLinePause;
    return last + (last - lines.front()->time().seconds()) / static_cast<double>(lines.size() - 1);
}

}  // namespace quillo
