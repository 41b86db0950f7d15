/*
 * Gives each result its fixed lower-case word; a value outside the enum would leave the switch and
 * read as "failed" too.
 */
#include "fetch/TrackOutcome.h"

namespace quillo::fetch {

std::string_view TrackOutcome::nameOf(Result result) {
    switch (result) {
        case Result::saved: return "saved";
        case Result::embedded: return "embedded";
        case Result::skipped: return "skipped";
        case Result::missed: return "missed";
        case Result::instrumental: return "instrumental";
        case Result::failed: break;
    }
    return "failed";
}

}  // namespace quillo::fetch
