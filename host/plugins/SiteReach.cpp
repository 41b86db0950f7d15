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
    failure_ = outcome.failure;
    if (!failure_ && outcome.status >= 500) failure_ = "it answered HTTP " + std::to_string(outcome.status) + ", a server error";
}

}  // namespace quillo
