// Reading the LRC text: validity, the offset tag, tidying, format detection and the lines.
#include "trv/TRVLyrics.h"

#include "platform/text/Scanner.h"
#include "trv/HostStringServices.h"
#include "trv/TRVRetriever.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace {

using platform::ClockFormatter;
using platform::ClockPoint;

// The warning notices, fetched once per process (thread-safe static).
const std::vector<std::string>& warnings() {
    static const std::vector<std::string> list = TRVRetriever::warnningStrings();
    return list;
}

// The text with every occurrence of `what` replaced by `with`, or none when there is none.
std::optional<std::string> replacingAll(std::string_view text, std::string_view what, std::string_view with) {
    const std::boyer_moore_horspool_searcher searcher(what.begin(), what.end());
    auto hit = std::search(text.begin(), text.end(), searcher);
    if (hit == text.end()) return std::nullopt;
    std::string result;
    result.reserve(text.size());
    auto from = text.begin();
    while (hit != text.end()) {
        result.append(from, hit).append(with);
        from = hit + static_cast<std::ptrdiff_t>(what.size());
        hit = std::search(from, text.end(), searcher);
    }
    result.append(from, text.end());
    return result;
}

// A decimal number at the start of the text (sign, digits, optional point and fraction); 0 when
// the text does not begin with one, and for a number beyond double's range.
double leadingNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (!isDigit(0) && !(text.starts_with('.') && isDigit(1))) return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

// At most as many lines as the text can hold: each needs a "[" of its own and a time tag of at
// least seven bytes ("[0:0.0]").
size_t lineBound(std::string_view text) {
    constexpr size_t shortestTimeTag = 7;
    const auto opens = static_cast<size_t>(std::count(text.begin(), text.end(), '['));
    return std::min(opens, text.size() / shortestTimeTag + 1);
}

// Walks the items of a tidied text from its first "[0" and makes their lines, side by side in
// blocks that share the text instead of copying their parts of it.
class LrcReader {
public:
    LrcReader(std::shared_ptr<const std::string> text, const ClockFormatter& formatter, double offset)
        : text_(std::move(text)), scanner_(*text_), formatter_(formatter),
          zero_(formatter.parse("00:00.00").value_or(ClockPoint::zero())), offset_(offset),
          blank_(quillo::spaceString()), block_(newBlock(lineBound(*text_))) {}

    // The lines in text order, or none when a tag run is broken.
    std::optional<TRVLyricsTupleList> lines() {
        scanner_.skipTo(TRV_LYRICS_FIRST_START_TAG);
        while (scanner_.take(TRV_LYRICS_START_TAG)) {
            const auto tag = scanner_.captureUpTo(TRV_LYRICS_END_TAG);
            if (!tag) break;  // "[]" or a "[" at the very end ends the parse
            const auto point = formatter_.parse(*tag);
            if (!point) {  // not a time tag: dropped with its text
                scanner_.skipTo(TRV_LYRICS_START_TAG);
                continue;
            }
            if (!readItem(*point)) return std::nullopt;
        }
        TRVLyricsTupleList found;
        for (const auto& block : fullBlocks_) TRVLyricsTuple::Block::appendLines(block, found);
        TRVLyricsTuple::Block::appendLines(block_, found);
        return found;
    }

private:
    // Room beyond the bound, which a text never needs; it keeps every line should it be wrong.
    static constexpr size_t moreLines = 1024;

    std::shared_ptr<TRVLyricsTuple::Block> newBlock(size_t capacity) const {
        return std::make_shared<TRVLyricsTuple::Block>(text_, blank_, capacity);
    }

    // Reads the text after a time tag, and the further tags of a run when a "[" follows
    // directly; adds one line per tag. False when a tag of the run is no time tag.
    bool readItem(ClockPoint first) {
        times_.assign(1, moved(first));
        std::string_view text = readText();
        while (text.empty() && !scanner_.isAtEnd()) {
            scanner_.take(TRV_LYRICS_START_TAG);
            const auto tag = scanner_.captureUpTo(TRV_LYRICS_END_TAG);
            const auto point = tag ? formatter_.parse(*tag) : std::nullopt;
            if (!point) return false;
            times_.push_back(moved(*point));
            text = readText();
        }
        const std::string_view line = TRVLyricsTuple::trimmedPart(text);  // empty: a blank line
        for (const ClockPoint time : times_) {
            // Moved beyond what the clock can write: dropped like a tag it cannot read.
            if (ClockFormatter::isWithinRange(time)) add(time, line);
        }
        return true;
    }

    void add(ClockPoint time, std::string_view line) {
        if (block_->isFull()) {
            fullBlocks_.push_back(std::move(block_));
            block_ = newBlock(moreLines);
        }
        block_->add(time, line);
    }

