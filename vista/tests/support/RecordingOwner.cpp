/*
 * Turns each callback into one OwnerCall stamped with the thread it ran on and appends it under
 * the mutex. Readers copy the whole list under the same lock and filter the copy, so a test can
 * poll while calls still arrive on other threads.
 */
#include "RecordingOwner.h"

void RecordingOwner::recommenderDidFinishRecommending(TRVRecommending&, const std::shared_ptr<TRVRecommendNode>& root) {
    record({OwnerCall::Kind::recommending, {}, root, std::nullopt, nullptr, std::this_thread::get_id()});
}

void RecordingOwner::updateRecommendCurrentCategory(const std::string& name) {
    record({OwnerCall::Kind::category, name, nullptr, std::nullopt, nullptr, std::this_thread::get_id()});
    // record() has released the mutex by now, so the callback may itself ask for calls() or
    // count().
    if (onCategory) onCategory(name);
}

void RecordingOwner::didFinishStrippingUrl(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song) {
    record({OwnerCall::Kind::stripping, {}, nullptr, url, song, std::this_thread::get_id()});
}

std::vector<OwnerCall> RecordingOwner::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<OwnerCall> RecordingOwner::calls(OwnerCall::Kind kind) const {
    std::vector<OwnerCall> found;
    for (auto& call : calls()) {
        if (call.kind == kind) found.push_back(call);
    }
    return found;
}

std::vector<std::string> RecordingOwner::categories() const {
    std::vector<std::string> names;
    for (const auto& call : calls(OwnerCall::Kind::category)) names.push_back(call.category);
    return names;
}

void RecordingOwner::record(OwnerCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}
