#include "plugins/VistaLookup.h"

#include "platform/net/RunLoop.h"
#include "plugins/LoadDeadline.h"
#include "plugins/LoadWatch.h"
#include "plugins/loader/PlugInLoader.h"
#include "plugins/SiteReach.h"
#include "terminal/TerminalText.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVRecommending.h"
#include "trv/TRVSong.h"

#include <iostream>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace quillo {
namespace {

// How long dropping a lookup waits for the plug-in's artwork walk, which it has asked to stop:
// the walk ends after the loads of its current song, each ended by its own time-out (10 s) or
// the command's deadline, whichever comes first.
constexpr std::chrono::minutes kReleaseLimit{2};
// How often the artwork walk's progress is told.
constexpr std::chrono::milliseconds kProgressInterval{100};

bool runUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration limit) {
    return platform::RunLoop::current()->runUntil(done, std::chrono::steady_clock::now() + limit);
}

// The artist pages of the songs below the root, and how many songs have one.
struct ArtistPages {
    std::set<std::string> addresses;
    size_t count = 0;
};

ArtistPages artistPages(const TRVRecommendNode& root) {
    ArtistPages pages;
    for (const auto& region : *root.children()) {
        for (const auto& node : *region->children()) {
            if (const auto page = node->song()->artistUrl()) {
                pages.addresses.insert(page->absoluteString());
                ++pages.count;
            }
        }
    }
    return pages;
}

}  // namespace

// While alive, the address of every blocking load is written down, from whatever thread loads.
class VistaLookup::LoadRecorder {
public:
    // The addresses loaded since the last call.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(addresses_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> addresses_;
    const LoadWatch watch_{[this](const platform::URLRequest& request) {
        std::lock_guard lock(mutex_);
        addresses_.push_back(request.url.absoluteString());
    }};  // last, so that it stops before the list goes
};

VistaLookup::VistaLookup(std::shared_ptr<RecommendingOwner> owner, std::shared_ptr<TRVRecommending> recommender)
    : owner_(std::move(owner)), recommender_(std::move(recommender)) {}

void VistaLookup::reportRegion(const std::string& name) {
    std::cerr << "reading the chart of " << TerminalText::shown(name) << " ..." << std::endl;
}

void VistaLookup::reportArtistPage(size_t number, size_t count, const std::string& address) {
    std::cerr << "artwork " << number << " of " << count << ": " << TerminalText::shown(address) << std::endl;
}

std::optional<VistaLookup> VistaLookup::open(std::string& error) {
    auto owner = std::make_shared<RecommendingOwner>();
    auto recommender =
        PlugInLoader::loadNamedAs<TRVRecommending>(PlugInLoader::searchDirectories(), "Vista", owner, error);
    if (!recommender) return std::nullopt;
    return VistaLookup(std::move(owner), std::move(recommender));
}

VistaLookup::VistaLookup(VistaLookup&& other) noexcept = default;

VistaLookup::~VistaLookup() {
    loads_.reset();
    if (!recommender_) return;
    recommender_->stopArtworks();
    std::weak_ptr<TRVRecommending> held = recommender_;
    recommender_.reset();
    if (!runUntil([&held] { return held.expired(); }, kReleaseLimit)) {
        std::cerr << "quillo: the Vista plug-in is still busy with its artwork walk\n";
    }
}

void VistaLookup::withoutArtworks() { recommender_->stopArtworks(); }

VistaLookup::Charts VistaLookup::charts(std::chrono::steady_clock::duration limit,
                                        const std::function<void(const std::string&)>& onRegion) {
    owner_->setCategoryObserver(onRegion);
    // The artwork walk starts as soon as the tree is handed over: its loads are seen from then.
    loads_.reset();
    loads_ = std::make_unique<LoadRecorder>();
    const size_t before = owner_->handovers();
    Charts charts;
    const SiteReach reach;
    if (recommender_->refresh()) {
        const bool came = runUntil([&] { return owner_->handovers() > before; }, limit);
        charts.status = came ? LookupStatus::answered : LookupStatus::timedOut;
        if (came) {
            treeHandover_ = before + 1;
            charts.root = owner_->latestRoot();
        } else {
            recommender_->cancel();
        }
    }
    owner_->setCategoryObserver(nullptr);
    charts.failure = reach.failure();
    return charts;
}

bool VistaLookup::artworks(std::chrono::steady_clock::duration limit, const ArtistPageObserver& onArtistPage) {
    const auto root = owner_->latestRoot();
    if (treeHandover_ == 0 || !root || !loads_) return false;
    const ArtistPages pages = artistPages(*root);
    size_t read = 0;
    const auto tell = [&] {
        for (const auto& address : loads_->take()) {
            if (pages.addresses.count(address) && onArtistPage) onArtistPage(++read, pages.count, address);
        }
    };
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        ended = runUntil([&] { return owner_->handovers() > treeHandover_; }, kProgressInterval);
        tell();
    }
    loads_.reset();
    // A walk whose loads the deadline ended hands the tree over just after it, without them.
    return ended && std::chrono::steady_clock::now() <= deadline;
}

VistaLookup::Address VistaLookup::url(const std::shared_ptr<const TRVSong>& song, std::chrono::seconds limit) {
    owner_->clearStripping();
    Address address;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const LoadDeadline downloadPage(deadline);
    const SiteReach reach([](const std::string& page, const std::string& reason) {
        std::cerr << "the download page could not be read: " << TerminalText::shown(page) << ": "
                  << TerminalText::shown(reason) << std::endl;
    });
    if (!recommender_->urlForSong(song)) return address;
    // The download page's read ends at the deadline: an answer after it is a time-out.
    if (!runUntil([&] { return owner_->stripping().has_value(); }, limit) ||
        std::chrono::steady_clock::now() > deadline) {
        recommender_->cancel();
        address.status = LookupStatus::timedOut;
        return address;
    }
    const auto answer = owner_->stripping();
    address.failure = reach.failure();
    address.status = address.failure ? LookupStatus::unreachable : LookupStatus::answered;
    address.url = answer->url;
    address.song = answer->song;
    return address;
}

}  // namespace quillo
