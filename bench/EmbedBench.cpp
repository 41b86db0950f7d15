// Lyrics embedded into a four-minute track of each format, paired in one run with the floor any
// safe rewrite pays: the same file copied beside itself, flushed and renamed over it. What the
// embedding adds on top is TagLib's write and the read-back checks (tags, length, audio data).
#include "fetch/LyricsEmbedder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Format {
    const char* extension;
    const char* codec;
};
const std::vector<Format> formats = {
    {".mp3", "-c:a libmp3lame -b:a 192k"}, {".flac", "-c:a flac"}, {".ogg", "-c:a libvorbis"},
    {".opus", "-c:a libopus"},             {".m4a", "-c:a aac"},
};

std::string synced() {
    std::string text = "[ar:Ivy Marsh]\n[ti:Lantern Song]\n";
    for (int second = 0; second < 240; second += 4) {
        text += "[0" + std::to_string(second / 60) + ":" + (second % 60 < 10 ? "0" : "") + std::to_string(second % 60) +
                ".00]a line of the song, sung at this time\n";
    }
    return text;
}

// Four minutes of pink noise (so that FLAC cannot make it small) of each format, made when first
// asked for, in a folder removed at the end.
class Pristine {
public:
    Pristine() {
        std::string folder = (fs::temp_directory_path() / "quillo-embed-bench-XXXXXX").string();
        if (!::mkdtemp(folder.data())) std::abort();
        folder_ = folder;
    }
    ~Pristine() { fs::remove_all(folder_); }

    const fs::path& folder() const { return folder_; }
    fs::path file(const Format& format) const {
        const fs::path file = folder_ / (std::string("song") + format.extension);
        const std::string command = "ffmpeg -nostdin -loglevel error -f lavfi -i anoisesrc=color=pink:duration=240 -ac 2 " +
                                    std::string(format.codec) + " -y '" + file.string() + "'";
        if (!fs::exists(file) && std::system(command.c_str()) != 0) std::abort();
        return file;
    }

private:
    fs::path folder_;
};

const Pristine pristine;

// The floor: a copy beside the file, flushed, renamed over it.
void copyOver(const fs::path& file) {
    const fs::path copy = file.parent_path() / ("." + file.filename().string() + ".copy");
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    const int descriptor = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ::fsync(descriptor);
    ::close(descriptor);
    fs::rename(copy, file);
}

void run(benchmark::State& state, bool embed) {
    const Format& format = formats[static_cast<size_t>(state.range(0))];
    const fs::path source = pristine.file(format);
    const fs::path file = pristine.folder() / (std::string("track") + format.extension);
    const std::string lyrics = synced();
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (!embed) {
            copyOver(file);
        } else if (!quillo::fetch::LyricsEmbedder::embed(file, lyrics, true).written) {
            state.SkipWithError("not embedded");
        }
    }
    state.SetLabel(format.extension);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(source)));
}

void BM_Embed(benchmark::State& state) { run(state, true); }
void BM_CopyOver(benchmark::State& state) { run(state, false); }

}  // namespace

BENCHMARK(BM_Embed)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOver)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
