// A track's lyrics from each local source, as `quillo follow` asks for them on a track change:
// the whole lookup through the chain (address decoded, file checked and read, text decoded and
// parsed). The audio file is made once with ffmpeg, its tags written with TagLib.
#include "LrcGenerator.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsChain.h"

#include <benchmark/benchmark.h>
#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using quillo::lyrics::LyricsCache;
using quillo::lyrics::LyricsChain;
using quillo::lyrics::TrackInfo;

constexpr size_t songLines = 60;  // a song's length of lyrics

struct Fixture {
    fs::path folder;
    TrackInfo track;

    Fixture() {
        std::string name = (fs::temp_directory_path() / "quillo-sources-bench-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        folder = name;
        const fs::path audio = folder / "song.flac";
        const std::string command = "ffmpeg -nostdin -loglevel error -f lavfi -i sine=duration=180 -y '" +
                                    audio.string() + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        const std::string lrc = bench::generateLrc(songLines);
        TagLib::FLAC::File file(audio.c_str());
        file.xiphComment(true)->addField("LYRICS", TagLib::String(lrc, TagLib::String::UTF8));
        file.save();
        std::ofstream(folder / "song.lrc") << lrc;
        track.title = "Song";
        track.artists = {"Artist"};
        track.url = "file://" + audio.string();
        std::string error;
        if (!LyricsCache(folder / "cache").write(track, lrc, error)) std::abort();
    }
    ~Fixture() { fs::remove_all(folder); }
};

const Fixture& fixture() {
    static const Fixture made;
    return made;
}

void lookUp(benchmark::State& state, const std::string& source) {
    const Fixture& f = fixture();
    LyricsChain chain({source}, {.cacheDirectory = f.folder / "cache"});
    for (auto _ : state) {
        // The sources at hand answer at once, inside lookUp.
        std::optional<quillo::lyrics::LyricsLookup> lookup;
        chain.lookUp(f.track, [&lookup](quillo::lyrics::LyricsLookup answer) { lookup = std::move(answer); });
        if (!lookup || !lookup->found) state.SkipWithError("no lyrics found");
        benchmark::DoNotOptimize(lookup);
    }
}

}  // namespace

BENCHMARK_CAPTURE(lookUp, file, std::string("file"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookUp, tags, std::string("tags"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookUp, cache, std::string("cache"))->Unit(benchmark::kMicrosecond);
