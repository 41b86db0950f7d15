// How the readers of outside input grow with their input: each benchmark runs at n and at 10 n,
// and reports the time per item. A cost per item that grows tenfold with the input is quadratic.
// No network: pages are made here and fed to the plug-ins' reading directly.
#include "LFMercuryController.h"
#include "LrcGenerator.h"
#include "TFVistaController.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/ResultPage.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void perItem(benchmark::State& state, int64_t items) {
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * items),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::shared_ptr<TRVLyrics> parsedDocument(size_t lines) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(bench::generateLrc(lines));
    lyrics->parse();
    return lyrics;
}

// The greeting feature's anchor: the longest pause among the first 66% of the lines.
void indexBeforeLongestInterval(benchmark::State& state) {
    const auto lyrics = parsedDocument(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(lyrics->indexBeforeLongestInterval());
    perItem(state, state.range(0));
}

// A lyrics view walking the whole song line by line: the line and the pause after it.
void eachLineAndItsPause(benchmark::State& state) {
    const auto lyrics = parsedDocument(static_cast<size_t>(state.range(0)));
    const auto count = static_cast<uint32_t>(lyrics->tuples().size());
    for (auto _ : state) {
        for (uint32_t index = 0; index < count; ++index) {
            benchmark::DoNotOptimize(lyrics->tupleAtIndex(index));
            benchmark::DoNotOptimize(lyrics->timeInternalAfterTupleAtIndex(index));
        }
    }
    perItem(state, count);
}

// One chart list of n songs, all distinct, in the chart site's row layout.
std::string chartList(int64_t songs) {
    std::string list;
    for (int64_t i = 0; i < songs; ++i) {
        const std::string id = std::to_string(100000 + i);
        list += "<li><a href=\"/yueku/m/" + id + ".html\">play</a><a href=\"/yueku/m/" + id + ".html\" title=\"Song " +
                id + "\">Song " + id + "</a><span><a href=\"/yueku/s/" + std::to_string(i % 97) +
                ".html\" title=\"Singer " + std::to_string(i % 97) + "\">x</a></span></li>\n";
    }
    return list;
}

void vistaListScanning(benchmark::State& state) {
    platform::UserDefaults::standard().set("VistaWebBase", "http://music.localhost");
    const auto vista = std::make_shared<TFVistaController>(std::make_shared<TRVQuietOwner>(), nullptr);
    const std::string list = chartList(state.range(0));
    for (auto _ : state) {
        const auto region = TRVRecommendNode::nodeWithSong(nullptr);
        vista->addRecommendedSongs(list, region);
        if (region->numberOfchildren() != state.range(0)) state.SkipWithError("a song was lost");
    }
    perItem(state, state.range(0));
}

// The controller with the song of a search in flight, as the retriever leaves it.
class SearchingMercury : public LFMercuryController {
public:
    using LFMercuryController::LFMercuryController;
    void searching(std::shared_ptr<TRVSong> song) { processingTrack = std::move(song); }
};

// A result page of n rows, none of them the searched song: only reading, no download.
std::string resultPage(int64_t count) {
    std::vector<sample_site::ResultRow> rows;
    for (int64_t i = 0; i < count; ++i) {
        rows.push_back({"Another " + std::to_string(i), "Someone", "Album", "9", "up", std::to_string(i)});
    }
    return sample_site::ResultPage::inSiteEncoding(sample_site::ResultPage::render("", rows));
}

void mercuryRowReading(benchmark::State& state) {
    platform::UserDefaults::standard().set("MercuryURLBase", "http://127.0.0.1:9");
    SearchingMercury mercury(std::make_shared<TRVQuietOwner>(), nullptr);
    const auto song = TRVSong::songWithTitle("Evening Wind", "Lin", std::nullopt);
    const auto page = std::make_shared<const std::string>(resultPage(state.range(0)));
    for (auto _ : state) {
        mercury.searching(song);
        mercury.processHTMLContent(page, song);
    }
    perItem(state, state.range(0));
}

}  // namespace

BENCHMARK(indexBeforeLongestInterval)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(eachLineAndItsPause)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(vistaListScanning)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(mercuryRowReading)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
