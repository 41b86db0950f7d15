// Vista's scanning of chart pages: four region pages, each with its generated songs in both the
// new-song and the hot-song list, read once from a sample site on loopback and then scanned
// again and again with no network. Reports the distinct songs added per second.
#include "TFVistaController.h"

#include "platform/net/URLLoader.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/SampleSite.h"
#include "trv/HostStringServices.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVRecommendNode.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

struct ChartPages {
    std::string webBase;
    std::vector<std::string> bytes;  // as the site sends them (GB18030)
    std::vector<std::string> texts;  // decoded
};

// The four chart pages with that many generated songs in each list, fetched once.
const ChartPages* chartPages(size_t generatedSongs) {
    static std::map<size_t, ChartPages> fetched;
    if (auto found = fetched.find(generatedSongs); found != fetched.end()) return &found->second;
    sample_site::SampleSiteOptions options;
    options.benchChartSongs = generatedSongs;
    sample_site::SampleSite site(options);
    if (!site.start()) return nullptr;
    ChartPages pages{site.chartBase(), {}, {}};
    for (int area : {1, 2, 4, 3}) {
        auto url = platform::URL::parse(site.chartBase() + "/yueku/area.php?area=" + std::to_string(area));
        auto bytes = platform::URLLoader::dataWithContentsOfURL(*url);
        auto text = bytes ? quillo::stringWithChineseEncoding(*bytes) : std::nullopt;
        if (!text) return nullptr;
        pages.bytes.push_back(std::move(*bytes));
        pages.texts.push_back(std::move(*text));
    }
    return &fetched.emplace(generatedSongs, std::move(pages)).first->second;
}

std::shared_ptr<TFVistaController> controllerFor(const ChartPages& pages) {
    platform::UserDefaults::standard().set("VistaWebBase", pages.webBase);
    return std::make_shared<TFVistaController>(std::make_shared<TRVQuietOwner>(), nullptr);
}

// Scans the pages into fresh region nodes; how many songs they received.
template <class Page>
int64_t scanAll(const TFVistaController& vista, const std::vector<std::string>& pages, Page&& text) {
    int64_t songs = 0;
    for (const auto& page : pages) {
        const auto region = TRVRecommendNode::nodeWithSong(nullptr);
        vista.addRecommendedLists(text(page), region);
        songs += region->numberOfchildren();
    }
    return songs;
}

void run(benchmark::State& state, bool decode) {
    const ChartPages* pages = chartPages(static_cast<size_t>(state.range(0)));
    if (!pages) {
        state.SkipWithError("the sample site's chart pages could not be read");
        return;
    }
    const auto vista = controllerFor(*pages);
    int64_t songs = 0;
    for (auto _ : state) {
        songs = decode ? scanAll(*vista, pages->bytes, [](const std::string& bytes) {
            return *quillo::stringWithChineseEncoding(bytes);
        })
                       : scanAll(*vista, pages->texts, [](const std::string& text) { return std::string_view(text); });
        benchmark::DoNotOptimize(songs);
    }
    state.counters["songs"] = static_cast<double>(songs);
    state.counters["songs/s"] = benchmark::Counter(static_cast<double>(songs) * state.iterations(), benchmark::Counter::kIsRate);
}

// Page and list scanning of the decoded pages.
void BM_VistaScanChartPages(benchmark::State& state) { run(state, false); }
// The same with the pages' decoding from GB18030 first, as each page arrives.
void BM_VistaDecodeAndScanChartPages(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_VistaScanChartPages)->Arg(500)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VistaDecodeAndScanChartPages)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
