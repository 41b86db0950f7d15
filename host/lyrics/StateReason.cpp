/*
 * Turns a lyrics state number into a fixed phrase through one switch. The phrases for the two
 * invalid states match those in LrcCheck's findings word for word, so a change to one belongs in
 * both.
 */
#include "lyrics/StateReason.h"

#include "trv/TRVLyrics.h"

namespace quillo {

std::string StateReason::of(int32_t state) {
    switch (state) {
        case TRV_LYRICS_STATE_OKAY: return "read as lyrics";
        case TRV_LYRICS_STATE_USELESS: return "marked as of no use";
        case TRV_LYRICS_STATE_INVALID: return "fewer than nine \"[\" marks, so it is not taken for LRC text";
        case TRV_LYRICS_STATE_RETRIEVING: return "still being fetched";
        case TRV_LYRICS_STATE_CANNOT_RETRIEVE: return "could not be fetched";
        case TRV_LYRICS_STATE_CANNOT_PARSE:
            return "a run of time tags holds a tag that is no time (or a time in another form than the first "
                   "tag's)";
        case TRV_LYRICS_STATE_INVALID_TIME_FORMAT:
            return "the first time tag is a time in neither form mm:ss.ff nor mm:ss";
        // Takes in every number without a case of its own.
        default: return "not read yet";
    }
}

}  // namespace quillo
