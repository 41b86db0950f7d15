/*
 * Drives the program as a child process with window and demo arguments and judges it from outside,
 * by its exit code, its error text and the PNG it writes. A test that wants a picture names a path
 * in a new scratch folder, checks the exit code first and then reads the file back. The luminance
 * helpers turn pixels into contrast ratios, so the style test can tell dark from light and
 * readable from unreadable without knowing the exact colours.
 */
#include "QuilloProgram.h"
#include "platform/image/Image.h"
#include "WindowTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillo::desktop {
namespace {

const std::string sample = testing::sampleLrc().string();

// The relative luminance of a pixel, as contrast ratios are worked out.
double luminance(const platform::Image& image, uint32_t x, uint32_t y) {
    // Pixels lie row after row, four bytes each with no padding: in an image 640 wide, pixel (2,
    // 2) starts at byte (2 * 640 + 2) * 4 = 5128. Nothing checks the range, so x and y must lie
    // inside the image.
    const uint8_t* at = image.rgba().data() + (static_cast<size_t>(y) * image.width() + x) * 4;
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int channel = 0; channel < 3; ++channel) {
        const double c = at[channel] / 255.0;
        // The channel is made linear before it is weighted. The weights add up to 1, so black
        // gives 0 and white gives 1.
        sum += weights[channel] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The order of the two does not matter: equal luminances give 1, black against white gives 1.05 /
// 0.05 = 21.
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The strongest contrast of the header's title against the header's own background.
double headerContrast(const platform::Image& image) {
    // This pixel stands for the whole background, so no text or border may reach the corner at (2,
    // 2).
    const double background = luminance(image, 2, 2);
    double best = 1;
    for (uint32_t y = 0; y < 36; ++y) {
        // Searches the left third of the top 36 rows, columns 0 to 212 of a picture 640 wide. The
        // picture must have at least 36 rows.
        for (uint32_t x = 0; x < image.width() / 3; ++x) best = std::max(best, contrast(background, luminance(image, x, y)));
    }
    return best;
}

// GDK probes GL as it opens the display, whatever then draws the window (the other tests keep
// it from GL with GDK_DEBUG=gl-disable): in a sanitizer build the leak check at the end, which
// fails the run, finds nothing.
TEST(WindowCommand, AScreenshotWithGLProbedEndsCleanly) {
    const auto png = testing::scratchFolder() / "probed.png";
    const QuilloProgram program = QuilloProgram::run({"window", "--file", sample, "--screenshot", png.string()}, {"GDK_DEBUG="});
    EXPECT_EQ(program.exitCode, 0) << program.err;
    EXPECT_TRUE(testing::readPng(png));
}

TEST(WindowCommand, ScreenshotsOfTheFileAndOfTheDemoHaveTheSizeAskedFor) {
    struct Case {
        std::vector<std::string> arguments;
        uint32_t width;
        uint32_t height;
    };
    const Case cases[] = {
        {{"window", "--file", sample, "--size", "640x400", "--at", "27"}, 640, 400},
        {{"window", "--file", sample, "--size", "1200x300", "--style", "dark"}, 1200, 300},
        {{"demo", "--window", "--size", "1000x620", "--at", "20"}, 1000, 620},
    };
    for (const Case& c : cases) {
        // The folder is new for each case, so a picture left by the case before cannot pass for
        // this one's.
        const auto png = testing::scratchFolder() / "shot.png";
        auto arguments = c.arguments;
        arguments.insert(arguments.end(), {"--screenshot", png.string()});
        const QuilloProgram program = QuilloProgram::run(arguments);
        ASSERT_EQ(program.exitCode, 0) << program.err;
        const auto image = testing::readPng(png);
        ASSERT_TRUE(image) << c.arguments[0];
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
    }
}

TEST(WindowCommand, TheWholeWindowFollowsTheStyleAndTheThemesDarkVariant) {
    struct Case {
        std::vector<std::string> style;
        std::vector<std::string> environment;
        bool dark;
    };
    // The last case gives no --style: its dark look can come from GTK_THEME alone.
    const Case cases[] = {
        {{"--style", "light"}, {}, false},
        {{"--style", "dark"}, {}, true},
        {{}, {"GTK_THEME=Adwaita:dark"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        const auto png = testing::scratchFolder() / "styled.png";
        std::vector<std::string> arguments = {"window", "--file", sample, "--size", "640x400", "--screenshot", png.string()};
        arguments.insert(arguments.end(), c.style.begin(), c.style.end());
        const QuilloProgram program = QuilloProgram::run(arguments, c.environment);
        ASSERT_EQ(program.exitCode, 0) << program.err;
        const auto image = testing::readPng(png);
        ASSERT_TRUE(image);
        EXPECT_GE(headerContrast(*image), 7.0);
        // The first pixel lies in the header and the second near the bottom right corner, at (636,
        // 396) here. A window that restyles one and leaves the other light or dark fails one of
        // the two checks.
        EXPECT_EQ(luminance(*image, 2, 2) < 0.2, c.dark);
        EXPECT_EQ(luminance(*image, image->width() - 4, image->height() - 4) < 0.2, c.dark);
    }
}

TEST(WindowCommand, WrongOptionsAreUsageErrors) {
    // Each case needs at least three words, since the failure message prints the second and the
    // third.
    const std::vector<std::vector<std::string>> cases = {
        {"window", "--style", "purple"},
        {"window", "--size", "0x400"},
        {"window", "--size", "800"},
        {"window", "--size", "99999x400"},
        {"window", "--at", "-3"},
        {"demo", "--screenshot", "x.png"},  // only with --window
    };
    for (const auto& arguments : cases) {
        const QuilloProgram program = QuilloProgram::run(arguments);
        EXPECT_EQ(program.exitCode, 2) << arguments[1] << " " << arguments[2] << ": " << program.err;
    }
}

// Nothing to render: said, as lrc says it, and no picture written.
TEST(WindowCommand, AScreenshotOfAFileThatCannotBeReadIsAFileError) {
    const auto png = testing::scratchFolder() / "missing-shot.png";
    const auto missing = (testing::scratchFolder() / "missing.lrc").string();
    const QuilloProgram program = QuilloProgram::run({"window", "--file", missing, "--screenshot", png.string()});
    // The same exit code as a usage error, so the message has to tell them apart: it must name the
    // command and the path.
    EXPECT_EQ(program.exitCode, 2) << program.err;
    EXPECT_NE(program.err.find("quillo window: "), std::string::npos) << program.err;
    EXPECT_NE(program.err.find(missing), std::string::npos) << program.err;
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(WindowCommand, WithoutADisplayItSaysSoAndFails) {
    // Both display variables are emptied and the backend is held to X11, so GDK cannot find a
    // Wayland display instead.
    const QuilloProgram program =
        QuilloProgram::run({"window", "--file", sample}, {"DISPLAY=", "WAYLAND_DISPLAY=", "GDK_BACKEND=x11"});
    EXPECT_EQ(program.exitCode, 1);
    EXPECT_NE(program.err.find("no display"), std::string::npos) << program.err;
}

}  // namespace
}  // namespace quillo::desktop
