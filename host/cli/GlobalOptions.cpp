/*
 * Binds the program-wide options to fields while the command line is parsed, then carries them
 * over into the process-wide user defaults, the plug-in loader and the greetings. Parsing writes
 * into the fields by reference, so the object must outlive it, and both apply methods have to come
 * after it. Later sources override earlier ones: the defaults file, then each --set in order, then
 * --lang.
 */
#include "cli/GlobalOptions.h"

#include "lyrics/Greetings.h"
#include "platform/settings/PlatformSettings.h"
#include "platform/settings/UserDefaults.h"
#include "platform/settings/SettingCheck.h"
#include "plugins/loader/PlugInLoader.h"
#include "settings/ProgramSettings.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <utility>
#include <iostream>

namespace quillo::cli {
namespace {

// VALUE as JSON when it is JSON (true, 12, ["en"], "x"), else as the text itself.
nlohmann::json settingValue(const std::string& text) {
    // The false makes a failed parse return a discarded value instead of throwing. So 12 becomes a
    // number, hello the text "hello", and an empty VALUE the empty text.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    return value.is_discarded() ? nlohmann::json(text) : value;
}

// KEY=VALUE as the key and its value.
std::pair<std::string, nlohmann::json> keyAndValue(const std::string& setting) {
    // Splits at the first '=', so A=b=c gives the key A and the value "b=c". There must be one:
    // the check in add sees to that.
    const auto equals = setting.find('=');
    return {setting.substr(0, equals), settingValue(setting.substr(equals + 1))};
}

// Asked without opening it: opening a FIFO would wait for its writer.
std::string readableFile(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0 ? std::string() : "cannot read '" + path + "'";
}

const std::string languagesKey(platform::settings::languages.key);

}  // namespace

void GlobalOptions::add(CLI::App& program) {
    // Without allow_extra_args(false) the list would also swallow the words that follow, such as
    // the command in `--set A=1 lrc`.
    program.add_option("--set", settings_, "Sets a user default for this run (VALUE read as JSON when it is JSON)")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false)
        ->check([](const std::string& setting) {
            const auto equals = setting.find('=');
            return equals == std::string::npos || equals == 0 ? "expected KEY=VALUE, got '" + setting + "'"
                                                              : std::string();
        });
    program.add_option("--defaults", defaultsFile_, "Reads the user defaults from FILE instead of the usual file")
        ->type_name("FILE")
        ->check(CLI::Validator(readableFile, ""));
    program.add_option("--lang", language_, "Short for --set AppleLanguages='[\"ID\"]'")->type_name("ID");
    program.add_option("--plugins", plugInDirectory_, "Loads the plug-in bundles from DIR instead of the usual place")
        ->type_name("DIR");
    // HelpText tells of QUILLO_TODAY.
    program.add_flag("--no-greetings", noGreetings_,
                     "Adds no birthday or new-year greeting lines to the lyrics shown in this run");
}

// On false, the settings before the refused one have already been set, while --lang, --plugins and
// --no-greetings have not been applied.
bool GlobalOptions::apply() const {
    auto& defaults = platform::UserDefaults::standard();
    if (!defaultsFile_.empty()) defaults.loadFile(defaultsFile_);
    for (const std::string& setting : settings_) {
        auto [key, value] = keyAndValue(setting);
        const platform::Setting* known = findSetting(key);
        // An unknown key only earns a warning and is still set; a bad value for a known key stops
        // the run.
        if (known == nullptr) std::cerr << "quillo: --set: " << unknownSettingProblem(key) << '\n';
        if (const auto problem = known ? platform::settingProblem(*known, value) : std::nullopt) {
            std::cerr << "quillo: --set: " << *problem << '\n';
            return false;
        }
        defaults.set(key, std::move(value));
    }
    if (!language_.empty()) defaults.set(languagesKey, nlohmann::json::array({language_}));
    if (!plugInDirectory_.empty()) PlugInLoader::useDirectory(plugInDirectory_);
    Greetings::setEnabled(!noGreetings_);
    return true;
}

// Sets only what decides the language, in the same order as apply, and prints nothing itself:
// checking values and warning of unknown keys are left to apply.
void GlobalOptions::applyLanguage() const {
    auto& defaults = platform::UserDefaults::standard();
    if (!defaultsFile_.empty()) defaults.loadFile(defaultsFile_);
    for (const std::string& setting : settings_) {
        auto [key, value] = keyAndValue(setting);
        if (key == languagesKey) defaults.set(key, std::move(value));
    }
    if (!language_.empty()) defaults.set(languagesKey, nlohmann::json::array({language_}));
}

}  // namespace quillo::cli
