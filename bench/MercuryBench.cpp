// Mercury's search over one result page of many rows, every row downloaded from a sample site
// on loopback. Besides the time of a whole search it reports the rows read per second and the
// share of the search spent outside the network, against the same transfers made alone (the
// result page and one download per row).
#include "LFMercuryController.h"

#include "platform/net/RunLoop.h"
#include "platform/net/URLLoader.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/SampleSite.h"
#include "trv/HostStringServices.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVSong.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class CountingOwner : public TRVQuietOwner {
public:
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                               const std::shared_ptr<TRVSong>&) override {
        ++answers;
        lastCandidates = candidates->size();
    }

    size_t answers = 0;
    size_t lastCandidates = 0;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The result page and one download per row, as blocking loads one after the other.
double transfersAlone(const std::string& base, const std::string& title, int64_t rows) {
    platform::URLRequest search(*platform::URL::parse(base + "/asp/s_music.asp"));
    search.method = "POST";
    search.body = "SearchKey=" + quillo::stringByAddingPercentEscapesUsingChineseEncoding(title) + "%20bench&R1=V1";
    const platform::URLRequest download(*platform::URL::parse(base + "/asp/lrc.asp?id=bench"));
    const auto start = Clock::now();
    benchmark::DoNotOptimize(platform::URLLoader::sendSynchronousRequest(search));
    for (int64_t row = 0; row < rows; ++row) benchmark::DoNotOptimize(platform::URLLoader::sendSynchronousRequest(download));
    return secondsSince(start);
}

void BM_MercurySearchResultPage(benchmark::State& state) {
    const int64_t rows = state.range(0);
    sample_site::SampleSite site;
    if (!site.start()) {
        state.SkipWithError("the sample site did not start");
        return;
    }
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("MercuryURLBase", site.lyricsBase());
    defaults.remove("MercuryVendorNames");
    defaults.set("AppleLanguages", nlohmann::json::array({"en"}));

    auto owner = std::make_shared<CountingOwner>();
    LFMercuryController controller(owner, nullptr);
    const std::string title = std::string(sample_site::search::kBenchRowsPrefix) + std::to_string(rows);
    const auto song = TRVSong::songWithTitle(title, "bench", std::nullopt);

    double searchSeconds = 0.0, networkSeconds = 0.0;
    for (auto _ : state) {
        const size_t answered = owner->answers;
        const auto start = Clock::now();
        controller.find(song);
        platform::RunLoop::current()->runUntil([&] { return owner->answers > answered; }, start + std::chrono::minutes(5));
        const double search = secondsSince(start);
        if (owner->lastCandidates != static_cast<size_t>(rows)) {
            state.SkipWithError("not every row became a candidate");
            break;
        }
        state.SetIterationTime(search);
        searchSeconds += search;
        networkSeconds += transfersAlone(site.lyricsBase(), title, rows);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = static_cast<double>(rows) * iterations / searchSeconds;
    state.counters["outside_network"] = 1.0 - networkSeconds / searchSeconds;
    platform::UserDefaults::standard().reset();
}

BENCHMARK(BM_MercurySearchResultPage)->Arg(2000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