    // Steps over the "]" and takes the text up to the next "[" or the end.
    std::string_view readText() {
        scanner_.take(TRV_LYRICS_END_TAG);
        return scanner_.captureUpTo(TRV_LYRICS_START_TAG).value_or(std::string_view());
    }

    // A negative offset moves only points that lie further from the clock zero than its size.
    ClockPoint moved(ClockPoint point) const {
        if (offset_ >= 0) return point.advanced(offset_);
        return point.secondsSince(zero_) > -offset_ ? point.advanced(offset_) : point;
    }

    const std::shared_ptr<const std::string> text_;
    platform::Scanner scanner_;
    const ClockFormatter& formatter_;
    const ClockPoint zero_;
    const double offset_;
    const std::string blank_;  // the text of every blank line
    std::vector<ClockPoint> times_;  // the times of the item being read
    std::shared_ptr<TRVLyricsTuple::Block> block_;
    std::vector<std::shared_ptr<TRVLyricsTuple::Block>> fullBlocks_;
};

}  // namespace

bool TRVLyrics::isLyricsValid() const {
    const Text text = this->text();
    if (!text) return false;
    size_t opens = 0;
    for (size_t at = 0; opens < 9 && (at = text->find('[', at)) != std::string::npos; ++at) ++opens;
    return opens >= 9;
}

double TRVLyrics::parseOffset() const {
    const Text text = this->text();
    if (!text) return 0.0;
    platform::Scanner scanner(*text);
    scanner.skipTo(TRV_LYRICS_OFFSET_START_TAG);
    if (!scanner.take(TRV_LYRICS_OFFSET_START_TAG)) return 0.0;
    const auto value = scanner.captureUpTo(TRV_LYRICS_END_TAG);
    if (!value) return 0.0;
    const double seconds = leadingNumber(quillo::trim(*value)) / 1000.0;
    return isWritableOffset(seconds) ? seconds : 0.0;
}

TRVLyrics::Text TRVLyrics::tidiedText() const {
    const Text text = this->text();
    if (!text) return std::make_shared<const std::string>();
    std::optional<std::string> tidied;
    for (const auto& warning : warnings()) {
        if (warning.empty()) continue;
        auto replaced = replacingAll(tidied ? *tidied : *text, warning, quillo::spaceString());
        if (replaced) tidied = std::move(replaced);
    }
    return tidied ? std::make_shared<const std::string>(std::move(*tidied)) : text;
}

std::string TRVLyrics::tidiedAbsoluteString() const { return *tidiedText(); }

bool TRVLyrics::detectTimeFormat(platform::Scanner& scanner) {
    scanner.setPosition(0);
    scanner.skipTo(TRV_LYRICS_FIRST_START_TAG);
    if (!scanner.take(TRV_LYRICS_START_TAG)) return true;
    const auto tag = scanner.captureUpTo(TRV_LYRICS_END_TAG);
    if (!tag || formatter_.parse(*tag)) return true;
    const ClockFormatter wholeSeconds(ClockFormatter::Format::MinutesSeconds);
    if (wholeSeconds.parse(*tag)) {
        const Text text = this->text();
        if (text) {
            auto rewritten = replacingAll(*text, TRV_LYRICS_END_TAG, ".00]");
            if (rewritten) setAbsoluteString(std::move(rewritten));
        }
        return true;
    }
    setState(TRV_LYRICS_STATE_INVALID_TIME_FORMAT);
    return false;
}

bool TRVLyrics::parse() {
    if (!isLyricsValid()) {
        setState(TRV_LYRICS_STATE_INVALID);
        return false;
    }
    return parse(parseOffset());
}

bool TRVLyrics::parse(double offset) {
    if (!isLyricsValid()) {
        setState(TRV_LYRICS_STATE_INVALID);
        return false;
    }
    return parseValidText(offset);
}

bool TRVLyrics::parseOwnText(std::optional<double> offset) {
    const Text text = this->text();
    if (!text || text->empty()) {
        setState(TRV_LYRICS_STATE_INVALID);
        return false;
    }
    return parseValidText(offset.value_or(parseOffset()));
}

bool TRVLyrics::parseValidText(double offset) {
    setOffset(offset);
    const Text asStored = text();
    Text tidied = tidiedText();
    {
        platform::Scanner scanner(*tidied);
        if (!detectTimeFormat(scanner)) return false;
    }
    if (text() != asStored) tidied = tidiedText();  // detection rewrote a whole-second text
    auto found = LrcReader(tidied, formatter_, offset).lines();
    if (!found) {
        setState(TRV_LYRICS_STATE_CANNOT_PARSE);
        return false;
    }
    setTuples({});
    addAndResort(std::move(*found));
    return true;
}
