#include "LoadObservers.h"

#include <memory>
#include <mutex>

namespace platform {
namespace {

// One observer, set from any thread; made on first use and never destroyed, since detached
// threads may still load while statics die.
template <class Observer>
struct Observed {
    std::mutex mutex;
    std::shared_ptr<const Observer> observer;

    void set(Observer given) {
        auto shared = given ? std::make_shared<const Observer>(std::move(given)) : nullptr;
        std::lock_guard lock(mutex);
        observer = std::move(shared);
    }
    // Called outside the lock, so that an observer may load or replace itself.
    template <class Event>
    void notify(const Event& event) {
        std::shared_ptr<const Observer> current;
        {
            std::lock_guard lock(mutex);
            current = observer;
        }
        if (current) (*current)(event);
    }
};

Observed<URLLoader::ActivityObserver>& activity() {
    static auto* const shared = new Observed<URLLoader::ActivityObserver>;
    return *shared;
}

Observed<URLLoader::OutcomeObserver>& outcomes() {
    static auto* const shared = new Observed<URLLoader::OutcomeObserver>;
    return *shared;
}

}  // namespace

void notifyLoadActivity(const URLRequest& request) { activity().notify(request); }

void notifyLoadOutcome(const URLLoader::Outcome& outcome) { outcomes().notify(outcome); }

void URLLoader::setActivityObserver(ActivityObserver observer) { activity().set(std::move(observer)); }

void URLLoader::setOutcomeObserver(OutcomeObserver observer) { outcomes().set(std::move(observer)); }

}  // namespace platform
