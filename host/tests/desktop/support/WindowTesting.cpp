/*
 * Gives the window tests a display, a loop to wait in, numbered scratch folders and a way to read
 * what a widget drew. Waiting goes through runUntil, which turns the program's own WindowLoop
 * until a condition holds or a deadline passes; screenshotOf and runFrames build on it. A picture
 * goes from the widget into a PNG in a scratch folder and back through readPng, and inkOf then
 * finds rows of text in it by their colour. openDisplay has to come before any other use of GTK.
 */
#include "WindowTesting.h"

#include "desktop/Screenshot.h"
#include "desktop/WindowLoop.h"
#include "platform/image/Image.h"
#include "platform/net/URLLoader.h"
#include "plugins/RecommenderLookup.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace quillo::desktop::testing {

namespace {

// At the program's end the artwork walks of the chart panels its tests closed end first: their
// threads run the plug-in's code.
class WalksEnd : public ::testing::Environment {
public:
    void TearDown() override {
        // The loader's deadline moves to now before the wait, so that walks still loading have no
        // time left to go on, and is lifted again after it.
        platform::URLLoader::setDeadline(std::chrono::steady_clock::now());
        EXPECT_TRUE(RecommenderLookup::waitForWalks(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
        platform::URLLoader::setDeadline(std::nullopt);
    }
};

}  // namespace

void openDisplay() {
    // The static makes this happen once, however many tests call openDisplay. GoogleTest takes
    // ownership of the environment, so nothing here deletes it.
    static const bool walksEnd = (::testing::AddGlobalTestEnvironment(new WalksEnd), true);
    (void)walksEnd;
    static const bool opened = gtk_init_check();
    if (opened) return;
    ADD_FAILURE() << "no display: run the test on a virtual display (support/own-display.sh, xvfb-run)";
    std::exit(1);  // what follows would ask GTK for a display it has not got
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Wakes the loop now and then, so that the deadline is seen.
    const guint timer = g_timeout_add(100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    WindowLoop::runUntil([&] { return done() || std::chrono::steady_clock::now() > deadline; });
    // Left in place, the timer would go on waking the loop in the tests that follow.
    g_source_remove(timer);
    // The condition is asked once more after the loop, so it must bear being repeated: for
    // screenshotOf this saves the picture again.
    return done();
}

std::filesystem::path scratchFolder() {
    static const std::filesystem::path root = [] {
        // mkdtemp writes the folder's real name over the X's in this string, which is why the
        // string can be returned as the path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-window-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a folder in " << std::filesystem::temp_directory_path();
            return std::filesystem::temp_directory_path() / "quillo-window-test";
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    static int next = 0;
    const auto folder = root / std::to_string(++next);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path sampleLrc() {
    // Without the variable the sample is looked for below the working directory.
    const char* source = std::getenv("QUILLO_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "samples" / "lrc" / "sample.lrc";
}

std::shared_ptr<const platform::Image> readPng(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return platform::Image::fromData(bytes.str());
}

std::filesystem::path writeFile(const std::string& name, const std::string& text) {
    const auto path = scratchFolder() / name;
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::shared_ptr<const platform::Image> screenshotOf(GtkWidget* widget) {
    const auto path = scratchFolder() / "screenshot.png";
    // Holds the words of the last failed try, which are reported if ten seconds pass without a
    // picture.
    std::string error;
    // Between a change and the frame that shows it the window has nothing to render.
    if (!runUntil([&] { return Screenshot::save(widget, path.string(), error); }, std::chrono::seconds(10))) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return readPng(path);
}

namespace {

// Each channel within a fifth of the colour's: the text's own pixels and most of its edges.
bool about(const uint8_t* pixel, LyricsStyle::Colour colour) {
    const double channels[] = {colour.red, colour.green, colour.blue};
    for (int n = 0; n < 3; ++n) {
        // For a channel of 1.0 a byte of 210 passes (0.82) and one of 200 does not (0.78). Alpha
        // is not looked at.
        if (std::abs(pixel[n] / 255.0 - channels[n]) > 0.2) return false;
    }
    return true;
}

}  // namespace

std::vector<Ink> inkOf(const platform::Image& image, GtkWidget* widget, GtkWidget* within, LyricsStyle::Colour colour) {
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(widget, within, &bounds)) return {};
    // The bounds are cut to the image so that no pixel outside it is read. They are in widget
    // units and used as pixels, so the picture must be at scale 1.
    const int left = std::max(0, static_cast<int>(bounds.origin.x));
    const int top = std::max(0, static_cast<int>(bounds.origin.y));
    const int right = std::min(static_cast<int>(image.width()), static_cast<int>(bounds.origin.x + bounds.size.width));
    const int bottom = std::min(static_cast<int>(image.height()), static_cast<int>(bounds.origin.y + bounds.size.height));
    std::vector<Ink> runs;
    for (int y = top; y < bottom; ++y) {
        std::optional<std::pair<int, int>> columns;
        for (int x = left; x < right; ++x) {
            if (!about(image.rgba().data() + (static_cast<size_t>(y) * image.width() + static_cast<size_t>(x)) * 4, colour)) continue;
            // Keeps the first matching column and moves the last: matches at 5, 9 and 12 give 5 to
            // 12.
            columns = columns ? std::pair{columns->first, x} : std::pair{x, x};
        }
        if (!columns) continue;
        // A run goes on only if it reached the row just above: matching rows 10, 11 and 14 give
        // the runs 10 to 11 and 14 to 14.
        if (runs.empty() || runs.back().bottom != y - 1) runs.push_back({y, y, columns->first, columns->second});
        Ink& run = runs.back();
        run.bottom = y;
        run.left = std::min(run.left, columns->first);
        run.right = std::max(run.right, columns->second);
    }
    return runs;
}

void runFrames(GtkWidget* widget, int frames) {
    // The callback counts through this local's address, so it has to be removed before the
    // function returns.
    int ticked = 0;
    const guint id = gtk_widget_add_tick_callback(
        widget, [](GtkWidget*, GdkFrameClock*, gpointer count) -> gboolean {
            ++*static_cast<int*>(count);
            return G_SOURCE_CONTINUE;
        }, &ticked, nullptr);
    runUntil([&] { return ticked >= frames; });
    gtk_widget_remove_tick_callback(widget, id);
}

}  // namespace quillo::desktop::testing
