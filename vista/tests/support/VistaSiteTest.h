#pragma once

#include "RecordingOwner.h"
#include "SharedSiteTest.h"
#include "TFVistaController.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Tests against the sample site with the chart settings pointing at it; the test runs the main
// run loop. At the end of each test every controller made here is waited for until nothing
// holds it any more, so that no artwork walk outlives its test.
class VistaSiteTest : public SharedSiteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page count of the site for the area's chart page (area as the site numbers them).
    static size_t chartRequests(int area);

    // A controller with owner as its owner, watched.
    std::shared_ptr<TFVistaController> makeController(std::shared_ptr<const platform::Bundle> bundle = nullptr);
    // Waits at the end of the test until nothing holds the object.
    void watch(const std::shared_ptr<const void>& object) { watched_.push_back(object); }

    // Runs the run loop until done() holds or the limit passes; whether it holds.
    static bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30));
    // Runs the run loop until the owner has had that many calls of the kind.
    bool runUntilCalls(OwnerCall::Kind kind, size_t count);
    // Runs the run loop through a whole song-address lookup of a controller of its own, for
    // calls that must not come: one already on its way to owner has come by then.
    void settle();

    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();

private:
    std::vector<std::weak_ptr<const void>> watched_;
};

// The titles of the node's children, in order.
std::vector<std::string> childTitles(const TRVRecommendNode& node);
// The song of the child with that title below the node, or none.
std::shared_ptr<TRVSong> childSong(const TRVRecommendNode& node, const std::string& title);
