// The timing and layout queries of the lyrics document.
#include "trv/TRVLyrics.h"

namespace {

constexpr double NO_INTERVAL = -1.0;

// The share of all lines searched for the longest pause, so a pause near the end (an outro)
// does not win.
constexpr double LONGEST_INTERVAL_SHARE = 0.66;

}  // namespace

std::shared_ptr<TRVLyricsTuple> TRVLyrics::tupleAtIndex(uint32_t index) const {
    const TRVLyricsTupleList active = tuples();
    if (index >= active.size()) return nullptr;
    return active[index];
}

double TRVLyrics::timeInternalAfterTupleAtIndex(uint32_t index) const {
    const TRVLyricsTupleList active = tuples();
    if (index >= active.size()) return NO_INTERVAL;
    if (index >= active.size() - 1) return NO_INTERVAL;
    return active[index + 1]->time().secondsSince(active[index]->time());
}

uint32_t TRVLyrics::indexBeforeLongestInterval() const {
    const size_t count = allTuples().size();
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
