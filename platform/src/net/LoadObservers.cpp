#include "LoadOutcome.h"

#include <memory>
#include <mutex>

namespace platform {
namespace {

// Made on first use and never destroyed: the host and every bundle may hold a copy of this code.
struct Observers {
    std::mutex mutex;
    std::shared_ptr<const URLLoader::OutcomeObserver> observer;
};

Observers& observers() {
    static auto* shared = new Observers;
    return *shared;
}

}  // namespace

// Called outside the lock, so that an observer may load or replace itself.
void notifyLoadOutcome(const URLLoader::Outcome& outcome) {
    std::shared_ptr<const URLLoader::OutcomeObserver> observer;
    {
        std::lock_guard lock(observers().mutex);
        observer = observers().observer;
    }
    if (observer) (*observer)(outcome);
}

void URLLoader::setOutcomeObserver(OutcomeObserver observer) {
    auto shared = observer ? std::make_shared<const OutcomeObserver>(std::move(observer)) : nullptr;
    std::lock_guard lock(observers().mutex);
    observers().observer = std::move(shared);
}

}  // namespace platform
