#include "trv/TRVLyricsTuple.h"

#include "platform/clock/ClockFormatter.h"
#include "trv/HostDefaultsServices.h"
#include "platform/text/CJK.h"
#include "trv/HostStringServices.h"

const float TRV_LYRICS_TUPLE_SCALING = 1.06f;
const float TRV_LYRICS_TUPLE_PADDING = 12.0f;

TRVLyricsTuple::TRVLyricsTuple(platform::ClockPoint time, std::string line)
    : time_(time), line_(std::move(line)) {}

std::shared_ptr<TRVLyricsTuple> TRVLyricsTuple::tupleWithTime(platform::ClockPoint time, std::string line) {
    return std::make_shared<TRVLyricsTuple>(time, std::move(line));
}

std::shared_ptr<TRVLyricsTuple> TRVLyricsTuple::zeroTuple() {
    // One formatter for the whole process, made on the first call (thread-safe static).
    static const platform::ClockFormatter formatter(platform::ClockFormatter::Format::MinutesSecondsFraction);
    return tupleWithTime(formatter.parse("00:00.00").value_or(platform::ClockPoint::zero()), " ");
}

platform::ClockPoint TRVLyricsTuple::time() const {
    std::lock_guard lock(mutex_);
    return time_;
}

void TRVLyricsTuple::setTime(platform::ClockPoint time) {
    std::lock_guard lock(mutex_);
    time_ = time;
}

std::string TRVLyricsTuple::line() const {
    std::lock_guard lock(mutex_);
    return line_;
}

void TRVLyricsTuple::setLine(std::string line) {
    std::lock_guard lock(mutex_);
    line_.swap(line);
}

bool TRVLyricsTuple::isBlank() const {
    std::lock_guard lock(mutex_);
    // A text whose first character survives trimming is not blank; most lines end here without
    // a copy of the whole text.
    size_t firstEnd = 0;
    if (!line_.empty()) platform::nextCodePoint(line_, firstEnd);
    if (!quillo::trim(std::string_view(line_).substr(0, firstEnd)).empty()) return false;
    return quillo::trim(line_).empty();
}

int TRVLyricsTuple::compare(const TRVLyricsTuple& other) const {
    const platform::ClockPoint mine = time();
    const platform::ClockPoint theirs = other.time();
    if (mine < theirs) return -1;
    if (theirs < mine) return 1;
    return 0;
}

quillo::TextSize TRVLyricsTuple::size() const {
    const std::string ideographicFont = quillo::lyricsIdeoFont();
    const std::string font = quillo::lyricsFont();
    return quillo::textSize(line(), font, ideographicFont);
}

float TRVLyricsTuple::thickness() const { return size().height; }
