#include "plugins/RecommenderLookup.h"

#include "platform/net/LoadAbort.h"
#include "platform/net/RunLoop.h"
#include "platform/net/RunLoopTimer.h"
#include "plugins/LoadWatch.h"
#include "plugins/SiteReach.h"
#include "plugins/loader/PlugInLoader.h"
#include "terminal/TerminalText.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVRecommending.h"
#include "trv/TRVSong.h"

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace quillo {
namespace {

using Clock = RecommenderLookup::Clock;

// How often a program waiting for the walks of dropped lookups looks again: a walk ends by
// letting its plug-in go, which tells nobody.
constexpr std::chrono::milliseconds kWalkLook{20};

// Plug-ins whose lookup was dropped while their artwork walk still ran. Main thread only.
std::vector<std::weak_ptr<TRVRecommending>>& droppedWalks() {
    static auto* const walks = new std::vector<std::weak_ptr<TRVRecommending>>;  // a walk may outlive any exit order
    return *walks;
}

}  // namespace

// The charts from charts() to the end of the artwork walk.
struct RecommenderLookup::ChartsLookup {
    ChartsListener listener;
    std::set<std::string> artistPages;  // of the songs of the tree, once it came
    size_t songsWithPage = 0;
    size_t pagesRead = 0;
    std::unique_ptr<SiteReach> reach;
    std::unique_ptr<platform::RunLoopTimer> timer;  // the tree's time limit
    std::unique_ptr<LoadWatch> watch;               // last: silenced first
};

// One address lookup from url() to its answer.
struct RecommenderLookup::AddressLookup {
    AddressListener listener;
    Clock::time_point deadline;
    bool over = false;
    std::unique_ptr<SiteReach> reach;
    std::unique_ptr<platform::RunLoopTimer> timer;
    std::unique_ptr<platform::LoadAbort> abort;  // ends the read of the download page by the deadline
};

// Hands what the plug-in tells to the lookup, through the run loop of the lookup's thread: the
// artwork walk calls from its own, and may call after the lookup has gone.
class RecommenderLookup::Owner : public TRVQuietOwner {
public:
    RecommenderLookup* lookup = nullptr;
    std::optional<Liveness::Watch> alive;

    void updateRecommendCurrentCategory(const std::string& name) override {
        later([name](RecommenderLookup& lookup) {
            if (lookup.charts_ && !lookup.treeCame_ && lookup.charts_->listener.region) lookup.charts_->listener.region(name);
        });
    }
    void recommenderDidFinishRecommending(TRVRecommending&, const std::shared_ptr<TRVRecommendNode>& root) override {
        later([root](RecommenderLookup& lookup) { lookup.treeCame(root); });
    }
    void didFinishStrippingUrl(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song) override {
        later([url, song](RecommenderLookup& lookup) { lookup.addressCame(url, song); });
    }
    template <class Task>
    void later(Task task) {
        loop_->post([alive = *alive, lookup = lookup, task] {
            if (alive.alive()) task(*lookup);
        });
    }

private:
    const std::shared_ptr<platform::RunLoop> loop_ = platform::RunLoop::current();
};

RecommenderLookup::RecommenderLookup(std::shared_ptr<Owner> owner, std::shared_ptr<TRVRecommending> recommender)
    : owner_(std::move(owner)), recommender_(std::move(recommender)) {
    owner_->lookup = this;
    owner_->alive = alive_.watch();
}

std::unique_ptr<RecommenderLookup> RecommenderLookup::open(const std::string& bundle, std::string& error) {
    auto owner = std::make_shared<Owner>();
    auto recommender = PlugInLoader::loadNamedAs<TRVRecommending>(PlugInLoader::searchDirectories(), bundle, owner, error);
    if (!recommender) return nullptr;
    return std::unique_ptr<RecommenderLookup>(new RecommenderLookup(std::move(owner), std::move(recommender)));
}

RecommenderLookup::~RecommenderLookup() {
    cancel();
    alive_.end();
    recommender_->stopArtworks();
    std::weak_ptr<TRVRecommending> held = recommender_;
    recommender_.reset();
    if (!held.expired()) droppedWalks().push_back(std::move(held));
}

void RecommenderLookup::withoutArtworks() { recommender_->stopArtworks(); }

bool RecommenderLookup::charts(Clock::duration limit, ChartsListener listener) {
    if (charts_) retire(std::exchange(charts_, nullptr));
    treeCame_ = false;
    auto charts = std::make_shared<ChartsLookup>();
    charts->listener = std::move(listener);
    charts->reach = std::make_unique<SiteReach>();
    charts->timer = std::make_unique<platform::RunLoopTimer>(Clock::now() + limit, [this, alive = alive_.watch()] {
        if (alive.alive() && charts_ && !treeCame_) chartsTimedOut();
    });
    // Each blocking load of the walk comes after the photo before it was set; told from the loop.
    ChartsLookup* const c = charts.get();
    charts->watch = std::make_unique<LoadWatch>([this, c](const platform::URLRequest& request) {
        owner_->later([c, address = request.url.absoluteString()](RecommenderLookup& lookup) {
            if (lookup.charts_.get() != c || !c->artistPages.count(address) || !c->listener.artistPage) return;
            c->listener.artistPage(++c->pagesRead, c->songsWithPage, address);
        });
    });
    charts_ = charts;
    if (recommender_->refresh()) return true;
    charts_.reset();
    return false;
}

bool RecommenderLookup::url(const std::shared_ptr<const TRVSong>& song, Clock::duration limit, AddressListener listener) {
    if (address_) {
        address_->over = true;
        retire(std::exchange(address_, nullptr));
    }
    auto address = std::make_shared<AddressLookup>();
    address->listener = std::move(listener);
    address->deadline = Clock::now() + limit;
    AddressLookup* const a = address.get();
    const auto thread = std::this_thread::get_id();
    address->reach = std::make_unique<SiteReach>([a, thread](const std::string& page, const std::string& reason) {
        if (std::this_thread::get_id() != thread || a->over || !a->listener.progress) return;
        a->listener.progress("the download page could not be read: " + TerminalText::shown(page) + ": " +
                             TerminalText::shown(reason));
    });
    address->abort = std::make_unique<platform::LoadAbort>([a] { return a->over || Clock::now() > a->deadline; });
    address->timer = std::make_unique<platform::RunLoopTimer>(address->deadline, [this, alive = alive_.watch(), a] {
        if (alive.alive() && address_.get() == a) addressAnswered({LookupStatus::timedOut, {}, {}, {}});
    });
    address_ = address;
    if (recommender_->urlForSong(song)) return true;
    address_.reset();
    return false;
}

void RecommenderLookup::cancel() {
    if (!charts_ && !address_) return;
    recommender_->cancel();
    if (charts_) retire(std::exchange(charts_, nullptr));
    if (address_) {
        address_->over = true;
        retire(std::exchange(address_, nullptr));
    }
}

void RecommenderLookup::treeCame(const std::shared_ptr<TRVRecommendNode>& root) {
    if (!charts_) return;
    if (treeCame_) {
        const auto ended = std::exchange(charts_, nullptr);
        if (ended->listener.artworks) ended->listener.artworks();
        return retire(ended);
    }
    treeCame_ = true;
    for (const auto& region : root ? *root->children() : std::vector<std::shared_ptr<TRVRecommendNode>>{}) {
        for (const auto& node : *region->children()) {
            if (const auto page = node->song()->artistUrl()) {
                charts_->artistPages.insert(page->absoluteString());
                ++charts_->songsWithPage;
            }
        }
    }
    Charts charts{LookupStatus::answered, root, charts_->reach->failure()};
    const auto answered = charts_->listener.answered;
    if (!root) retire(std::exchange(charts_, nullptr));  // no walk follows
    if (answered) answered(std::move(charts));
}

void RecommenderLookup::chartsTimedOut() {
    recommender_->cancel();
    const auto ended = std::exchange(charts_, nullptr);
    retire(ended);
    if (ended->listener.answered) ended->listener.answered({LookupStatus::timedOut, {}, {}});
}

void RecommenderLookup::addressCame(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song) {
    if (!address_) return;
    // The download page's read ends at the deadline: an answer after it is a time-out.
    if (Clock::now() > address_->deadline) return addressAnswered({LookupStatus::timedOut, {}, {}, {}});
    const auto failure = address_->reach->failure();
    addressAnswered({failure ? LookupStatus::unreachable : LookupStatus::answered, failure, url, song});
}

void RecommenderLookup::addressAnswered(Address address) {
    if (address.status == LookupStatus::timedOut) recommender_->cancel();
    const auto ended = std::exchange(address_, nullptr);
    ended->over = true;
    ended->abort.reset();  // from the loop, the plug-in is in no read: the listener's loads are not ended
    retire(ended);
    if (ended->listener.answered) ended->listener.answered(std::move(address));
}

void RecommenderLookup::retire(std::shared_ptr<void> lookup) {
    // Dropped from the loop, not from inside a call of what it holds (a timer, a load's watch).
    platform::RunLoop::current()->post([gone = std::move(lookup)] {});
}

bool RecommenderLookup::walksRunning() {
    auto& walks = droppedWalks();
    std::erase_if(walks, [](const auto& walk) { return walk.expired(); });
    return !walks.empty();
}

bool RecommenderLookup::waitForWalks(Clock::time_point deadline) {
    while (walksRunning()) {
        const auto now = Clock::now();
        if (now >= deadline) return false;
        platform::RunLoop::current()->runFor(std::min<Clock::duration>(deadline - now, kWalkLook));
    }
    return true;
}

}  // namespace quillo
