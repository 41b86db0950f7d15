#pragma once

#include <string>

namespace quillo {

// Whether each greeting is done with for today: state of quillo's own, kept in
// $XDG_STATE_HOME/quillo/greetings.json (~/.local/state/quillo/greetings.json), so that the
// settings file the user edits is never rewritten. A flag that the state does not hold yet is
// read from the settings file, where earlier versions wrote it; it is never written there.
class GreetingState {
public:
    // The state file for the environment as it is now; empty without XDG_STATE_HOME or a home,
    // when the flags last only the run.
    static std::string standardPath();

    // The flag under its settings key (e.g. "senseBirthdayBlessed"); false when neither the
    // state nor the settings file holds it.
    static bool flag(const std::string& key);
    // Keeps the flag in the state file.
    static void setFlag(const std::string& key, bool value);
};

}  // namespace quillo
