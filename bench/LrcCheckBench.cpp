// What `quillo lrc --check` does with a text whose every line is lost: one timed line, then
// lines of a tag that is no time. Findings per second, for texts of 16 Ki and 128 Ki (512 KiB)
// such lines: the same rate for both shows the check linear in its findings.
#include "lyrics/LrcCheck.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void checkLostLines(benchmark::State& state) {
    const auto lost = static_cast<size_t>(state.range(0));
    std::string text = "[00:01.00]the only line\n";
    for (size_t i = 0; i < lost; ++i) text += "[x]\n";
    for (auto _ : state) {
        const quillo::LrcCheck check = quillo::LrcCheck::of(text);
        if (check.findings.size() != lost) state.SkipWithError("the check lost count of the findings");
        benchmark::DoNotOptimize(check.findings.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["findings/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * lost), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(checkLostLines)->Arg(16 * 1024)->Arg(128 * 1024)->Unit(benchmark::kMillisecond);
