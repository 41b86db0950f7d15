#pragma once

#include "trv/TRVRetrieving.h"

#include <memory>

class TRVSong;

// A recommender of songs.
class TRVRecommending : public virtual TRVRetrieving {
public:
    // Asks for the recommendation tree; true when it was handed over at once or its first
    // request was started. The tree arrives as the owner's recommenderDidFinishRecommending,
    // after updateRecommendCurrentCategory for each category read. false: nothing follows.
    virtual bool refresh() = 0;
    // Starts the lookup of the song's playable address; true when it was started. The answer
    // comes as the owner's didFinishStrippingUrl. The host's song is not changed.
    virtual bool urlForSong(const std::shared_ptr<const TRVSong>& song) = 0;
};
