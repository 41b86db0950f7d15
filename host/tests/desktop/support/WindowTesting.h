#pragma once

#include "desktop/LyricsStyle.h"

#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Image;
}

namespace quillo::desktop::testing {

// Opens the display once for the test program (the tests run under xvfb-run); fails the test
// when there is none.
void openDisplay();

// Runs the window's loop until done() holds or the limit passes; whether done() held.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60));

// A new empty folder for one test, removed at the end of the program.
std::filesystem::path scratchFolder();

// samples/lrc/sample.lrc of the source tree.
std::filesystem::path sampleLrc();

// The picture in a PNG file; none when it cannot be read.
std::shared_ptr<const platform::Image> readPng(const std::filesystem::path& path);

// Writes the text into a new file of the scratch folder; its path.
std::filesystem::path writeFile(const std::string& name, const std::string& text);

// The widget as its last frame showed it, rendered as Screenshot renders it (once a frame has
// shown the last change) and read back; none when it failed.
std::shared_ptr<const platform::Image> screenshotOf(GtkWidget* widget);

// A run of the image's rows that each hold a pixel of about one colour: a row of text in it.
struct Ink {
    int top = 0;  // first and last row, first and last column of those pixels
    int bottom = 0;
    int left = 0;
    int right = 0;
    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
};
// The runs of rows in the widget's place inside `within` (whose picture the image is).
std::vector<Ink> inkOf(const platform::Image& image, GtkWidget* widget, GtkWidget* within, LyricsStyle::Colour colour);

// Runs the loop until the widget's frame clock has ticked `frames` times.
void runFrames(GtkWidget* widget, int frames);

}  // namespace quillo::desktop::testing
