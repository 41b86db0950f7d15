#pragma once

#include "trv/TRVRetrieving.h"

#include <memory>

class TRVSong;

// A lyrics finder.
class TRVFinding : public virtual TRVRetrieving {
public:
    // Starts a search for the song's lyrics; true when it was started. The answer comes later,
    // from the main thread's run loop, as the owner's didFinishFinding then didFinishRecommending.
    // The host's song is not changed. false: no callback follows.
    virtual bool find(const std::shared_ptr<const TRVSong>& song) = 0;
};
