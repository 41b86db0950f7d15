/*
 * Stands in for the real receiver of a controller's answers. Callbacks share one list of names,
 * which a target compares whole after its step, so a missing, repeated or misplaced answer shows.
 * What an answer carried is kept beside the list, the latest replacing the one before. Nothing is
 * ever cleared, so each run needs a new owner.
 */
#pragma once

// An owner for the plug-in fuzz targets: it writes down the names of the callbacks, in order.

#include "trv/TRVOwner.h"
#include "trv/TRVSong.h"

#include <string>
#include <vector>

namespace fuzz {

class Owner : public TRVOwner {
public:
    void didFinishFinding(const std::optional<std::string>& lyricsText, const std::shared_ptr<TRVSong>&) override {
        calls.push_back("didFinishFinding");
        foundText = lyricsText;
    }
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>& list, const std::shared_ptr<TRVSong>&) override {
        calls.push_back("didFinishRecommending");
        // A null list becomes an empty one, so targets can loop without a check.
        candidates = list ? *list : TRVSongList();
    }
    void recommenderDidFinishRecommending(TRVRecommending&, const std::shared_ptr<TRVRecommendNode>& node) override {
        calls.push_back("recommenderDidFinishRecommending");
        root = node;
    }
    void updateRecommendCurrentCategory(const std::string&) override { calls.push_back("updateRecommendCurrentCategory"); }
    void didFinishStrippingUrl(const std::optional<platform::URL>& address, const std::shared_ptr<TRVSong>&) override {
        calls.push_back("didFinishStrippingUrl");
        url = address;
    }

    std::vector<std::string> calls;
    std::optional<std::string> foundText;
    TRVSongList candidates;
    std::shared_ptr<TRVRecommendNode> root;
    std::optional<platform::URL> url;
};

}  // namespace fuzz
