// A small lyrics finder for the loader tests: find() fetches the song's url through the
// retriever and reports the body as the lyrics text.
#include "TestProbe.h"
#include "platform/net/URLLoader.h"
#include "trv/TRVFinding.h"
#include "trv/TRVPlugInEntry.h"
#include "trv/TRVRetriever.h"
#include "trv/TRVSense.h"
#include "trv/TRVSong.h"

// The retriever base carries out the request, the finding base is the interface under test, and
// the probe base lets a test call into the bundle's own code.
class TestFinderController : public TRVRetriever, public TRVFinding, public TestProbe {
public:
    TestFinderController(std::shared_ptr<TRVOwner> owner, std::shared_ptr<const platform::Bundle> bundle)
        : TRVRetriever(std::move(owner)), bundle_(std::move(bundle)) {}

    std::string identifier() const override { return "TestFinder"; }
    std::string name() const override { return bundle_->localizedString("TestFinder", "TestFinder"); }
    std::string description() const override {
        return bundle_->localizedString("Finds lyrics on a test server", "TestFinder");
    }
    std::string version() const override { return "20240101"; }

    // Returns false without any request when the song is null or has no url. Otherwise the outcome
    // arrives later in processBody, through the member pointer given to searchWithRequest.
    bool find(const std::shared_ptr<const TRVSong>& song) override {
        // processBody hands out this same shared list, so clearing it also empties it for whoever
        // still holds it from an earlier search.
        candidates_->clear();
        const auto address = song ? song->url() : std::nullopt;
        if (!address) return false;
        const platform::URLRequest request(*address, platform::URLRequest::CachePolicy::useProtocolCachePolicy, 10.0);
        return searchWithRequest(request, song, this, &TestFinderController::processBody);
    }

    const TRVSense* sense() const override { return &TRVSense::sharedInstance(); }
    std::optional<std::string> fetch(const platform::URL& url) const override {
        return platform::URLLoader::dataWithContentsOfURL(url);
    }

private:
    // Both parent calls are made whether or not the fetch worked: with null data the lyrics are
    // nullopt and the candidate list is empty. The song is added first so that the second call
    // already carries it.
    void processBody(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) {
        if (data) candidates_->push_back(song);
        parent->didFinishFinding(data ? std::optional(*data) : std::nullopt, song);
        parent->didFinishRecommending(candidates_, song);
    }

    std::shared_ptr<const platform::Bundle> bundle_;
    std::shared_ptr<TRVSongList> candidates_ = std::make_shared<TRVSongList>();
};

TRV_PLUGIN_PRINCIPAL_CLASS(TestFinderController)
