#pragma once

#include "trv/TRVOwner.h"

// An owner that lets every result go: for a host that asks its plug-ins nothing (listing them,
// measuring them), and the base of owners that keep only the results of one kind of plug-in.
class TRVQuietOwner : public TRVOwner {
public:
    void didFinishFinding(const std::optional<std::string>&, const std::shared_ptr<TRVSong>&) override {}
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>&, const std::shared_ptr<TRVSong>&) override {}
    void recommenderDidFinishRecommending(TRVRecommending&, const std::shared_ptr<TRVRecommendNode>&) override {}
    void updateRecommendCurrentCategory(const std::string&) override {}
    void didFinishStrippingUrl(const std::optional<platform::URL>&, const std::shared_ptr<TRVSong>&) override {}
};
