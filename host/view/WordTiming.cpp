/*
 * Splits a line into its bare text and the times of its words, then works out from these how far
 * the singing has come or when each word ends. A word stores only its begin and start time; its
 * end is the start of the next entry, or the line end the caller passes for the last one. A tag
 * with no text after it therefore serves as an end mark. The progress search relies on the entries
 * being in time order.
 */
#include "view/WordTiming.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace quillo {
namespace {

// The digits at the front of the text as a number, and how many there were (at most `most`).
std::optional<int> digits(std::string_view text, size_t& at, size_t least, size_t most) {
    // `at` moves only on success. Digits beyond `most` are left for the caller, whose check of the
    // next character then fails: in "1234:" the fourth digit stands where the colon should be.
    size_t end = at;
    while (end < text.size() && end - at < most && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - at < least) return std::nullopt;
    int value = 0;
    // The callers ask for three digits at most, so the value fits an int.
    std::from_chars(text.data() + at, text.data() + end, value);
    at = end;
    return value;
}

// "<mm:ss>", "<mm:ss.f>" up to three fraction digits, at the front of the text: the seconds
// and the tag's length.
std::optional<std::pair<double, size_t>> tagAt(std::string_view text) {
    // Skips the opening bracket, which the caller has already found at 0.
    size_t at = 1;
    const auto minutes = digits(text, at, 1, 3);
    if (!minutes || at >= text.size() || text[at++] != ':') return std::nullopt;
    const auto seconds = digits(text, at, 2, 2);
    if (!seconds || *seconds > 59) return std::nullopt;
    double fraction = 0.0;
    if (at < text.size() && (text[at] == '.' || text[at] == ':')) {
        const size_t from = ++at;
        const auto value = digits(text, at, 1, 3);
        if (!value) return std::nullopt;
        // Divides by the number of digits read, so "5" and "50" both give 0.5 and "125" gives
        // 0.125.
        fraction = *value / std::pow(10.0, static_cast<double>(at - from));
    }
    if (at >= text.size() || text[at] != '>') return std::nullopt;
    // For "<01:02.5>" this is 62.5 seconds and a length of 9, both brackets included.
    return std::pair{*minutes * 60.0 + *seconds + fraction, at + 1};
}

}  // namespace

WordTiming WordTiming::read(std::string_view line) {
    WordTiming timing;
    timing.text.reserve(line.size());
    for (size_t at = 0; at < line.size();) {
        const size_t open = line.find('<', at);
        timing.text.append(line.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
        if (open == std::string_view::npos) break;
        if (const auto tag = tagAt(line.substr(open))) {
            // The word begins where the text collected so far ends, so begins never decrease and
            // do not count the bytes of the tags.
            timing.words.push_back({timing.text.size(), tag->first});
            at = open + tag->second;
        } else {
            // Only the bracket is consumed, so a real tag right behind it is still found.
            timing.text += '<';
            at = open + 1;
        }
    }
    return timing;
}

WordTiming::Progress WordTiming::progressAt(double seconds, double end) const {
    Progress progress;
    // Finds the first word that starts after the moment, so the one before it is being sung. A
    // word counts as begun at its very start time.
    const auto after = std::upper_bound(words.begin(), words.end(), seconds,
                                        [](double at, const Word& word) { return at < word.seconds; });
    if (after == words.begin()) return progress;
    const Word& sung = *(after - 1);
    if (sung.begin >= text.size()) return {text.size(), text.size(), 1.0};  // the tag that ends the line
    progress.done = sung.begin;
    const size_t nextBegin = after == words.end() ? text.size() : after->begin;
    // A line end before the last word's start is raised to that start, which makes the length zero
    // rather than negative.
    const double nextSeconds = after == words.end() ? std::max(end, sung.seconds) : after->seconds;
    progress.next = nextBegin;
    const double length = nextSeconds - sung.seconds;
    // A word without length counts as sung whole, which also avoids dividing by zero.
    progress.fraction = length > 0.0 ? std::clamp((seconds - sung.seconds) / length, 0.0, 1.0) : 1.0;
    return progress;
}

// Adds to the stored times, so calling it again shifts them further. One shift for all words keeps
// their order and lengths.
void WordTiming::move(double seconds) {
    for (Word& word : words) word.seconds += seconds;
}

std::vector<WordTiming::Sung> WordTiming::sungWords(double end) const {
    std::vector<Sung> sung;
    for (size_t index = 0; index < words.size(); ++index) {
        const Word& word = words[index];
        // An end tag gives no word of its own, but the word before it has already taken its time
        // as end.
        if (word.begin >= text.size()) break;  // the tag that ends the line
        const bool last = index + 1 == words.size();
        // A word reaches to the next begin, so the space after it belongs to it. Two tags with
        // nothing between them give a word with empty text.
        const size_t until = last ? text.size() : words[index + 1].begin;
        const double ends = last ? std::max(end, word.seconds) : words[index + 1].seconds;
        sung.push_back({text.substr(word.begin, until - word.begin), word.seconds, ends});
    }
    return sung;
}

}  // namespace quillo
