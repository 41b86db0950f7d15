#include "plugins/LoadWatch.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quillo {

// One watch's observer. Its mutex is held while it is called, so that the watch's destructor
// waits for a call under way and then silences it.
struct LoadWatch::Entry {
    std::mutex mutex;
    platform::URLLoader::ActivityObserver observer;
    platform::URLLoader::OutcomeObserver outcome;
};

namespace {

// The watches alive, in the order they began. URLLoader's one observer hands each load to all.
struct Watches {
    std::mutex mutex;
    std::vector<std::shared_ptr<LoadWatch::Entry>> entries;
};

Watches& watches() {
    static auto* const all = new Watches;  // never destroyed: a load may come while the process ends
    return *all;
}

std::vector<std::shared_ptr<LoadWatch::Entry>> entriesNow() {
    std::lock_guard lock(watches().mutex);
    return watches().entries;
}

void notifyAll(const platform::URLRequest& request) {
    for (const auto& entry : entriesNow()) {
        std::lock_guard lock(entry->mutex);
        if (entry->observer) entry->observer(request);
    }
}

void notifyAllOfOutcome(const platform::URLLoader::Outcome& outcome) {
    for (const auto& entry : entriesNow()) {
        std::lock_guard lock(entry->mutex);
        if (entry->outcome) entry->outcome(outcome);
    }
}

}  // namespace

LoadWatch::LoadWatch(platform::URLLoader::ActivityObserver activity, platform::URLLoader::OutcomeObserver outcome)
    : entry_(std::make_shared<Entry>()) {
    entry_->observer = std::move(activity);
    entry_->outcome = std::move(outcome);
    std::lock_guard lock(watches().mutex);
    if (watches().entries.empty()) {
        platform::URLLoader::setActivityObserver(notifyAll);
        platform::URLLoader::setOutcomeObserver(notifyAllOfOutcome);
    }
    watches().entries.push_back(entry_);
}

LoadWatch::~LoadWatch() {
    {
        std::lock_guard lock(watches().mutex);
        auto& entries = watches().entries;
        entries.erase(std::find(entries.begin(), entries.end(), entry_));
        if (entries.empty()) {
            platform::URLLoader::setActivityObserver(nullptr);
            platform::URLLoader::setOutcomeObserver(nullptr);
        }
    }
    std::lock_guard lock(entry_->mutex);
    entry_->observer = nullptr;
    entry_->outcome = nullptr;
}

}  // namespace quillo
