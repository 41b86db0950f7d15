// The greeting lines of TRVSense: which document of the day gets them, and where they go.
#include "trv/TRVSense.h"

#include "trv/HostDateServices.h"
#include "trv/HostDefaultsServices.h"
#include "trv/TRVLyrics.h"

namespace {

// Which document of the process gets the greeting: the second on a birthday, the third on a
// new year. The counter is shared, so on a birthday that is also a new year both are served.
constexpr uint16_t BIRTHDAY_THRESHOLD = 2;
constexpr uint16_t NEW_YEAR_THRESHOLD = 3;

// Seconds from the anchor line to the first greeting line, and between greeting lines.
constexpr double BLESSING_STEP = 2.0;

}  // namespace

void TRVSense::start() {
    quillo::setSenseBirthdayBlessed(!quillo::isTodayTheUsersBirthday());
    quillo::setSenseChineseNewYearBlessed(!quillo::isTodayChineseNewYear());
    quillo::setSenseGregorianNewYearBlessed(!quillo::isTodayGregorianNewYear());
}

bool TRVSense::shouldBless() const {
    return shouldBlessBirthday() || shouldBlessChineseNewYear() || shouldBlessGregorianNewYear();
}

void TRVSense::bless(TRVLyrics& lyrics) {
    if (!shouldBless()) return;
    if (shouldBlessBirthday()) {
        addBirthdayLyricsTuples(lyrics);
    } else if (shouldBlessChineseNewYear()) {
        addChineseNewYearLyricsTuples(lyrics);
    } else if (shouldBlessGregorianNewYear()) {
        addGregorianNewYearLyricsTuples(lyrics);
    }
}

void TRVSense::increaseSongCount() { songCount_ = static_cast<uint16_t>(songCount_ + 1); }

bool TRVSense::countTowards(uint16_t threshold) {
    increaseSongCount();
    return songCount_ == threshold;
}

bool TRVSense::shouldBlessBirthday() const {
    return !quillo::senseBirthdayBlessed() && quillo::isTodayTheUsersBirthday();
}

bool TRVSense::shouldBlessChineseNewYear() const {
    return !quillo::senseChineseNewYearBlessed() && quillo::isTodayChineseNewYear();
}

bool TRVSense::shouldBlessGregorianNewYear() const {
    return !quillo::senseGregorianNewYearBlessed() && quillo::isTodayGregorianNewYear();
}

// Each sets its flag before the lines are made: from then on the greeting counts as given,
// even when there turn out to be no lines (or nowhere to put them).
void TRVSense::addBirthdayLyricsTuples(TRVLyrics& lyrics) {
    if (!countTowards(BIRTHDAY_THRESHOLD)) return;
    quillo::setSenseBirthdayBlessed(true);
    addBlessings(lyrics, birthdayBlessings());
}

void TRVSense::addChineseNewYearLyricsTuples(TRVLyrics& lyrics) {
    if (!countTowards(NEW_YEAR_THRESHOLD)) return;
    quillo::setSenseChineseNewYearBlessed(true);
    addBlessings(lyrics, chineseNewYearBlessings());
}

void TRVSense::addGregorianNewYearLyricsTuples(TRVLyrics& lyrics) {
    if (!countTowards(NEW_YEAR_THRESHOLD)) return;
    quillo::setSenseGregorianNewYearBlessed(true);
    addBlessings(lyrics, gregorianNewYearBlessings());
}

void TRVSense::addBlessings(TRVLyrics& lyrics, const std::vector<std::string>& texts) const {
    const auto anchor = lyrics.tupleAtIndex(lyrics.indexBeforeLongestInterval());
    if (!anchor) return;  // no line to time the greeting from
    platform::ClockPoint time = anchor->time();
    TRVLyricsTupleList blessings;
    for (const std::string& text : texts) {
        time = time.advanced(BLESSING_STEP);
        blessings.push_back(TRVLyricsTuple::tupleWithTime(time, text));
    }
    lyrics.addTuplesAndResort(blessings);
}
