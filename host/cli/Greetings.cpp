/*
 * Gates the greeting lines behind one flag: addOptions() binds it, and start() and bless() do
 * nothing when it is set.
 */
#include "cli/Greetings.h"

#include "trv/TRVSense.h"

#include <CLI/CLI.hpp>

#include <string>

namespace quillo::cli {
namespace {

bool greetingsOff = false;  // --no-greetings
// Keeps repeated start() calls from starting TRVSense again.
bool started = false;

constexpr const char* todayHelp =
    "Environment:\n"
    "  QUILLO_TODAY=YYYY-MM-DD  the day the greeting lines take as today (birthday from the\n"
    "                           'birthday' setting MM-DD, Chinese New Year's eve, 1 January)";

}  // namespace

void Greetings::addOptions(CLI::App& program) {
    greetingsOff = false;
    program.add_flag("--no-greetings", greetingsOff,
                     "Adds no birthday or new-year greeting lines to the lyrics shown in this run");
    // The help is appended to the present footer, so a footer set on the program afterwards would
    // replace it.
    const std::string footer = program.get_footer();
    program.footer(footer.empty() ? todayHelp : footer + "\n\n" + todayHelp);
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
