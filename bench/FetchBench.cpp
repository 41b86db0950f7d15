// `quillo fetch` over a generated library of small tagged files: the walk and the tag reading per
// track, paired in each iteration with a plain TagLib loop reading the same tags; and the whole
// run of the built program against the sample site's stand-in of LRCLIB on loopback, unpaced,
// with its rate and its peak memory (the child's maximum resident set).
#include "fetch/LibraryTrack.h"
#include "fetch/LibraryWalk.h"
#include "sample-site/SampleSite.h"

#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t filesPerFolder = 100;

fs::path newFolder(const char* name) {
    std::string path = (fs::temp_directory_path() / name).string() + "-XXXXXX";
    if (!::mkdtemp(path.data())) std::abort();
    return path;
}

// COUNT copies of one second of tone, 100 to a folder, each tagged as the stand-in's one-second
// song on an album of its own, so that every track is a lookup of its own (the album is asked,
// missed, then the title and artist searched and found).
struct Library {
    fs::path folder;

    explicit Library(size_t count) : folder(newFolder("quillo-fetch-bench")) {
        const fs::path one = folder / "one.mp3";
        const std::string command = "ffmpeg -nostdin -loglevel error -f lavfi -i sine=duration=1 -ac 1 -ar 8000 -b:a 8k -y '" +
                                    one.string() + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        for (size_t i = 0; i < count; ++i) {
            const fs::path file = folder / ("d" + std::to_string(i / filesPerFolder)) / ("t" + std::to_string(i) + ".mp3");
            fs::create_directories(file.parent_path());
            fs::copy_file(one, file);
            TagLib::FileRef ref(file.c_str());
            TagLib::PropertyMap tags;
            tags.replace("TITLE", TagLib::String("Lantern Song"));
            tags.replace("ARTIST", TagLib::String("Ivy Marsh"));
            tags.replace("ALBUM", TagLib::String("Volume " + std::to_string(i)));
            ref.file()->setProperties(tags);
            if (!ref.save()) std::abort();
        }
        fs::remove(one);
    }
    ~Library() { fs::remove_all(folder); }
};

const Library& library(size_t count) {
    static std::map<size_t, std::unique_ptr<Library>> made;
    auto& kept = made[count];
    if (!kept) kept = std::make_unique<Library>(count);
    return *kept;
}

// The walk and LibraryTrack's reading, as `quillo fetch` takes each track; the tracks read.
size_t readAsFetchDoes(const fs::path& folder) {
    quillo::fetch::LibraryWalk walk({folder}, {});
    size_t read = 0;
    std::string error;
    while (auto entry = walk.next()) {
        auto track = quillo::fetch::LibraryTrack::read(entry->path, folder, error);
        read += track.has_value();
        benchmark::DoNotOptimize(track);
    }
    return read;
}

// What a tool that only reads tags does: every file below, TagLib's title, artist, album and length.
size_t readWithPlainTagLib(const fs::path& folder) {
    size_t read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".mp3") continue;
        TagLib::FileRef ref(entry.path().c_str(), true, TagLib::AudioProperties::Fast);
        if (ref.isNull() || !ref.audioProperties()) continue;
        const TagLib::PropertyMap tags = ref.file()->properties();
        std::string title = tags["TITLE"].toString().to8Bit(true), artist = tags["ARTIST"].toString().to8Bit(true),
                    album = tags["ALBUM"].toString().to8Bit(true);
        const int length = ref.audioProperties()->lengthInMilliseconds();
        benchmark::DoNotOptimize(title);
        benchmark::DoNotOptimize(artist);
        benchmark::DoNotOptimize(album);
        benchmark::DoNotOptimize(length);
        ++read;
    }
    return read;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void TagReading(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    const fs::path& folder = library(count).folder;
    double ours = 0, plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (readAsFetchDoes(folder) != count) state.SkipWithError("a track was not read");
        ours += secondsSince(start);
        start = Clock::now();
        if (readWithPlainTagLib(folder) != count) state.SkipWithError("TagLib did not read a track");
        plain += secondsSince(start);
    }
    const double tracks = static_cast<double>(count * state.iterations());
    state.counters["fetch_us_per_track"] = ours / tracks * 1e6;
    state.counters["taglib_us_per_track"] = plain / tracks * 1e6;
    state.counters["ratio"] = ours / plain;
}

// Runs the built program and waits for it; its exit status and maximum resident set in KiB.
std::pair<int, long> runQuillo(std::vector<std::string> arguments, const std::vector<std::string>& environment) {
    arguments.insert(arguments.begin(), QUILLO_EXECUTABLE);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** each = environ; *each; ++each) variables.emplace_back(*each);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {-1, 0};
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child) return {-1, 0};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss};
}

sample_site::SampleSite& site() {
    static sample_site::SampleSite* running = [] {
        auto* made = new sample_site::SampleSite;
        if (!made->start()) std::abort();
        return made;
    }();
    return *running;
}

void WholeRun(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    const fs::path& folder = library(count).folder;
    long peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        const fs::path into = newFolder("quillo-fetch-bench-into"), cache = newFolder("quillo-fetch-bench-cache");
        const auto start = Clock::now();
        const auto [exitCode, resident] = runQuillo(
            {"--set", "LrclibURLBase=" + site().lrclibBase(), "fetch", "--unpaced-loopback", "--source", "lrclib", "--json",
             "--into", into.string(), folder.string()},
            {"XDG_CACHE_HOME=" + cache.string()});
        seconds += secondsSince(start);
        peak = std::max(peak, resident);
        if (exitCode != 0) state.SkipWithError(("quillo fetch exited with " + std::to_string(exitCode)).c_str());
        if (!fs::exists(into / "d0" / "t0.lrc")) state.SkipWithError("no lyrics were written");
        fs::remove_all(into);
        fs::remove_all(cache);
    }
    state.counters["tracks_per_s"] = static_cast<double>(count * state.iterations()) / seconds;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

}  // namespace

BENCHMARK(TagReading)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeRun)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
