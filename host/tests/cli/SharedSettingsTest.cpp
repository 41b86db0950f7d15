// One state file written by several programs at once: quillo writing its greeting flags on every
// run while another program (another quillo, say) adds keys. Each write holds the file's lock
// from its read to its rename, so no key of either is lost; the settings file is never written.
#include "QuilloProgram.h"
#include "TemporaryFolder.h"
#include "TestData.h"

#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int keys = 300;

TEST(SharedSettings, NoProgramLosesAKeyAnotherWrote) {
    platform::testing::TemporaryFolder temporary("quillo-shared-settings");
    const std::string settings = (temporary / "defaults.json").string();
    const std::string path = (temporary / "quillo" / "greetings.json").string();
    std::atomic<bool> done = false;
    std::thread other([&] {
        platform::UserDefaults state(path);
        for (int key = 0; key < keys; ++key) state.persist("other" + std::to_string(key), key);
        done = true;
    });
    // New Year's Day and the day after in turn, so that every run changes the flags it writes.
    const std::string song = platform::testing::sourcePath("samples/lrc/sample.lrc");
    int runs = 0;
    for (; !done || runs < 2; ++runs) {
        const std::string today = runs % 2 == 0 ? "2025-01-01" : "2025-01-02";
        const QuilloProgram run =
            QuilloProgram::run({"lrc", song},
                               {"QUILLO_DEFAULTS=" + settings, "QUILLO_TODAY=" + today,
                                "XDG_STATE_HOME=" + temporary.path().string()},
                               QuilloProgram::Greetings::on);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    other.join();

    std::ifstream file(path);
    const auto state = nlohmann::json::parse(file);
    for (int key = 0; key < keys; ++key) EXPECT_EQ(state.value("other" + std::to_string(key), -1), key) << key;
    EXPECT_EQ(state.at("senseGregorianNewYearBlessed"), runs % 2 == 0) << "the last run's flag, after " << runs;
    EXPECT_FALSE(std::filesystem::exists(settings));
}

}  // namespace
