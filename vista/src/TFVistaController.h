#pragma once

#include "platform/bundle/Bundle.h"
#include "platform/image/Image.h"
#include "trv/TRVRecommending.h"
#include "trv/TRVRetriever.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TRVRecommendNode;
class TRVSong;

// The Vista plug-in: reads the top-song chart pages of four regions into a tree of regions and
// songs, finds a chart song's playable address, and fetches each chart song's artist photo on a
// thread of its own. Always held by std::shared_ptr (the bundle's entry point makes it so); used
// from the host's main thread, whose run loop delivers every request and owner call, also the
// artwork walk's final handover of the tree. The walk holds the controller until that handover.
class TFVistaController : public TRVRetriever,
                          public TRVRecommending,
                          public std::enable_shared_from_this<TFVistaController> {
public:
    // The tree of four regions without songs; the site's addresses are read from the settings
    // now. A null bundle has empty tables: name and description are then their keys.
    TFVistaController(std::shared_ptr<TRVOwner> owner, std::shared_ptr<const platform::Bundle> bundle);

    std::string identifier() const override;  // "Vista"
    std::string name() const override;
    std::string description() const override;
    std::string version() const override;  // "20071226"

    // Hands the tree over at once when the charts were read, else starts a walk at region 1.
    bool refresh() override;
    // Starts the request for the next region's chart page; whether it started.
    bool refreshNode();
    // Stops the chart walk: no callback follows, the next walk starts at region 1.
    void cancelRecommend();
    // The retriever's callback for a chart page (none after a failure).
    void updateNode(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song);

    // Adds the songs of a chart page's new-song and hot-song lists to the region node.
    void addRecommendedLists(std::string_view page, const std::shared_ptr<TRVRecommendNode>& region) const;
    // Adds the songs of one list to the region node, each distinct song once.
    void addRecommendedSongs(std::string_view list, const std::shared_ptr<TRVRecommendNode>& region) const;

    // Starts reading the song's page; the playable address comes as didFinishStrippingUrl.
    // false, with no callback, for a song without a page address or a request that cannot start.
    bool urlForSong(const std::shared_ptr<const TRVSong>& song) override;
    // The retriever's callback for a song page (none after a failure).
    void updateURL(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song);

    // The artwork walk loads nothing from its next song on (none at all when called before it
    // starts) and hands the tree over as it stands. Any thread.
    void stopArtworks() override;

    // The photo behind the first photo link of the song's artist page, re-made from its TIFF
    // rendition; none when a step fails. Blocking: the artwork walk's step for one song.
    std::shared_ptr<const platform::Image> artistPhoto(const TRVSong& song) const;

    // The root of the tree, kept for the controller's whole life.
    const std::shared_ptr<TRVRecommendNode>& recommendRoot() const { return root; }

private:
    // Walks restarted by empty or undecodable pages, per refresh of the host, before giving up.
    static constexpr int32_t kMaxRestarts = 3;

    void initialize();
    bool startWalk();
    void restartWalk();
    void finishWalk();

    std::optional<std::string> playableAddress(const std::string& songPageData);

    void startArtworkWalk();
    void retrieveArtworks() const;
    // Sets the song's artist photo, unless the walk's artworks would then hold more than
    // TRV_VISTA_ARTWORKS_MAXIMUM_BYTES; whether the walk goes on.
    bool keepArtwork(TRVSong& song, std::size_t& kept) const;

    std::shared_ptr<TRVRecommendNode> root;
    std::optional<std::string> htmlContent;  // the page most recently accepted
    bool isStillProcessing = false;
    bool isUpdated = false;
    int32_t globalIndex = 0;  // region requests started by the current walk

    int32_t restarts_ = 0;
    std::atomic<bool> artworksStopped_ = false;
    std::shared_ptr<const platform::Bundle> bundle_;
    std::string webBase_;
    std::string artistPhotoBegin_;
};
