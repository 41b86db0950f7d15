#pragma once

#include "trv/TRVQuietOwner.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace quillo {

// The owner of a recommender: keeps what its refresh and address lookups hand over. A tree may
// be handed over from a plug-in's own thread, so every call may come on any thread.
class RecommendingOwner : public TRVQuietOwner {
public:
    // The answer to one address lookup.
    struct Stripping {
        std::optional<platform::URL> url;
        std::shared_ptr<TRVSong> song;
    };

    // Called with each category's name as it is announced, on the announcing thread.
    void setCategoryObserver(std::function<void(const std::string&)> observer);

    // How many handovers of a tree (or of none) have come, and the latest.
    size_t handovers() const;
    std::shared_ptr<TRVRecommendNode> latestRoot() const;

    // The answer to the latest address lookup, none before it has come; clearStripping() forgets it.
    std::optional<Stripping> stripping() const;
    void clearStripping();

    void recommenderDidFinishRecommending(TRVRecommending& recommender,
                                          const std::shared_ptr<TRVRecommendNode>& root) override;
    void updateRecommendCurrentCategory(const std::string& name) override;
    void didFinishStrippingUrl(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song) override;

private:
    mutable std::mutex mutex_;
    std::function<void(const std::string&)> categoryObserver_;
    size_t handovers_ = 0;
    std::shared_ptr<TRVRecommendNode> latestRoot_;
    std::optional<Stripping> stripping_;
};

}  // namespace quillo
