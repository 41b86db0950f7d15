#pragma once

#include "LrclibRecord.h"
#include "LrclibVariants.h"

#include <memory>
#include <vector>

class TRVLyrics;

// A record worth showing, with its synced lyrics parsed (none when it has none that fit).
struct LrclibMatch {
    LrclibRecord record;
    std::shared_ptr<TRVLyrics> synced;
};

// Orders the records a lookup found for a track, best first: synced lyrics before plain ones;
// a duration within 2 s of the track's, then within 5 %, then the rest; names equal after
// LrclibNames before others; the lower id first. Synced lyrics that do not parse, or whose last
// line lies more than 5 s past the track's end, count as none; records with nothing to show are
// left out, and for a title without an artist those of another title.
class LrclibRanking {
public:
    // trackSeconds: the track's duration, 0 when unknown (then no record is nearer than another,
    // and a record's own duration is the end its synced lyrics are held to).
    static std::vector<LrclibMatch> rank(const std::vector<LrclibRecord>& records,
                                         const LrclibVariants::Names& names, double trackSeconds);
};
