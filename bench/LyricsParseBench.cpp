// Parsing generated LRC texts into a new document: bytes and lines per second.
#include "LrcGenerator.h"
#include "trv/TRVLyrics.h"

#include <benchmark/benchmark.h>

namespace {

void parseLrc(benchmark::State& state) {
    const auto lines = static_cast<size_t>(state.range(0));
    const std::string text = bench::generateLrc(lines);
    for (auto _ : state) {
        auto lyrics = TRVLyrics::lyrics();
        lyrics->setAbsoluteString(text);
        if (!lyrics->parse()) state.SkipWithError("the generated text was refused");
        state.PauseTiming();  // letting the lines go is not part of the parse
        lyrics.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * lines),
                                                   benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(parseLrc)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
