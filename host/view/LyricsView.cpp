#include "view/LyricsView.h"

#include "trv/TRVLyrics.h"

#include <algorithm>

namespace quillo {

LyricsView::LyricsView(std::shared_ptr<const TRVLyrics> lyrics) : lyrics_(std::move(lyrics)) {}

LyricsView::Frame LyricsView::frameAt(double position, float width) const {
    const TRVLyricsTupleList lines = lyrics_->tuples();
    const platform::ClockPoint now = platform::ClockPoint::atSeconds(position);
    const auto begun = static_cast<uint32_t>(
        std::partition_point(lines.begin(), lines.end(), [&](const auto& line) { return line->time() <= now; }) -
        lines.begin());
    // Before the first line the all-bits index stands in: the count then starts at line 0.
    const uint32_t current = begun > 0 ? begun - 1 : UINT32_MAX;
    Frame frame;
    if (begun > 0) frame.current = lines[current]->line();
    const uint32_t count = lyrics_->linesToFitWithinRectWidth(current, width);
    const uint32_t first = current + 1;  // 0 before the first line
    for (uint32_t index = first; index < lines.size() && frame.next.size() < count; ++index) {
        frame.next.push_back(lines[index]->line());
    }
    return frame;
}

double LyricsView::end() const {
    if (lyrics_->duration() > 0.0) return lyrics_->totalTime().seconds();
    const TRVLyricsTupleList lines = lyrics_->tuples();
    return lines.empty() ? 0.0 : lines.back()->time().seconds();
}

}  // namespace quillo
