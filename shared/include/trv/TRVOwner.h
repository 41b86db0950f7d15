#pragma once

#include "platform/net/URL.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRVSong;
class TRVRecommendNode;
class TRVRecommending;

using TRVSongList = std::vector<std::shared_ptr<TRVSong>>;

// The host's object that receives every result of a plug-in. The plug-in keeps its owner for its
// whole life, so the owner must not own the plug-in (no cycle). Each callback is a plain call;
// unless said otherwise it comes on the thread that called the plug-in (the host's main thread)
// while that thread runs its run loop. Songs handed over are the plug-in's own copies, never the
// host's objects; the owner may keep them.
class TRVOwner {
public:
    virtual ~TRVOwner() = default;

    // Mercury, once for every find() that returned true and was neither cancelled nor replaced
    // by the next find(). lyricsText: the LRC text found for the song itself, none when nothing
    // was found or the search failed. song: the plug-in's copy of the searched song.
    virtual void didFinishFinding(const std::optional<std::string>& lyricsText, const std::shared_ptr<TRVSong>& song) = 0;

    // Mercury, right after didFinishFinding. candidates: the plug-in's own list of songs whose
    // lyrics parsed, in page order; the same list object is emptied when the next find() starts,
    // so copy it to keep its contents. song: as in didFinishFinding.
    virtual void didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                                       const std::shared_ptr<TRVSong>& song) = 0;

    // Vista. On the main thread when a refresh() ends: root is the plug-in's tree (it lives as
    // long as the plug-in), or null when a chart page could not be read; also at once from a
    // refresh() after the tree is complete. Once more, with root, from the artwork walk's own
    // thread when the chart songs have their artwork: this call must be safe on any thread.
    virtual void recommenderDidFinishRecommending(TRVRecommending& recommender,
                                                  const std::shared_ptr<TRVRecommendNode>& root) = 0;

    // Vista, before each category's request of a refresh(). name: the category's display name in
    // the user's language.
    virtual void updateRecommendCurrentCategory(const std::string& name) = 0;

    // Vista, once for every urlForSong() that returned true and was not cancelled. url: the
    // song's playable address, none when it was not found. song: the plug-in's copy of the song,
    // its url set to the address found.
    virtual void didFinishStrippingUrl(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song) = 0;
};
