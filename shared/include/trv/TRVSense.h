#pragma once

#include "platform/clock/ClockFormatter.h"

#include <cstdint>

// The one process-wide object that knows about the user: the language of the user interface,
// and whether today is an occasion for greeting lines.
class TRVSense {
public:
    // The one instance, made on the first call (from any thread) and never released.
    static TRVSense& sharedInstance();

    // The code of the user's first preferred language: 0 English and every other language,
    // 1 simplified Chinese, 2 traditional Chinese, 3 en-GB, 4 en-CA, 5 French, 6 German,
    // 7 Japanese. Read afresh on every call.
    int32_t systemCountryCode() const;

    // How many lyrics documents have been counted towards a greeting.
    uint16_t songCount() const { return songCount_; }

    // A lyrics-clock formatter, format "%M:%S.%F".
    const platform::ClockFormatter& formatter() const { return formatter_; }

    TRVSense(const TRVSense&) = delete;
    TRVSense& operator=(const TRVSense&) = delete;

private:
    TRVSense();

    platform::ClockFormatter formatter_;
    uint16_t songCount_ = 0;
};
