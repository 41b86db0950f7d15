#include "GreetingState.h"

#include "platform/settings/UserDefaults.h"
#include "platform/system/UserAccount.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace quillo {
namespace {

// The state file of the path, read once; one of its own for each path the environment names (a
// test moves XDG_STATE_HOME), each kept for the process's life.
platform::UserDefaults& stateFor(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<platform::UserDefaults>> states;
    std::lock_guard lock(mutex);
    auto& state = states[path];
    if (!state) state = std::make_unique<platform::UserDefaults>(path);
    return *state;
}

}  // namespace

std::string GreetingState::standardPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::string(state) + "/quillo/greetings.json";
    const std::string home = platform::homeFolder();
    return home.empty() ? std::string() : home + "/.local/state/quillo/greetings.json";
}

bool GreetingState::flag(const std::string& key) {
    if (const auto kept = stateFor(standardPath()).boolean(key)) return *kept;
    return platform::UserDefaults::standard().boolean(key).value_or(false);
}

void GreetingState::setFlag(const std::string& key, bool value) {
    const std::string path = standardPath();
    if (path.empty()) return stateFor(path).set(key, value);  // nowhere to keep it: for this run
    stateFor(path).persist(key, value);
}

}  // namespace quillo
