// Mercury's search over one result page of many rows, every row downloaded from a sample site
// on loopback. Besides the time of a whole search it reports the rows read per second and how
// long an independent client (bench/keepalive_client.py: Python's http.client over one
// kept-alive connection) takes for the same transfers, in the same run against the same site.
#include "LFMercuryController.h"

#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/SampleSite.h"
#include "trv/HostStringServices.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVSong.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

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

// The seconds the independent client takes for the result page and one download per row; none
// when it cannot run.
std::optional<double> independentClient(const std::string& base, const std::string& title, int64_t rows) {
    const std::string command = std::string("python3 '") + QUILLO_KEEPALIVE_CLIENT + "' '" + base + "' '" + title + "' bench " +
                                std::to_string(rows);
    const std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), pclose);
    double seconds = 0.0;
    if (!output || std::fscanf(output.get(), "%lf", &seconds) != 1) return std::nullopt;
    return seconds;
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

    double searchSeconds = 0.0, clientSeconds = 0.0;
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
        const auto client = independentClient(site.lyricsBase(), title, rows);
        if (!client) {
            state.SkipWithError("the independent client did not run");
            break;
        }
        clientSeconds += *client;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = static_cast<double>(rows) * iterations / searchSeconds;
    state.counters["client_ms"] = clientSeconds * 1000.0 / iterations;
    state.counters["x_client"] = searchSeconds / clientSeconds;
    platform::UserDefaults::standard().reset();
}

BENCHMARK(BM_MercurySearchResultPage)->Arg(2000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
