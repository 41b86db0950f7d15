#include "lyrics/LrcCheck.h"

#include "platform/clock/ClockFormatter.h"
#include "platform/text/Scanner.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVLyricsTuple.h"

#include <algorithm>

namespace quillo {
namespace {

using platform::ClockFormatter;
using platform::ClockPoint;

constexpr size_t kShownText = 24;  // bytes of an item's text shown with its tag

// The lines of positions asked for in ascending order, each counted on from the one before, so
// that a text with many findings is walked once.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}

    size_t lineAt(size_t at) {
        if (at < counted_) {
            counted_ = 0;
            line_ = 1;
        }
        line_ += static_cast<size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                                text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        counted_ = at;
        return line_;
    }

private:
    std::string_view text_;
    size_t counted_ = 0;
    size_t line_ = 1;
};

// The end of at most `length` bytes from `at`, moved back to the start of a UTF-8 character.
size_t characterEnd(std::string_view text, size_t at, size_t length) {
    size_t end = std::min(text.size(), at + length);
    while (end > at && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

bool isBlank(std::string_view text) { return TRVLyricsTuple::trimmedPart(text).empty(); }

// A header tag such as "ti:Title" or "offset:500": a key of letters and a colon.
bool isHeaderTag(std::string_view tag) {
    const size_t colon = tag.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    return std::all_of(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Where the offset tag that the parse reads stands (the first, in any letter case); none without one.
std::optional<size_t> offsetTagAt(std::string_view text) {
    platform::Scanner scanner(text);
    scanner.skipTo(TRV_LYRICS_OFFSET_START_TAG);
    if (scanner.isAtEnd()) return std::nullopt;
    return scanner.position();
}

// Walks the tidied text as the parser does and writes down each item it loses.
class CheckingReader {
public:
    // `offsetTag`: where the offset tag that the parse applies stands, none when it applies none.
    CheckingReader(std::string_view text, double offset, bool rewritten, std::optional<size_t> offsetTag,
                   LrcCheck& check)
        : text_(text), scanner_(text), offset_(offset), rewritten_(rewritten), offsetTag_(offsetTag),
          check_(check), lines_(text), zero_(full_.parse("00:00.00").value_or(ClockPoint::zero())) {}

    void read() {
        scanner_.skipTo(TRV_LYRICS_FIRST_START_TAG);
        if (scanner_.isAtEnd()) check_.findings.push_back({LrcCheck::Finding::Kind::dropped, 0, "", "no time tag: \"[0\" never appears"});
        readBeforeFirstTag(scanner_.position());
        while (!scanner_.isAtEnd()) {
            const size_t start = scanner_.position();
            scanner_.take(TRV_LYRICS_START_TAG);
            const auto tag = scanner_.captureUpTo(TRV_LYRICS_END_TAG);
            if (!tag) return ended(start);
            const auto point = full_.parse(*tag);
            if (!point) {
                scanner_.skipTo(TRV_LYRICS_START_TAG);
                if (start == offsetTag_) {
                    appliedOffsetTag(start);
                } else {
                    note(LrcCheck::Finding::Kind::dropped, start, whyNoTime(*tag));
                }
                continue;
            }
            if (!readItem(start, *point)) return;
        }
    }

private:
    // The parse begins at the first "[0": header tags before it are no lines, anything else there is lost.
    void readBeforeFirstTag(size_t end) {
        if (end == text_.size()) return;
        for (size_t at = 0; at < end;) {
            const size_t next = std::min(text_.find('[', at + 1), end);
            const std::string_view piece = text_.substr(at, next - at);
            const size_t close = piece.find(']');
            const bool tagged = piece.starts_with('[') && close != std::string_view::npos;
            if (!tagged && !isBlank(piece)) {
                note(LrcCheck::Finding::Kind::dropped, at, "before the first \"[0\", where the parse begins");
            } else if (tagged && !isHeaderTag(piece.substr(1, close - 1))) {
                note(LrcCheck::Finding::Kind::dropped, at, "a tag before the first \"[0\", where the parse begins");
            } else if (tagged && !isBlank(piece.substr(close + 1))) {
                note(LrcCheck::Finding::Kind::dropped, at,
                     "text after a header tag, before the first \"[0\", where the parse begins");
            }
            at = next;
        }
    }

    // The offset tag the parse applies is no loss; only a text after it would be.
    void appliedOffsetTag(size_t start) {
        const std::string_view item = text_.substr(start, scanner_.position() - start);
        const size_t close = item.find(']');
        if (close != std::string_view::npos && !isBlank(item.substr(close + 1))) {
            note(LrcCheck::Finding::Kind::dropped, start, "the text after the offset tag, which is applied, is no line");
        }
    }

    // Reads one item whose first tag has been captured: "[00:01.00][00:05.00]la" has no text after
    // the first tag, so the second is taken as another time and "la" makes two lines. False means
    // the text is refused and read() must stop.
    bool readItem(size_t start, ClockPoint first) {
        std::vector<ClockPoint> times = {moved(first)};
        std::string_view text = readText();
        while (text.empty() && !scanner_.isAtEnd()) {
            const size_t at = scanner_.position();
            scanner_.take(TRV_LYRICS_START_TAG);
            const auto tag = scanner_.captureUpTo(TRV_LYRICS_END_TAG);
            const auto point = tag ? full_.parse(*tag) : std::nullopt;
            if (!point) {
                check_.accepted = false;
                note(LrcCheck::Finding::Kind::refused, at,
                     "a run of time tags goes on with " + (tag ? whyNoTime(*tag) : std::string("an empty tag")) +
                         ", so the whole text is refused");
                return false;
            }
            times.push_back(moved(*point));
            text = readText();
        }
        for (const ClockPoint time : times) {
            // Each time is judged by itself, so one text may give both a line and a finding.
            if (ClockFormatter::isWithinRange(time)) {
                ++check_.lines;
            } else {
                note(LrcCheck::Finding::Kind::dropped, start,
                     "moved by the offset, its time lies beyond what the clock can write");
            }
        }
        return true;
    }

    std::string_view readText() {
        scanner_.take(TRV_LYRICS_END_TAG);
        return scanner_.captureUpTo(TRV_LYRICS_START_TAG).value_or(std::string_view());
    }

    // A negative offset moves a time only if it stays above zero: with -2, 00:05.00 becomes
    // 00:03.00, while 00:01.50 and 00:02.00 stay where they are.
    ClockPoint moved(ClockPoint point) const {
        if (offset_ >= 0) return point.advanced(offset_);
        return point.secondsSince(zero_) > -offset_ ? point.advanced(offset_) : point;
    }

    // Why a tag is no time: it may be one in the other clock form.
    std::string whyNoTime(std::string_view tag) const {
        const std::string shown = "\"[" + std::string(tag) + "]\"";
        // Here "[01:02.50]" has become "[01:02.50.00]", so the last three characters are cut off
        // before the tag is tried as a time.
        if (rewritten_ && tag.ends_with(".00") && full_.parse(tag.substr(0, tag.size() - 3))) {
            return shown + ", a time with hundredths where the first tag has whole seconds (every \"]\" became "
                           "\".00]\")";
        }
        if (!rewritten_ && short_.parse(tag)) return shown + ", a time in whole seconds where the first tag has hundredths";
        return shown + ", a tag that is no time";
    }

    void ended(size_t start) {
        const std::string_view rest = text_.substr(std::min(start + 2, text_.size()));
        if (isBlank(rest)) return;
        const bool last = start + 1 >= text_.size();
        note(LrcCheck::Finding::Kind::ended, start,
             std::string(last ? "a \"[\" at the very end" : "an empty tag \"[]\"") +
                 " ends the parse; the text after it is not read");
    }

    // The item at the position as the text has it, cut short, on one line.
    std::string itemAt(size_t at) const {
        const size_t end = std::min(text_.find('[', at + 1), characterEnd(text_, at, kShownText));
        std::string item(text_.substr(at, end - at));
        std::replace_if(item.begin(), item.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        while (!item.empty() && item.back() == ' ') item.pop_back();
        return item;
    }

    void note(LrcCheck::Finding::Kind kind, size_t at, std::string why) {
        check_.findings.push_back({kind, lines_.lineAt(at), itemAt(at), std::move(why)});
    }

    std::string_view text_;
    platform::Scanner scanner_;
    const double offset_;
    const bool rewritten_;
    const std::optional<size_t> offsetTag_;
    LrcCheck& check_;
    LineCounter lines_;
    // Has to stay declared before zero_, which is parsed with it: members are initialised in the
    // order of their declaration.
    const ClockFormatter full_;
    const ClockFormatter short_{ClockFormatter::Format::MinutesSeconds};
    const ClockPoint zero_;
};

}  // namespace

LrcCheck LrcCheck::of(const std::string& text, std::optional<double> offset) {
    LrcCheck check;
    const auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(text);
    check.accepted = offset ? lyrics->parse(*offset) : lyrics->parse();
    if (lyrics->state() == TRV_LYRICS_STATE_INVALID) {
        check.findings.push_back({Finding::Kind::refused, 0, "", "fewer than nine \"[\" marks, so it is not taken for LRC text"});
        return check;
    }
    const std::string tidied = lyrics->tidiedAbsoluteString();
    if (lyrics->state() == TRV_LYRICS_STATE_INVALID_TIME_FORMAT) {
        const size_t first = tidied.find(TRV_LYRICS_FIRST_START_TAG);
        const size_t end = tidied.find(']', first);
        check.findings.push_back({Finding::Kind::refused, LineCounter(tidied).lineAt(first), tidied.substr(first, end - first + 1),
                                  "the first time tag is a time in neither form mm:ss.ff nor mm:ss"});
        return check;
    }
    const bool rewritten = lyrics->absoluteString().value_or("") != text;
    const auto offsetTag = offset ? std::nullopt : offsetTagAt(tidied);
    CheckingReader(tidied, lyrics->offset(), rewritten, offsetTag, check).read();
    if (!check.accepted) check.lines = 0;
    return check;
}

}  // namespace quillo
