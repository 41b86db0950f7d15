// The lyrics view's layout queries over a generated 1,000-line document: lines measured per
// second by widestLine and highestLine (every line; in one script highestLine, which stops
// once it has seen lines with and without ideographs, measures them all) and by linesToFit
// (only the lines it counts). The argument of the first two is the document's script.
#include "LrcGenerator.h"
#include "trv/TRVLyrics.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr size_t documentLines = 1000;

std::shared_ptr<TRVLyrics> generatedDocument(benchmark::State& state, bench::Script script = bench::Script::mixed) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(bench::generateLrc(documentLines, 1, script));
    if (!lyrics->parse()) state.SkipWithError("the generated text was refused");
    return lyrics;
}

void linesPerSecond(benchmark::State& state, double measured) {
    state.counters["lines/s"] = benchmark::Counter(measured, benchmark::Counter::kIsRate);
}

void widestLine(benchmark::State& state) {
    const auto lyrics = generatedDocument(state, static_cast<bench::Script>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(lyrics->widestLine());
    linesPerSecond(state, static_cast<double>(state.iterations() * lyrics->allTuples().size()));
}

void highestLine(benchmark::State& state) {
    const auto lyrics = generatedDocument(state, static_cast<bench::Script>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(lyrics->highestLine());
    linesPerSecond(state, static_cast<double>(state.iterations() * lyrics->allTuples().size()));
}

// One strip per line of the document, as a view that scrolls through the song asks.
void linesToFitEachLine(benchmark::State& state) {
    const auto lyrics = generatedDocument(state);
    const auto strip = static_cast<float>(state.range(0));
    const auto count = static_cast<uint32_t>(lyrics->tuples().size());
    uint64_t measured = 0;
    for (auto _ : state) {
        for (uint32_t index = 0; index < count; ++index) {
            measured += lyrics->linesToFitWithinRectWidth(index, strip);
        }
    }
    linesPerSecond(state, static_cast<double>(measured));
}

}  // namespace

constexpr auto mixed = static_cast<int64_t>(bench::Script::mixed);
constexpr auto latin = static_cast<int64_t>(bench::Script::latin);
BENCHMARK(widestLine)->ArgName("script")->Arg(mixed)->Arg(latin)->Unit(benchmark::kMillisecond);
BENCHMARK(highestLine)->ArgName("script")->Arg(mixed)->Arg(latin)->Unit(benchmark::kMillisecond);
BENCHMARK(linesToFitEachLine)->Arg(800)->Arg(4000)->Unit(benchmark::kMillisecond);
