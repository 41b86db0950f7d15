#pragma once

#include "plugins/LookupStatus.h"
#include "plugins/RecommendingOwner.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TRVRecommending;

namespace quillo {

// Charts and song addresses through the Vista plug-in: refresh() or urlForSong() on the
// plug-in, then the main run loop runs until the owner has the answer, since the plug-in answers
// its owner through that loop. Main thread only. Dropping a lookup asks the artwork walk to stop
// and waits, running the main run loop, until nothing else holds the plug-in (the walk has
// ended), so that no walk outlives the host.
class VistaLookup {
public:
    struct Charts {
        LookupStatus status = LookupStatus::notStarted;
        std::shared_ptr<TRVRecommendNode> root;  // none: a chart page could not be read
        std::optional<std::string> failure;      // why a chart page got no response, when one got none
    };
    struct Address {
        LookupStatus status = LookupStatus::notStarted;
        std::optional<std::string> failure;  // unreachable: why the song page got no response
        std::optional<platform::URL> url;  // the playable address, none when none was found
        std::shared_ptr<TRVSong> song;     // the plug-in's copy of the song
    };
    // Told of each artist page the artwork walk reads: its number from 1, how many there are,
    // and its address. On the main thread.
    using ArtistPageObserver = std::function<void(size_t number, size_t count, const std::string& address)>;

    // Progress lines on standard error, for charts() and artworks().
    static void reportRegion(const std::string& name);
    static void reportArtistPage(size_t number, size_t count, const std::string& address);

    // Loads Vista.plugin from the plug-in directories (see --plugins); none, with the reason in
    // `error`, when it cannot be loaded or is no recommender.
    static std::optional<VistaLookup> open(std::string& error);
    VistaLookup(VistaLookup&& other) noexcept;
    VistaLookup& operator=(VistaLookup&&) = delete;
    ~VistaLookup();

    // Before charts(): the artwork walk that follows the charts loads nothing.
    void withoutArtworks();
    // Asks for the charts, telling `onRegion` each region's name as it is read, and waits at
    // most `limit` for the tree.
    Charts charts(std::chrono::steady_clock::duration limit, const std::function<void(const std::string&)>& onRegion);
    // After charts() gave a tree: waits at most `limit` for the artwork walk to hand it over
    // again; whether it did within it. The walk's loads end by the limit only when a
    // LoadDeadline says so.
    bool artworks(std::chrono::steady_clock::duration limit, const ArtistPageObserver& onArtistPage);

    // Looks up the playable address of the song and waits at most `limit` for the answer; the
    // plug-in's read of the download page ends by then too, and an answer after it is a time-out.
    Address url(const std::shared_ptr<const TRVSong>& song, std::chrono::seconds limit);

private:
    VistaLookup(std::shared_ptr<RecommendingOwner> owner, std::shared_ptr<TRVRecommending> recommender);

    class LoadRecorder;

    std::shared_ptr<RecommendingOwner> owner_;
    std::shared_ptr<TRVRecommending> recommender_;
    size_t treeHandover_ = 0;  // the owner's handover count that brought the tree
    std::unique_ptr<LoadRecorder> loads_;  // from the chart walk to the end of the artwork walk
};

}  // namespace quillo
