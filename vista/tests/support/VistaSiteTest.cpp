/*
 * Points the chart and image settings at the sample site before a test and, after it, runs the
 * loop until the watched objects are gone. Watching holds weak pointers only, so it never prolongs
 * a controller's life. The waiting helpers all go through runUntil, which turns the current
 * thread's run loop.
 */
#include "VistaSiteTest.h"

#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

void VistaSiteTest::SetUp() {
    SharedSiteTest::SetUp();
    // A fatal failure in the base only returns from the base, so it is checked before site() is
    // used.
    if (HasFatalFailure()) return;
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("VistaWebBase", site().chartBase());
    defaults.set("VistaImageBase", site().imageBase());
}

void VistaSiteTest::TearDown() {
    // Waits first, while the site and its faults are still as the test left them for a walk in
    // progress.
    const bool released = runUntil([this] {
        for (const auto& object : watched_) {
            if (!object.expired()) return false;
        }
        return true;
    }, std::chrono::seconds(60));
    EXPECT_TRUE(released) << "a controller is still held after the test, by its artwork walk or by the test";
    for (int area = 1; area <= 4; ++area) site().setChartFault(area, sample_site::ChartFault::None);
    SharedSiteTest::TearDown();
}

size_t VistaSiteTest::chartRequests(int area) {
    return site().requestCount("/yueku/area.php?area=" + std::to_string(area));
}

std::shared_ptr<TFVistaController> VistaSiteTest::makeController(std::shared_ptr<const platform::Bundle> bundle) {
    auto controller = std::make_shared<TFVistaController>(owner, std::move(bundle));
    watch(controller);
    return controller;
}

bool VistaSiteTest::runUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    return platform::RunLoop::current()->runUntil(done, std::chrono::steady_clock::now() + limit);
}

bool VistaSiteTest::runUntilCalls(OwnerCall::Kind kind, size_t count) {
    return runUntil([this, kind, count] { return owner->count(kind) >= count; });
}

// The witness reports to its own owner, so its answer adds nothing to the counts of the test's
// owner. A failed assertion here leaves only this function, not the calling test.
void VistaSiteTest::settle() {
    const auto witnessOwner = std::make_shared<RecordingOwner>();
    const auto witness = std::make_shared<TFVistaController>(witnessOwner, nullptr);
    watch(witness);
    const auto song = TRVSong::songWithTitle("a witness");
    song->setContainedUrl(platform::URL::parse(site().chartBase() + "/yueku/m/118003.html"));
    ASSERT_TRUE(witness->urlForSong(song));
    ASSERT_TRUE(runUntil([&] { return witnessOwner->count(OwnerCall::Kind::stripping) > 0; }));
}

std::vector<std::string> childTitles(const TRVRecommendNode& node) {
    std::vector<std::string> titles;
    for (const auto& child : *node.children()) titles.push_back(child->song()->name().value_or("(none)"));
    return titles;
}

// With duplicate titles the first child wins; a song without a name matches no title, not even
// "(none)".
std::shared_ptr<TRVSong> childSong(const TRVRecommendNode& node, const std::string& title) {
    for (const auto& child : *node.children()) {
        if (child->song()->name() == title) return child->song();
    }
    return nullptr;
}
