/*
 * Runs the TRVLyrics parse for its verdict, then walks the tidied text a second time to tell what
 * was lost and why. of() answers by itself for the two states that have one cause for the whole
 * text; otherwise CheckingReader goes from tag to tag, counting lines and adding findings to the
 * same LrcCheck. The parse has to come first, since the tidied text, the offset and the rewritten
 * flag come from the parsed document.
 */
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

// The line, from 1, that the byte at the position stands on.
size_t lineAt(std::string_view text, size_t at) {
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Walks the tidied text as the parser does and writes down each item it loses.
class CheckingReader {
public:
    CheckingReader(std::string_view text, double offset, bool rewritten, LrcCheck& check)
        : text_(text), scanner_(text), offset_(offset), rewritten_(rewritten), check_(check),
          zero_(full_.parse("00:00.00").value_or(ClockPoint::zero())) {}

    void read() {
        scanner_.skipTo(TRV_LYRICS_FIRST_START_TAG);
        if (scanner_.isAtEnd()) check_.findings.push_back({LrcCheck::Finding::Kind::dropped, 0, "", "no time tag: \"[0\" never appears"});
        while (!scanner_.isAtEnd()) {
            const size_t start = scanner_.position();
            scanner_.take(TRV_LYRICS_START_TAG);
            const auto tag = scanner_.captureUpTo(TRV_LYRICS_END_TAG);
            // A capture of no bytes counts as no tag, and that ends the whole walk, not just this
            // item.
            if (!tag) return ended(start);
            const auto point = full_.parse(*tag);
            if (!point) {
                // The text behind a bad first tag goes with it and the walk resumes at the next
                // "["; a bad tag later in a run refuses everything instead.
                scanner_.skipTo(TRV_LYRICS_START_TAG);
                note(LrcCheck::Finding::Kind::dropped, start, whyNoTime(*tag));
                continue;
            }
            if (!readItem(start, *point)) return;
        }
    }

private:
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
        // Steps over the two bytes of "[]"; without the clamp, substr would throw for a "[" that
        // is the last byte.
        const std::string_view rest = text_.substr(std::min(start + 2, text_.size()));
        if (TRVLyricsTuple::trimmedPart(rest).empty()) return;
        const bool last = start + 1 >= text_.size();
        note(LrcCheck::Finding::Kind::ended, start,
             std::string(last ? "a \"[\" at the very end" : "an empty tag \"[]\"") +
                 " ends the parse; the text after it is not read");
    }

    // The item at the position as the text has it, cut short, on one line.
    std::string itemAt(size_t at) const {
        const size_t end = text_.find('[', at + 1);
        // The limit of 24 bytes counts from the "[", so a tag such as "[00:01.00]" uses 10 of them
        // and leaves 14 for the text.
        std::string item(text_.substr(at, std::min(end == std::string_view::npos ? text_.size() : end, at + kShownText) - at));
        std::replace_if(item.begin(), item.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        while (!item.empty() && item.back() == ' ') item.pop_back();
        return item;
    }

    void note(LrcCheck::Finding::Kind kind, size_t at, std::string why) {
        check_.findings.push_back({kind, lineAt(text_, at), itemAt(at), std::move(why)});
    }

    std::string_view text_;
    platform::Scanner scanner_;
    const double offset_;
    const bool rewritten_;
    LrcCheck& check_;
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
        check.findings.push_back({Finding::Kind::refused, lineAt(tidied, first), tidied.substr(first, end - first + 1),
                                  "the first time tag is a time in neither form mm:ss.ff nor mm:ss"});
        return check;
    }
    // The parse leaves its ".00]" form in the document, so a difference from the text given shows
    // that the first tag had whole seconds.
    const bool rewritten = lyrics->absoluteString().value_or("") != text;
    CheckingReader(tidied, lyrics->offset(), rewritten, check).read();
    // The reader may have counted items ahead of the refused run, but a refused text makes no
    // lines.
    if (!check.accepted) check.lines = 0;
    return check;
}

}  // namespace quillo
