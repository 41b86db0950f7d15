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
    // Stops what the recommender goes on doing after handing its tree over (Vista's artwork
    // walk) before its next step, or, called before that work starts, so that it loads nothing.
    // The tree is still handed over once more when that work ends. Any thread; a recommender
    // without such work does nothing.
    virtual void stopArtworks() {}
};
