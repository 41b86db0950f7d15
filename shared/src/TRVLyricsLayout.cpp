// The timing and layout queries of the lyrics document.
#include "trv/TRVLyrics.h"

#include "trv/HostStringServices.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr double NO_INTERVAL = -1.0;

// The share of all lines searched for the longest pause, so a pause near the end (an outro)
// does not win.
constexpr double LONGEST_INTERVAL_SHARE = 0.66;

using Extent = float (*)(const TRVLyricsTuple&, const TRVLyricsFonts&);

// Twice the greatest extent found until lines with and without CJK ideographs have each shown
// a positive one; lines of one kind only are all measured.
float twiceGreatestOfBothKinds(const TRVLyricsTupleList& tuples, Extent extent) {
    if (tuples.empty()) return 0.0f;
    const TRVLyricsFonts fonts = TRVLyricsFonts::current();
    float ideographic = -1.0f;
    float other = -1.0f;
    for (const auto& tuple : tuples) {
        if (ideographic > 0.0f && other > 0.0f) break;
        float& greatest = quillo::containsCJKIdeographs(tuple->line()) ? ideographic : other;
        greatest = std::max(greatest, extent(*tuple, fonts));
    }
    return 2.0f * (ideographic > other ? ideographic : other);
}

// The value with no decimals, as "%.0f" writes it.
std::string wholeNumber(double value) {
    char text[32];  // a writable offset has at most 16 digits
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

}  // namespace

platform::ClockPoint TRVLyrics::clockZero() const {
    return formatter_.parse("00:00.00").value_or(platform::ClockPoint::zero());
}

size_t TRVLyrics::activeCount() const {
    std::lock_guard lock(mutex_);
    return activeTuples().size();
}

// The index queries read the list in place: a view asks them for every line of a long song.
std::shared_ptr<TRVLyricsTuple> TRVLyrics::tupleAtIndex(uint32_t index) const {
    std::lock_guard lock(mutex_);
    const TRVLyricsTupleList& active = activeTuples();
    if (index >= active.size()) return nullptr;
    return active[index];
}

double TRVLyrics::timeInternalAfterTupleAtIndex(uint32_t index) const {
    std::lock_guard lock(mutex_);
    const TRVLyricsTupleList& active = activeTuples();
    if (index >= active.size()) return NO_INTERVAL;
    if (index >= active.size() - 1) return NO_INTERVAL;
    return active[index + 1]->time().secondsSince(active[index]->time());
}

double TRVLyrics::timeInternalSinceInterval(double seconds, uint32_t index) const {
    const auto line = tupleAtIndex(index);
    if (!line) return NO_INTERVAL;
    const platform::ClockPoint position = clockZero().advanced(seconds);
    return line->time().secondsSince(position);
}

uint32_t TRVLyrics::indexBeforeLongestInterval() const {
    const size_t count = [this] {
        std::lock_guard lock(mutex_);
        return tuples_.size();
    }();
    if (count < 3) return 0;
    const auto bound = static_cast<uint32_t>(static_cast<double>(count) * LONGEST_INTERVAL_SHARE);
    double longest = 0.0;
    uint32_t best = 0;
    for (uint32_t index = 0; index < bound; ++index) {
        const double interval = timeInternalAfterTupleAtIndex(index);
        if (interval > longest) {
            longest = interval;
            best = index;
        }
    }
    return best;
}

platform::ClockPoint TRVLyrics::totalTime() const { return clockZero().advanced(duration() - 1.0); }

// The layout queries read the user's fonts once each, at their start.
float TRVLyrics::widestLine() const {
    const TRVLyricsTupleList tuples = allTuples();
    if (tuples.empty()) return 0.0f;
    const TRVLyricsFonts fonts = TRVLyricsFonts::current();
    float widest = 0.0f;
    for (const auto& tuple : tuples) widest = std::max(widest, tuple->sizeIn(fonts).width);
    return widest;
}

float TRVLyrics::highestLine() const {
    return twiceGreatestOfBothKinds(allTuples(), [](const TRVLyricsTuple& tuple, const TRVLyricsFonts& fonts) {
        return tuple.thicknessIn(fonts);
    });
}

float TRVLyrics::thickestLine() const {
    return twiceGreatestOfBothKinds(allTuples(), [](const TRVLyricsTuple& tuple, const TRVLyricsFonts& fonts) {
        return tuple.thicknessIn(fonts);
    });
}

uint32_t TRVLyrics::linesToFitWithinRectWidth(uint32_t index, float width) const {
    uint32_t count = 0;
    float remaining = width;
    std::optional<TRVLyricsFonts> fonts;  // read at the first line measured
    // Unsigned on purpose: the all-bits index wraps to line 0.
    for (uint32_t position = index + 1; position < activeCount() && remaining > 0.0f; ++position) {
        const auto line = tupleAtIndex(position);
        if (!line) break;  // the list was replaced meanwhile
        if (!fonts) fonts = TRVLyricsFonts::current();
        remaining -= line->sizeIn(*fonts).width + TRV_LYRICS_TUPLE_PADDING;
        ++count;
    }
    return count;
}

uint32_t TRVLyrics::linesToFitWithinRectHeight(uint32_t index, float height) const {
    return linesToFitWithinRectWidth(index, height);
}

void TRVLyrics::updateRectifiedLyrics() {
    if (!isWritableOffset(offset())) return;
    const std::string value = wholeNumber(offset() * 1000.0);
    const Text old = text();
    const std::string_view lrc = old ? std::string_view(*old) : std::string_view();
    const size_t tag = lrc.find(TRV_LYRICS_OFFSET_START_TAG);
    if (tag == std::string_view::npos) {
        setAbsoluteString(std::string(TRV_LYRICS_OFFSET_START_TAG) + value + "]\n" + std::string(lrc));
        return;
    }
    const size_t valueStart = tag + TRV_LYRICS_OFFSET_START_TAG.size();
    const size_t end = lrc.find(TRV_LYRICS_END_TAG, valueStart);
    std::string rewritten(lrc.substr(0, valueStart));
    rewritten += value;
    // A tag that is never closed gets its "]" here; whatever followed it is kept.
    rewritten += end == std::string_view::npos ? std::string(TRV_LYRICS_END_TAG) + std::string(lrc.substr(valueStart))
                                               : std::string(lrc.substr(end));
    setAbsoluteString(std::move(rewritten));
}
