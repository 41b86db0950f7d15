#include "QuilloProgram.h"
#include "platform/image/Image.h"
#include "WindowTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillo::desktop {
namespace {

const std::string sample = testing::sampleLrc().string();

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

TEST(WindowCommand, WrongOptionsAreUsageErrors) {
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
    EXPECT_EQ(program.exitCode, 2) << program.err;
    EXPECT_NE(program.err.find("quillo window: "), std::string::npos) << program.err;
    EXPECT_NE(program.err.find(missing), std::string::npos) << program.err;
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(WindowCommand, WithoutADisplayItSaysSoAndFails) {
    const QuilloProgram program =
        QuilloProgram::run({"window", "--file", sample}, {"DISPLAY=", "WAYLAND_DISPLAY=", "GDK_BACKEND=x11"});
    EXPECT_EQ(program.exitCode, 1);
    EXPECT_NE(program.err.find("no display"), std::string::npos) << program.err;
}

}  // namespace
}  // namespace quillo::desktop
