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
    if (!failure_) failure_ = unsoundStatus(outcome.status);
}

// A missing page is the site's "nothing"; any other refusal or server error is no answer at all.
std::optional<std::string> SiteReach::unsoundStatus(long status) {
    const std::string answered = "it answered HTTP " + std::to_string(status);
    if (status >= 500) return answered + ", a server error";
    if (status >= 400 && status != 404 && status != 410) return answered + ", refusing the request";
    return std::nullopt;
}

}  // namespace quillo
