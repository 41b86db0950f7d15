#pragma once

class TRVLyrics;

namespace CLI {
class App;
}

namespace quillo::cli {

// The greeting lines in the lyrics that the commands show, driven the way the application drives
// them: armed once per process when the first command that shows lyrics starts, then every
// document shown is handed over in the order shown. `--no-greetings` turns both off for the run.
class Greetings {
public:
    // Adds --no-greetings to the program (HelpText tells of QUILLO_TODAY).
    static void addOptions(CLI::App& program);

    // Arms the greetings for today; only the first call of the process does anything.
    static void start();

    // Hands a document about to be shown to the greetings, which may add their lines to it.
    static void bless(TRVLyrics& lyrics);
};

}  // namespace quillo::cli
