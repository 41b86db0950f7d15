/*
 * Holds the latest tree, address answer and category observer behind one mutex, and hands out
 * copies so that callers keep no reference into guarded state. To wait for a tree, a caller notes
 * handovers() before the refresh and waits for it to grow; for an address, it calls
 * clearStripping() first.
 */
#include "plugins/RecommendingOwner.h"

namespace quillo {

void RecommendingOwner::setCategoryObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard lock(mutex_);
    categoryObserver_ = std::move(observer);
}

size_t RecommendingOwner::handovers() const {
    std::lock_guard lock(mutex_);
    return handovers_;
}

std::shared_ptr<TRVRecommendNode> RecommendingOwner::latestRoot() const {
    std::lock_guard lock(mutex_);
    return latestRoot_;
}

std::optional<RecommendingOwner::Stripping> RecommendingOwner::stripping() const {
    std::lock_guard lock(mutex_);
    return stripping_;
}

void RecommendingOwner::clearStripping() {
    std::lock_guard lock(mutex_);
    stripping_.reset();
}

void RecommendingOwner::recommenderDidFinishRecommending(TRVRecommending&,
                                                         const std::shared_ptr<TRVRecommendNode>& root) {
    std::lock_guard lock(mutex_);
    // Counts a null root too, so a wait on the count also ends when no tree could be made.
    ++handovers_;
    latestRoot_ = root;
}

void RecommendingOwner::updateRecommendCurrentCategory(const std::string& name) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(mutex_);
        observer = categoryObserver_;
    }
    // Called outside the lock, so the observer may call this object without deadlock.
    if (observer) observer(name);
}

void RecommendingOwner::didFinishStrippingUrl(const std::optional<platform::URL>& url,
                                              const std::shared_ptr<TRVSong>& song) {
    std::lock_guard lock(mutex_);
    // Set even when the address is none: having a value means the answer came.
    stripping_ = Stripping{url, song};
}

}  // namespace quillo
