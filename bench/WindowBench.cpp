// The desktop window with a generated 1,000-line file: from opening the window to the first
// lyrics drawn, and the time of one frame while the lyrics scroll through the whole song
// (the lyrics view's own drawing, and the whole window rendered by GTK), with the worst frame;
// and from closing the window during a search of a lyrics site that never answers to the end
// of the session.
// Run under a display: xvfb-run -a build/bin/window-bench
#include "LrcGenerator.h"
#include "desktop/LyricsArea.h"
#include "view/LyricsWithWordTimes.h"
#include "desktop/WindowLoop.h"
#include "desktop/WindowSession.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVLyrics.h"

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace quillo::desktop;
using Clock = std::chrono::steady_clock;

constexpr size_t documentLines = 1000;
constexpr int frames = 2000;  // one sweep through the song

const std::string& generatedFile() {
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "quillo-window-bench.lrc";
        std::ofstream(file) << bench::generateLrc(documentLines);
        return file.string();
    }();
    return path;
}

WindowSession::Options options() {
    WindowSession::Options options;
    options.file = generatedFile();
    options.window.width = 900;
    options.window.height = 560;
    return options;
}

// Opens the window and runs until the lyrics view has drawn the lyrics once.
void startToFirstLyrics(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        WindowSession session(options());
        if (!session.open()) {
            state.SkipWithError("no display");
            return;
        }
        bool drawn = false;
        session.window().lyricsArea().setDrawnObserver([](void* drawn, double) { *static_cast<bool*>(drawn) = true; },
                                                       &drawn);
        WindowLoop::runUntil([&] { return drawn; });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// This thread's processor time: on a busy machine a frame's wall time includes waiting for a core.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void reportFrames(benchmark::State& state, const std::vector<double>& wall, const std::vector<double>& processor) {
    const auto mean = [](const std::vector<double>& seconds) {
        double total = 0.0;
        for (double each : seconds) total += each;
        return 1000.0 * total / static_cast<double>(seconds.size());
    };
    state.counters["mean_ms"] = mean(wall);
    state.counters["worst_ms"] = 1000.0 * *std::max_element(wall.begin(), wall.end());
    state.counters["mean_cpu_ms"] = mean(processor);
    state.counters["worst_cpu_ms"] = 1000.0 * *std::max_element(processor.begin(), processor.end());
}

// The position of frame n of a sweep through the whole song.
double positionOf(const quillo::LyricsWithWordTimes& lyrics, int n) {
    const auto lines = lyrics.lyrics().tuples();
    return lines.back()->time().seconds() * (n % frames) / frames;
}

template <class Frame>
void sweep(benchmark::State& state, LyricsArea& area, Frame frame) {
    std::vector<double> wall;
    std::vector<double> processor;
    int n = 0;
    for (auto _ : state) {
        area.setClock(LyricsClock::stoppedAt(positionOf(*area.lyrics(), n++)));
        const auto start = Clock::now();
        const double startProcessor = threadSeconds();
        frame();
        processor.push_back(threadSeconds() - startProcessor);
        wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.SetIterationTime(wall.back());
    }
    reportFrames(state, wall, processor);
}

// The lyrics view's drawing of one frame into an image of the view's size.
void scrollFrameOfTheView(benchmark::State& state) {
    WindowSession session(options());
    if (!session.open()) return state.SkipWithError("no display");
    LyricsArea& area = session.window().lyricsArea();
    WindowLoop::runUntil([&] { return gtk_widget_get_width(area.widget()) > 0; });
    const int width = gtk_widget_get_width(area.widget());
    const int height = gtk_widget_get_height(area.widget());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    sweep(state, area, [&] {
        cairo_t* cr = cairo_create(surface);
        area.paintInto(cr, width, height);
        cairo_destroy(cr);
    });
    cairo_surface_destroy(surface);
}

// The whole window rendered by GTK for one frame (snapshot and render into a texture).
void scrollFrameOfTheWindow(benchmark::State& state) {
    WindowSession session(options());
    if (!session.open()) return state.SkipWithError("no display");
    GtkWidget* content = session.window().content();
    WindowLoop::runUntil([&] { return gtk_widget_get_mapped(content) && gtk_widget_get_width(content) > 0; });
    GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(content));
    const auto width = static_cast<float>(gtk_widget_get_width(content));
    const auto height = static_cast<float>(gtk_widget_get_height(content));
    GdkPaintable* paintable = gtk_widget_paintable_new(content);
    sweep(state, session.window().lyricsArea(), [&] {
        GtkSnapshot* snapshot = gtk_snapshot_new();
        gdk_paintable_snapshot(paintable, snapshot, width, height);
        GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
        const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, width, height);
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
        g_object_unref(texture);
        gsk_render_node_unref(node);
    });
    g_object_unref(paintable);
}

}  // namespace

// The first start in the process sets GTK up (the display, the theme) and loads the fonts;
// later ones find them ready.
// A lyrics site on loopback that takes connections into its backlog and never answers.
struct SilentSite {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    std::string base;
    SilentSite() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 64) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::abort();
        }
        base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentSite() { ::close(fd); }
    // Whether a connection waits to be taken (the search has connected).
    bool connected() const {
        pollfd waiting{fd, POLLIN, 0};
        return ::poll(&waiting, 1, 0) > 0;
    }
    void takeOne() const { ::close(::accept(fd, nullptr, nullptr)); }
};

// Opens the window searching the silent site, and once the search has connected closes the
// window: the time from the close to the session's end.
void closeDuringLookup(benchmark::State& state) {
    const SilentSite site;
    platform::UserDefaults::standard().set("MercuryURLBase", site.base);
    for (auto _ : state) {
        WindowSession::Options searching = options();
        searching.file.reset();
        searching.search = WindowSession::Song{"Evening", "Test"};
        auto session = std::make_unique<WindowSession>(searching);
        if (!session->open()) {
            state.SkipWithError("no display");
            return;
        }
        WindowLoop::runUntil([&] { return site.connected(); });
        const auto start = Clock::now();
        gtk_window_close(session->window().window());
        session->run();
        session.reset();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        site.takeOne();
    }
    platform::UserDefaults::standard().remove("MercuryURLBase");
}

BENCHMARK(startToFirstLyrics)->Name("startToFirstLyrics/cold")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(startToFirstLyrics)->Name("startToFirstLyrics/warm")->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scrollFrameOfTheView)->Iterations(frames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scrollFrameOfTheWindow)->Iterations(frames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(closeDuringLookup)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
