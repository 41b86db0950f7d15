// The bounds of one result page's downloads, at chosen moments: no clock is waited for.
#include "MercurySearchBudget.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = MercurySearchBudget::Clock;

constexpr size_t kMiB = 1024 * 1024;

TEST(MercurySearchBudget, EachDownloadGetsWhatIsLeftWithinItsOwnBounds) {
    const Clock::time_point start = Clock::now();
    const auto url = *platform::URL::parse("http://www.qianqian.localhost/asp/lrc.asp?id=1");
    // At 25 s of the search's 30 s only 5 s are left, less than a download's own 10 s, so the
    // timeout is 5. Bytes are not shared out that way: with 100 left of 8 MiB a download may still
    // bring 1 MiB, so the total can pass the bound by almost one download.
    const struct {
        const char* name;
        size_t spent;
        Clock::duration elapsed;
        bool allowed;
        double timeout;
        size_t maximumBodySize;
    } cases[] = {
        {"at the start", 0, 0s, true, 10.0, 1 * kMiB},
        {"with less time left than a download", 0, 25s, true, 5.0, 1 * kMiB},
        {"with less than a download's bytes left", 8 * kMiB - 100, 1s, true, 10.0, 1 * kMiB},
        {"time spent", 0, 30s, false, 0.0, 0},
        {"bytes spent", 8 * kMiB, 1s, false, 0.0, 0},
        {"bytes overspent", 9 * kMiB, 1s, false, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MercurySearchBudget budget(start);
        budget.spend(c.spent);
        EXPECT_EQ(budget.allowsDownload(start + c.elapsed), c.allowed);
        // A refused moment has no request to look at; the timeout and size in those cases are only
        // fillers.
        if (!c.allowed) continue;
        const platform::URLRequest request = budget.request(url, start + c.elapsed);
        EXPECT_DOUBLE_EQ(request.timeoutInterval, c.timeout);
        EXPECT_EQ(request.maximumBodySize, c.maximumBodySize);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.url, url);
    }
}

}  // namespace
