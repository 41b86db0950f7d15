// A small recommender for the loader tests: refresh() hands over a one-node tree at once;
// urlForSong() fetches the song's url through the retriever and reports the body as the address.
#include "TestProbe.h"
#include "platform/net/URLLoader.h"
#include "trv/TRVPlugInEntry.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVRecommending.h"
#include "trv/TRVRetriever.h"
#include "trv/TRVSense.h"
#include "trv/TRVSong.h"

// Serves the recommending interface from fixed data and the retriever, with the probe base giving
// tests a way into the bundle's own code.
class TestRecommenderController : public TRVRetriever, public TRVRecommending, public TestProbe {
public:
    TestRecommenderController(std::shared_ptr<TRVOwner> owner, std::shared_ptr<const platform::Bundle> bundle)
        : TRVRetriever(std::move(owner)), bundle_(std::move(bundle)) {}

    std::string identifier() const override { return "TestRecommender"; }
    std::string name() const override { return bundle_->localizedString("TestRecommender", "TestRecommender"); }
    std::string description() const override {
        return bundle_->localizedString("Recommends one test song", "TestRecommender");
    }
    std::string version() const override { return "20240102"; }

    // Both parent calls happen before this returns, so a caller has to be ready for the results
    // while still inside refresh(). The category is set first, then the tree is handed over.
    bool refresh() override {
        parent->updateRecommendCurrentCategory(name());
        parent->recommenderDidFinishRecommending(*this, root_);
        return true;
    }

    // Returns false without any request when the song is null or has no url; otherwise processBody
    // reports the result.
    bool urlForSong(const std::shared_ptr<const TRVSong>& song) override {
        const auto address = song ? song->url() : std::nullopt;
        if (!address) return false;
        const platform::URLRequest request(*address, platform::URLRequest::CachePolicy::useProtocolCachePolicy, 10.0);
        return searchWithRequest(request, song, this, &TestRecommenderController::processBody);
    }

    const TRVSense* sense() const override { return &TRVSense::sharedInstance(); }
    std::optional<std::string> fetch(const platform::URL& url) const override {
        return platform::URLLoader::dataWithContentsOfURL(url);
    }

private:
    // The body must parse as a URL in full; nothing is trimmed here. A missing or unparsable body
    // leaves the song's url as it was, and the parent is still told, with nullopt as the address.
    void processBody(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) {
        const auto address = data ? platform::URL::parse(*data) : std::nullopt;
        if (song && address) song->setUrl(address);
        parent->didFinishStrippingUrl(address, song);
    }

    std::shared_ptr<const platform::Bundle> bundle_;
    // Built once with the controller, so each refresh() hands over the same node, which holds no
    // song.
    std::shared_ptr<TRVRecommendNode> root_ = TRVRecommendNode::nodeWithSong(nullptr);
};

TRV_PLUGIN_PRINCIPAL_CLASS(TestRecommenderController)
