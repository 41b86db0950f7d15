// One settings file written by several programs at once: quillo writing its greeting flags on
// every run while another program adds keys. Each write holds the file's lock from its read to
// its rename, so no key of either is lost.
#include "QuilloProgram.h"
#include "TemporaryFolder.h"
#include "TestData.h"

#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int keys = 300;

TEST(SharedSettings, NoProgramLosesAKeyAnotherWrote) {
    platform::testing::TemporaryFolder temporary("quillo-shared-settings");
    const std::string path = (temporary / "defaults.json").string();
    std::atomic<bool> done = false;
    std::thread other([&] {
        platform::UserDefaults defaults(path);
        for (int key = 0; key < keys; ++key) defaults.persist("other" + std::to_string(key), key);
        done = true;
    });
    // New Year's Day and the day after in turn, so that every run changes the flags it writes.
    const std::string song = platform::testing::sourcePath("samples/lrc/sample.lrc");
    int runs = 0;
    for (; !done || runs < 2; ++runs) {
        const std::string today = runs % 2 == 0 ? "2025-01-01" : "2025-01-02";
        const QuilloProgram run = QuilloProgram::run({"lrc", song}, {"QUILLO_DEFAULTS=" + path, "QUILLO_TODAY=" + today},
                                                     QuilloProgram::Greetings::on);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The other program's keys are unknown to quillo and named as such; nothing else is said.
        std::istringstream said(run.err);
        for (std::string line; std::getline(said, line);) {
            EXPECT_NE(line.find("unknown setting \"other"), std::string::npos) << line;
        }
    }
    other.join();

    std::ifstream file(path);
    const auto settings = nlohmann::json::parse(file);
    for (int key = 0; key < keys; ++key) EXPECT_EQ(settings.value("other" + std::to_string(key), -1), key) << key;
    EXPECT_EQ(settings.at("senseGregorianNewYearBlessed"), runs % 2 == 0) << "the last run's flag, after " << runs;
}

}  // namespace
