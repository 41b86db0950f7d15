// Lines measured per second in the default lyrics fonts, as the lyrics view measures them.
#include "trv/HostStringServices.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

const std::string font = "DejaVu Sans 24";
const std::string ideographicFont = "WenQuanYi Micro Hei 24";

const std::array<std::string, 8> lines = {
    "Almost heaven, West Virginia",
    "\u6708\u4EAE\u4EE3\u8868\u6211\u7684\u5FC3",
    "Take me home, country roads",
    "\u4F60\u95EE\u6211\u7231\u4F60\u6709\u591A\u6DF1 \u6211\u7231\u4F60\u6709\u51E0\u5206",
    "[Chorus] \u751C\u871C\u871C \u4F60\u7B11\u5F97\u751C\u871C\u871C",
    " ",
    "Life is old there, older than the trees",
    "\u5343\u5343\u6B4C\u8BCD LRC 2008 (live)",
};

// Each iteration measures one line, taken from the list in turn, so the rate averages over
// Chinese, Latin, mixed and blank text instead of favouring one script.
void BM_TextSizeMixedLines(benchmark::State& state) {
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillo::textSize(lines[next], font, ideographicFont));
        // After index 7 comes 8 % 8 = 0, so the index stays inside the array.
        next = (next + 1) % lines.size();
    }
    // With one line per iteration, the iteration count is the line count, which kIsRate divides by
    // the measured time.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextSizeMixedLines);

}  // namespace
