#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillo::cli {

// The options every command shares, given before or after the command name: --set KEY=VALUE,
// --defaults FILE, --lang ID, --plugins DIR and --no-greetings (--help and --version come with
// the program).
class GlobalOptions {
public:
    // Adds the options to the program.
    void add(CLI::App& program);

    // Puts them into platform::UserDefaults::standard() for this run: the file first, then each
    // --set in order, then --lang; --plugins to the plug-in loader and --no-greetings to the
    // greetings. A --set of a known setting with a value it cannot have is a usage error: false,
    // the reason on standard error; one of an unknown key is warned of and kept.
    bool apply() const;
    // Puts only what chooses the language into the defaults (the file, a --set of AppleLanguages,
    // --lang), unchecked: for the help, which a usage error elsewhere does not hold back.
    void applyLanguage() const;

private:
    std::string defaultsFile_;
    std::vector<std::string> settings_;
    std::string language_;
    std::string plugInDirectory_;
    bool noGreetings_ = false;
};

}  // namespace quillo::cli
