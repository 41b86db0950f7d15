#include "WindowTesting.h"

#include "desktop/WindowLoop.h"
#include "platform/image/Image.h"
#include "platform/net/URLLoader.h"
#include "plugins/RecommenderLookup.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillo::desktop::testing {

namespace {

// At the program's end the artwork walks of the chart panels its tests closed end first: their
// threads run the plug-in's code.
class WalksEnd : public ::testing::Environment {
public:
    void TearDown() override {
        platform::URLLoader::setDeadline(std::chrono::steady_clock::now());
        EXPECT_TRUE(RecommenderLookup::waitForWalks(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
        platform::URLLoader::setDeadline(std::nullopt);
    }
};

}  // namespace

void openDisplay() {
    static const bool walksEnd = (::testing::AddGlobalTestEnvironment(new WalksEnd), true);
    (void)walksEnd;
    static const bool opened = gtk_init_check();
    ASSERT_TRUE(opened) << "no display: run the test under xvfb-run";
}

bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Wakes the loop now and then, so that the deadline is seen.
    const guint timer = g_timeout_add(100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    WindowLoop::runUntil([&] { return done() || std::chrono::steady_clock::now() > deadline; });
    g_source_remove(timer);
    return done();
}

std::filesystem::path scratchFolder() {
    static const std::filesystem::path root = [] {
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
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace quillo::desktop::testing
