/*
 * Sorts load outcomes by kind: blocking failures go straight to the handler on the loading thread,
 * others are remembered under the mutex.
 */
#include "plugins/SiteReach.h"

namespace quillo {

SiteReach::SiteReach(BlockingFailure onBlockingFailure) : onBlockingFailure_(std::move(onBlockingFailure)) {}

std::optional<std::string> SiteReach::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void SiteReach::observe(const platform::URLLoader::Outcome& outcome) {
    if (outcome.blocking) {
        if (outcome.failure && onBlockingFailure_) onBlockingFailure_(outcome.url.absoluteString(), *outcome.failure);
        return;
    }
    std::lock_guard lock(mutex_);
    // The first failure stays; later successes or failures don't replace it.
    if (!failure_) failure_ = outcome.failure;
}

}  // namespace quillo
