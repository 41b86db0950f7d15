#pragma once

#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

#include <chrono>
#include <cstddef>

// What the downloads of one result page may take together, so that a page of a hundred thousand
// rows, or of huge lyrics, ends in an answer: each download is bounded in bytes and time, and
// all of them together too. Once spent, no more rows are downloaded.
class MercurySearchBudget {
public:
    using Clock = std::chrono::steady_clock;

    // Bytes of one LRC download: a long song's LRC text, word timings and all, is tens of KiB,
    // far below this, which is itself far below the cap of a result page (32 MiB).
    static constexpr std::size_t downloadMaximumBytes = 1024 * 1024;
    // Bytes of all downloads of one result page: eight downloads at their bound, or hundreds of
    // real LRC texts. Once they are reached no download begins, so the downloads hold at most
    // one download's bound more.
    static constexpr std::size_t searchMaximumBytes = 8 * 1024 * 1024;
    // Seconds of one download, as every request of the site is given.
    static constexpr double downloadMaximumSeconds = 10.0;
    // Seconds of all downloads of one result page: three rows that never answer, or hundreds of
    // real downloads.
    static constexpr double searchMaximumSeconds = 30.0;

    // A budget whose time runs from `start`.
    explicit MercurySearchBudget(Clock::time_point start = Clock::now()) : start_(start) {}

    // Whether another download may start at `now`.
    bool allowsDownload(Clock::time_point now = Clock::now()) const;
    // The GET for a download starting at `now`: one download's bytes, and its time within what
    // is left.
    platform::URLRequest request(const platform::URL& url, Clock::time_point now = Clock::now()) const;
    // Counts a download's bytes.
    void spend(std::size_t bytes);

private:
    double secondsLeft(Clock::time_point now) const;

    Clock::time_point start_;
    std::size_t spent_ = 0;
};
