#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Image;
}

namespace quillo::desktop::testing {

// Opens the display once for the test program (the tests run under xvfb-run); fails the test
// when there is none.
void openDisplay();

// Runs the window's loop until done() holds or the limit passes; whether done() held.
bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));

// A new empty folder for one test, removed at the end of the program.
std::filesystem::path scratchFolder();

// samples/lrc/sample.lrc of the source tree.
std::filesystem::path sampleLrc();

// The picture in a PNG file; none when it cannot be read.
std::shared_ptr<const platform::Image> readPng(const std::filesystem::path& path);

// Writes the text into a new file of the scratch folder; its path.
std::filesystem::path writeFile(const std::string& name, const std::string& text);

}  // namespace quillo::desktop::testing
