#include "lyrics/Greetings.h"

#include "trv/TRVSense.h"

#include <CLI/CLI.hpp>

namespace quillo::cli {
namespace {

bool greetingsOff = false;  // --no-greetings
bool started = false;

}  // namespace

void Greetings::addOptions(CLI::App& program) {
    greetingsOff = false;
    program.add_flag("--no-greetings", greetingsOff,
                     "Adds no birthday or new-year greeting lines to the lyrics shown in this run");
}

void Greetings::start() {
    if (greetingsOff || started) return;
    started = true;
    TRVSense::sharedInstance().start();
}

void Greetings::bless(TRVLyrics& lyrics) {
    if (greetingsOff) return;
    TRVSense::sharedInstance().bless(lyrics);
}

}  // namespace quillo::cli
