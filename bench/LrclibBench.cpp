// LRCLIB's lookup of one track against the database's stand-in on loopback, paired in the same
// run with curl's command line making the same requests in sequence on one kept-alive
// connection; and a publish's proof of work at the real server's target.
#include "LFLrclibController.h"
#include "LrclibProofOfWork.h"

#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/SampleSite.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVSong.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class CountingOwner : public TRVQuietOwner {
public:
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                               const std::shared_ptr<TRVSong>&) override {
        ++answers;
        found = !candidates->empty();
    }
    size_t answers = 0;
    bool found = false;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct CurlRun {
    double transfers = 0;  // the sum of its transfers' times (curl's time_total)
    double whole = 0;      // the command from its start to its end
};

// curl fetching the addresses in order on one connection, as the lookup does; none when it fails.
std::optional<CurlRun> curl(const std::string& base, const std::vector<std::string>& targets) {
    std::string command = "curl -s --compressed -H 'User-Agent: quillo' -H 'Lrclib-Client: quillo'";
    for (const std::string& target : targets) command += " -o /dev/null -w '%{time_total}\\n' '" + base + target + "'";
    const auto start = Clock::now();
    const std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), pclose);
    if (!output) return std::nullopt;
    CurlRun run;
    size_t read = 0;
    for (double seconds = 0; std::fscanf(output.get(), "%lf", &seconds) == 1; ++read) run.transfers += seconds;
    run.whole = secondsSince(start);
    if (read != targets.size()) return std::nullopt;
    return run;
}

void BM_LrclibLookupBesideCurl(benchmark::State& state) {
    sample_site::SampleSite site;
    if (!site.start()) return state.SkipWithError("the sample site did not start");
    platform::UserDefaults::standard().set("LrclibURLBase", site.lrclibBase());
    auto owner = std::make_shared<CountingOwner>();
    LFLrclibController controller(owner, nullptr);
    // Found by the sixth request: the names as given, a search by words, then three variants.
    const auto song = TRVSong::songWithTitle("River Road: Reprise (Live)", "Mara Lin ft. Tom Ash", std::nullopt);
    double lookupSeconds = 0, curlTransfers = 0, curlWhole = 0;
    size_t requests = 0, lookupConnections = 0, curlConnections = 0;
    for (auto _ : state) {
        site.resetCounts();
        const size_t answered = owner->answers;
        const auto start = Clock::now();
        controller.find(song);
        platform::RunLoop::current()->runUntil([&] { return owner->answers > answered; }, start + std::chrono::minutes(1));
        const double lookup = secondsSince(start);
        if (!owner->found) return state.SkipWithError("the lookup found nothing");
        state.SetIterationTime(lookup);
        lookupSeconds += lookup;
        requests = site.requests().size();
        lookupConnections = site.connectionCount();
        const auto run = curl(site.lrclibBase(), site.requests());
        if (!run) return state.SkipWithError("curl did not run");
        curlConnections = site.connectionCount() - lookupConnections;
        curlTransfers += run->transfers;
        curlWhole += run->whole;
    }
    const double iterations = double(state.iterations());
    state.counters["requests"] = double(requests);
    state.counters["connections"] = double(lookupConnections);
    state.counters["curl_connections"] = double(curlConnections);
    state.counters["curl_ms"] = curlTransfers * 1000 / iterations;
    state.counters["curl_process_ms"] = curlWhole * 1000 / iterations;
    state.counters["x_curl"] = lookupSeconds / curlTransfers;
    platform::UserDefaults::standard().reset();
}

BENCHMARK(BM_LrclibLookupBesideCurl)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// Each solve has a prefix of its own: the work varies a great deal from one to the next.
void BM_LrclibProofOfWorkBaseTarget(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        const auto nonce = LrclibProofOfWork::solve("quillo-bench-" + std::to_string(round++),
                                                    sample_site::kLrclibBaseTarget);
        if (!nonce) return state.SkipWithError("no nonce");
        benchmark::DoNotOptimize(nonce);
    }
}

BENCHMARK(BM_LrclibProofOfWorkBaseTarget)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
