#pragma once

#include "platform/net/URL.h"
#include "plugins/Liveness.h"
#include "plugins/LookupStatus.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TRVRecommending;
class TRVRecommendNode;
class TRVSong;

namespace quillo {

// Charts and song addresses through one recommender bundle ("Vista"). Each lookup is started
// and answers once, later, on the run loop of the thread that started it (the plug-in's artwork
// walk calls from a thread of its own: what it tells comes through that loop too); cancel()
// ends the request in flight and silences what the plug-in tells after it. Nothing here runs
// the loop. Main thread only.
class RecommenderLookup {
public:
    using Clock = std::chrono::steady_clock;
    struct Charts {
        LookupStatus status = LookupStatus::answered;  // answered or timedOut
        std::shared_ptr<TRVRecommendNode> root;  // none: a chart page could not be read
        std::optional<std::string> failure;      // why a chart page got no response, when one got none
    };
    struct Address {
        LookupStatus status = LookupStatus::answered;  // answered, unreachable or timedOut
        std::optional<std::string> failure;  // unreachable: why the song page got no response
        std::optional<platform::URL> url;    // the playable address, none when none was found
        std::shared_ptr<TRVSong> song;       // the plug-in's copy of the song
    };
    struct ChartsListener {
        std::function<void(const std::string& region)> region;  // each region's name as it is read
        std::function<void(Charts charts)> answered;            // the tree, once
        // Each artist page the artwork walk reads after the tree came: its number from 1, how
        // many songs have one, its address. The photos before it are set by then.
        std::function<void(size_t number, size_t count, const std::string& address)> artistPage;
        // The walk has ended and handed the tree over again, every photo it found set.
        std::function<void()> artworks;
    };
    struct AddressListener {
        std::function<void(const std::string& line)> progress;  // why the download page could not be read
        std::function<void(Address address)> answered;
    };

    // Loads the bundle NAME.plugin from the plug-in directories (see --plugins); none, with the
    // reason in `error`, when it cannot be loaded or is no recommender.
    static std::unique_ptr<RecommenderLookup> open(const std::string& bundle, std::string& error);
    // Cancels, and asks the artwork walk to stop: see waitForWalks.
    ~RecommenderLookup();
    RecommenderLookup(const RecommenderLookup&) = delete;
    RecommenderLookup& operator=(const RecommenderLookup&) = delete;

    // Before charts(): the artwork walk that follows the charts loads nothing.
    void withoutArtworks();
    // Asks for the charts; the answer is a time-out when the tree has not come within `limit`.
    // False when the plug-in did not start: then nothing is told.
    bool charts(Clock::duration limit, ChartsListener listener);
    // Looks up the song's playable address; the plug-in's read of the download page ends by
    // `limit` too, and an answer after it is a time-out. False when it did not start.
    bool url(const std::shared_ptr<const TRVSong>& song, Clock::duration limit, AddressListener listener);
    // Ends the lookups under way: the request in flight ends, and nothing more is told of them.
    void cancel();

    // Whether a plug-in whose lookup was dropped still runs its artwork walk, a thread of its
    // own in the plug-in's code; a program waits for it before it ends (waitForWalks), running
    // its loop. How long the walk's current loads take is the business of a LoadDeadline.
    static bool walksRunning();
    // Runs the loop until no dropped walk runs, or the deadline; whether none runs.
    static bool waitForWalks(Clock::time_point deadline);

private:
    class Owner;
    struct ChartsLookup;
    struct AddressLookup;
    RecommenderLookup(std::shared_ptr<Owner> owner, std::shared_ptr<TRVRecommending> recommender);

    void treeCame(const std::shared_ptr<TRVRecommendNode>& root);
    void addressCame(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song);
    void chartsTimedOut();
    void addressAnswered(Address address);
    void retire(std::shared_ptr<void> lookup);

    Liveness alive_;  // what the owner's posted calls and the timers look at
    std::shared_ptr<Owner> owner_;
    std::shared_ptr<TRVRecommending> recommender_;
    std::shared_ptr<ChartsLookup> charts_;    // from charts() to the walk's end
    std::shared_ptr<AddressLookup> address_;  // from url() to its answer
    bool treeCame_ = false;                   // the tree has come: a handover after it ends the walk
};

}  // namespace quillo
