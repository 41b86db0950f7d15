#pragma once

#include <cstddef>

// What one lookup in the open lyrics database may take.
struct LrclibLimits {
    double requestSeconds = 10;               // one request
    double lookupSeconds = 30;                // all requests of one find(), waits included
    std::size_t bodyBytes = 2 * 1024 * 1024;  // one answer
    double longestRetryWait = 5;              // seconds of a Retry-After honoured
    std::size_t requests = 6;                 // per find(), the retry included
};
