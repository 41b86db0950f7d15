#pragma once

#include "platform/clock/ClockFormatter.h"

#include <cstdint>
#include <string>
#include <vector>

class TRVLyrics;

// The one process-wide object that knows about the user: the language of the user interface,
// and whether today is an occasion for greeting lines.
class TRVSense {
public:
    // The one instance, made on the first call (from any thread) and never released.
    static TRVSense& sharedInstance();

    virtual ~TRVSense() = default;

    // The code of the user's first preferred language: 0 English and every other language,
    // 1 simplified Chinese, 2 traditional Chinese, 3 en-GB, 4 en-CA, 5 French, 6 German,
    // 7 Japanese. Read afresh on every call.
    int32_t systemCountryCode() const;

    // How many lyrics documents have been counted towards a greeting.
    uint16_t songCount() const { return songCount_; }

    // A lyrics-clock formatter, format "%M:%S.%F".
    const platform::ClockFormatter& formatter() const { return formatter_; }

    // Greetings: the host calls these, from one thread at a time.

    // Arms the greetings for today: each occasion's flag is cleared when the occasion is today
    // and set otherwise (birthday, Chinese New Year, 1 January).
    void start();
    // Whether an occasion is today and its greeting still pending.
    bool shouldBless() const;
    // Counts the document towards the first pending occasion and, when it is the one due (the
    // second on a birthday, the third on a new year), adds that occasion's greeting lines to it.
    void bless(TRVLyrics& lyrics);

    TRVSense(const TRVSense&) = delete;
    TRVSense& operator=(const TRVSense&) = delete;

protected:
    // Protected so that tests can make an instance with a counter of its own.
    TRVSense();

    // The login name the salutations greet.
    virtual std::string loginName() const;

private:
    void increaseSongCount();
    // Raises the counter; whether it now stands at the threshold.
    bool countTowards(uint16_t threshold);

    bool shouldBlessBirthday() const;
    bool shouldBlessChineseNewYear() const;
    bool shouldBlessGregorianNewYear() const;

    void addBirthdayLyricsTuples(TRVLyrics& lyrics);
    void addChineseNewYearLyricsTuples(TRVLyrics& lyrics);
    void addGregorianNewYearLyricsTuples(TRVLyrics& lyrics);
    // Adds the texts 2, 4, 6 ... seconds after the line before the longest pause; nothing when
    // the document has no line there.
    void addBlessings(TRVLyrics& lyrics, const std::vector<std::string>& texts) const;

    // The greeting texts for the current country code, the salutation first.
    std::vector<std::string> birthdayBlessings() const;
    std::vector<std::string> chineseNewYearBlessings() const;
    std::vector<std::string> gregorianNewYearBlessings() const;

    platform::ClockFormatter formatter_;
    uint16_t songCount_ = 0;
};
