#pragma once

#include "trv/TRVQuietOwner.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// One call that reached the owner, with the thread it came on.
struct OwnerCall {
    enum class Kind { category, recommending, stripping };
    Kind kind;
    std::string category;                     // category: the region's name
    std::shared_ptr<TRVRecommendNode> root;   // recommending: the tree or none
    std::optional<platform::URL> url;         // stripping: the address or none
    std::shared_ptr<TRVSong> song;            // stripping: the plug-in's song
    std::thread::id thread;
};

// An owner that writes down every call, from whatever thread it comes.
class RecordingOwner : public TRVQuietOwner {
public:
    void recommenderDidFinishRecommending(TRVRecommending& recommender,
                                          const std::shared_ptr<TRVRecommendNode>& root) override;
    void updateRecommendCurrentCategory(const std::string& name) override;
    void didFinishStrippingUrl(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song) override;

    std::vector<OwnerCall> calls() const;
    std::vector<OwnerCall> calls(OwnerCall::Kind kind) const;
    size_t count(OwnerCall::Kind kind) const { return calls(kind).size(); }
    // The region names in the order they were announced.
    std::vector<std::string> categories() const;

    // Runs on the calling thread after each category call is written down.
    std::function<void(const std::string&)> onCategory;

private:
    void record(OwnerCall call);

    mutable std::mutex mutex_;
    std::vector<OwnerCall> calls_;
};
