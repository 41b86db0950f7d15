// The main of every benchmark. Each runs with settings of its own, never the user's file: a
// settings file in a new temporary folder with a fixed language and fixed lyrics fonts, so
// that figures do not depend on who runs them. A benchmark sets what else it needs in memory.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

const nlohmann::json benchSettings = {
    {"AppleLanguages", {"en"}},
    {"lyricsFont", "DejaVu Sans 24"},
    {"lyricsIdeoFont", "WenQuanYi Micro Hei 24"},
};

// A new folder holding the benchmark's settings file, named by QUILLO_DEFAULTS before anything
// reads the settings, and its greeting state (XDG_STATE_HOME); none when it cannot be made.
std::optional<std::filesystem::path> writeOwnSettings() {
    std::string folder = (std::filesystem::temp_directory_path() / "quillo-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return std::nullopt;
    const std::filesystem::path file = std::filesystem::path(folder) / "defaults.json";
    if (!(std::ofstream(file) << benchSettings.dump(2) << '\n')) return std::nullopt;
    ::setenv("QUILLO_DEFAULTS", file.c_str(), 1);
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    const auto folder = writeOwnSettings();
    if (!folder) {
        std::fprintf(stderr, "cannot write the benchmark's settings file in %s\n",
                     std::filesystem::temp_directory_path().c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(*folder);
    return 0;
}
