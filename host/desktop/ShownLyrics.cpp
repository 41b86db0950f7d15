/*
 * Turns lyrics text into lines ready to draw, with the title, the artist and the word times read
 * out of it. fromText() hands over only lyrics that parsed; the constructor then reads the tags
 * and rewrites the lines in place, moving their word times into words_. wordsOf() and
 * currentIndex() answer from what that leaves.
 */
#include "desktop/ShownLyrics.h"

#include "terminal/TerminalText.h"
#include "trv/HostStringServices.h"
#include "trv/TRVLyrics.h"

#include <algorithm>

namespace quillo::desktop {
namespace {

// The value of the first "[key:value]" tag of the text, trimmed; empty when there is none.
std::string tagValue(std::string_view text, std::string_view key) {
    const std::string opening = "[" + std::string(key) + ":";
    const size_t begin = text.find(opening);
    if (begin == std::string_view::npos) return {};
    const size_t valueBegin = begin + opening.size();
    // A newline before the bracket gives an empty value, so an unclosed tag takes nothing from the
    // next line. "[ti: Dawn ]" gives "Dawn".
    const size_t end = text.find_first_of("]\n", valueBegin);
    if (end == std::string_view::npos || text[end] != ']') return {};
    return quillo::trim(text.substr(valueBegin, end - valueBegin));
}

}  // namespace

std::shared_ptr<ShownLyrics> ShownLyrics::fromText(std::string text, std::string& refused,
                                                   std::optional<double> offset) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(std::move(text));
    if (!(offset ? lyrics->parse(*offset) : lyrics->parse())) {
        refused = lyrics->describeState();
        return nullptr;
    }
    return std::make_shared<ShownLyrics>(std::move(lyrics));
}

ShownLyrics::ShownLyrics(std::shared_ptr<TRVLyrics> lyrics) : lyrics_(std::move(lyrics)) {
    if (const auto text = lyrics_->absoluteString()) readTags(*text);
    makeLinesShowable();
}

void ShownLyrics::readTags(std::string_view text) {
    title_ = tagValue(text, "ti");
    artist_ = tagValue(text, "ar");
}

void ShownLyrics::makeLinesShowable() {
    const double offset = lyrics_->offset();
    for (const auto& line : lyrics_->allTuples()) {
        // Valid UTF-8 with controls as spaces, as Pango draws it and the measurement measures it.
        const std::string text = line->line();
        WordTiming timing = WordTiming::read(TerminalText::shown(text));
        if (timing.text.empty()) timing.text = " ";
        if (timing.text != text) line->setLine(timing.text);
        if (timing.words.empty()) continue;
        // Shifts the word times by the offset of the lyrics: with 0.5, a word at 12.0 moves to
        // 12.5.
        for (auto& word : timing.words) word.seconds += offset;
        // Keyed by the tuple's address, so wordsOf() finds a line of these lyrics but not an equal
        // copy of it.
        words_.emplace(line.get(), std::move(timing));
    }
    lyrics_->prepareNoSpaceTuples();  // a line of word tags alone is blank now
}

const WordTiming* ShownLyrics::wordsOf(const TRVLyricsTuple& line) const {
    const auto found = words_.find(&line);
    return found == words_.end() ? nullptr : &found->second;
}

std::optional<uint32_t> ShownLyrics::currentIndex(double seconds) const {
    const TRVLyricsTupleList lines = lyrics_->tuples();
    const platform::ClockPoint now = platform::ClockPoint::atSeconds(seconds);
    // A binary search, so the lines must be in ascending order of time. With lines at 5, 10 and 15
    // seconds, 12 makes begun point to the third and the result is 1; before 5 there is none. Of
    // several lines with the same time, the last counts.
    const auto begun =
        std::partition_point(lines.begin(), lines.end(), [&](const auto& line) { return line->time() <= now; });
    if (begun == lines.begin()) return std::nullopt;
    return static_cast<uint32_t>(begun - lines.begin() - 1);
}

}  // namespace quillo::desktop
