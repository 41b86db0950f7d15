/*
 * Turns a parsed document into one whose lines hold only the text to show, and keeps the word
 * times beside it in a map keyed by the address of each tuple. Construction reads the title and
 * artist first, then takes the tags out, swapping in a copy of the document if some line changed.
 * Later queries go from an index to the tuple in the active list and from there to its words, so
 * the map holds only while those tuples stay in place.
 */
#include "view/LyricsWithWordTimes.h"

#include "lyrics/StateReason.h"
#include "trv/HostStringServices.h"
#include "trv/TRVLyrics.h"
#include "view/ShowableText.h"

#include <algorithm>

namespace quillo {
namespace {

// The value of the first "[key:value]" tag of the text, trimmed; empty when there is none.
std::string tagValue(std::string_view text, std::string_view key) {
    const std::string opening = "[" + std::string(key) + ":";
    const size_t begin = text.find(opening);
    if (begin == std::string_view::npos) return {};
    const size_t valueBegin = begin + opening.size();
    // Stopping at a line break as well keeps a tag left open on its line from taking in the lines
    // below: it counts as having no value.
    const size_t end = text.find_first_of("]\n", valueBegin);
    if (end == std::string_view::npos || text[end] != ']') return {};
    return quillo::trim(text.substr(valueBegin, end - valueBegin));
}

}  // namespace

std::shared_ptr<LyricsWithWordTimes> LyricsWithWordTimes::fromText(std::string text, lyrics::LrcText::Origin origin,
                                                                   std::string& refused, Text shown,
                                                                   std::optional<double> offset) {
    auto document = TRVLyrics::lyrics();
    document->setAbsoluteString(std::move(text));
    if (!lyrics::LrcText::parse(*document, origin, offset)) {
        refused = StateReason::of(document->state());
        return nullptr;
    }
    // A text can pass the parser and still hold no timed line, so this is checked on its own.
    if (document->allTuples().empty()) {
        refused = "no timed lines in it";
        return nullptr;
    }
    return std::make_shared<LyricsWithWordTimes>(std::move(document), shown);
}

LyricsWithWordTimes::LyricsWithWordTimes(std::shared_ptr<TRVLyrics> lyrics, Text shown) : lyrics_(std::move(lyrics)) {
    // A document without source text leaves title and artist empty.
    if (const auto text = lyrics_->absoluteString()) readTags(*text);
    takeOutWordTags(shown);
}

void LyricsWithWordTimes::readTags(std::string_view text) {
    title_ = tagValue(text, "ti");
    artist_ = tagValue(text, "ar");
}

void LyricsWithWordTimes::takeOutWordTags(Text shown) {
    TRVLyricsTupleList lines = lyrics_->allTuples();
    bool changed = false;
    for (auto& line : lines) {
        const std::string text = line->line();
        // The text is cleaned before the tags are read, because cleaning can change its length and
        // the word offsets must count bytes of the text as shown.
        WordTiming timing = WordTiming::read(shown == Text::asDrawn ? ShowableText::of(text) : text);
        // A line of tags alone becomes a single space, so the tuple is never given empty text.
        if (timing.text.empty()) timing.text = " ";
        if (timing.text != text) {
            // The old tuple is shared with the document handed in, so a new one takes its place in
            // this list instead of being edited.
            line = TRVLyricsTuple::tupleWithTime(line->time(), timing.text);
            changed = true;
        }
        if (timing.words.empty()) continue;
        // The line's time already includes the offset, while the times just read from the tags do
        // not.
        timing.move(lyrics_->offset());
        // Has to follow the replacement above, so that the key is the tuple that ends up in the
        // list.
        words_.emplace(line.get(), std::move(timing));
    }
    if (!changed) return;
    // The copy is made only when a line changed; otherwise the document stays shared with the
    // caller. It must come before setTuples, which would alter the caller's document.
    lyrics_ = lyrics_->copy();
    lyrics_->setTuples(std::move(lines));
    lyrics_->prepareNoSpaceTuples();  // a line of word tags alone is blank now
}

std::optional<uint32_t> LyricsWithWordTimes::lineBegunAt(double seconds) const {
    return lineBegunIn(lyrics_->tuples(), seconds);
}

std::optional<uint32_t> LyricsWithWordTimes::lineBegunIn(const TRVLyricsTupleList& lines, double seconds) {
    const platform::ClockPoint now = platform::ClockPoint::atSeconds(seconds);
    // The binary search needs the lines in time order and stops one past the last line begun. With
    // starts 1, 2, 3 and position 2.0 it stops at index 2, and the result is 1. Of several lines
    // with one start it gives the last.
    const auto begun =
        std::partition_point(lines.begin(), lines.end(), [&](const auto& line) { return line->time() <= now; });
    if (begun == lines.begin()) return std::nullopt;
    return static_cast<uint32_t>(begun - lines.begin() - 1);
}

uint32_t LyricsWithWordTimes::firstTogetherWith(uint32_t index) const { return firstTogetherIn(lyrics_->tuples(), index); }

uint32_t LyricsWithWordTimes::firstTogetherIn(const TRVLyricsTupleList& lines, uint32_t index) {
    // An index past the end comes back unchanged, which also covers an empty list.
    if (index >= lines.size()) return index;
    uint32_t first = index;
    while (first > 0 && lines[first - 1]->time() == lines[index]->time()) --first;
    return first;
}

std::optional<double> LyricsWithWordTimes::endOf(uint32_t index) const {
    const auto next = lyrics_->tupleAtIndex(index + 1);
    // For UINT32_MAX the sum above wraps to 0 and finds the first line, so that index is ruled out
    // here. For a line followed by one that begins with it, the end is its own start.
    if (!next || index == UINT32_MAX) return std::nullopt;
    return next->time().seconds();
}

const WordTiming* LyricsWithWordTimes::wordsAt(uint32_t index) const {
    const auto line = lyrics_->tupleAtIndex(index);
    const auto found = line ? words_.find(line.get()) : words_.end();
    return found == words_.end() ? nullptr : &found->second;
}

std::optional<WordTiming::Progress> LyricsWithWordTimes::sungAt(uint32_t index, double seconds) const {
    const WordTiming* words = wordsAt(index);
    if (!words) return std::nullopt;
    // The last line has no end, so the position itself is used: a last word begun at 3.0 and asked
    // at 3.5 gives 0.5 / 0.5, which is sung whole at once.
    return words->progressAt(seconds, endOf(index).value_or(seconds));
}

}  // namespace quillo
