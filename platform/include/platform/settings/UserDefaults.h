#pragma once

#include "platform/settings/Setting.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The user's settings: a JSON object in a file, with values set in memory for this run on top.
// A value in the file of a declared setting (the platform's own always are) that is of the
// wrong kind is reported on standard error and left out, so that the setting's default applies.
// Safe to use from several threads.
class UserDefaults {
public:
    // The process-wide defaults, read from the file named by QUILLO_DEFAULTS, else
    // $XDG_CONFIG_HOME/quillo/defaults.json, else ~/.config/quillo/defaults.json.
    static UserDefaults& standard();

    // Defaults kept in the given file (a missing file is simply empty).
    explicit UserDefaults(std::string path);

    // Checks the kinds of these settings from now on, in the file read already and in every
    // later read; a key declared before keeps its first statement.
    void declare(std::span<const Setting> settings);

    // The value under the key: in memory, else in the file; "AppleLanguages", when neither has
    // it, is derived from the locale environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    std::optional<nlohmann::json> value(const std::string& key) const;
    // The value when it is of that type, else none (an empty list for stringArray).
    std::optional<std::string> string(const std::string& key) const;
    std::optional<bool> boolean(const std::string& key) const;
    std::vector<std::string> stringArray(const std::string& key) const;
    // The first entry of the list under the key when it is a text; later entries are never
    // looked at, whatever their type.
    std::optional<std::string> firstString(const std::string& key) const;

    // Sets the value for this run only; it wins over the file.
    void set(const std::string& key, nlohmann::json value);
    // Makes the key absent for this run, whatever the file holds.
    void remove(const std::string& key);

    // The keys the file holds, of whatever kind, in its order.
    std::vector<std::string> fileKeys() const;

    // Uses the given file from now on, in place of the one read so far.
    void loadFile(const std::string& path);
    // The file in use.
    std::string path() const;

    // Sets the value and writes it to the file, replacing the file atomically and keeping every
    // other key, under the file's lock (FileLock), so that other programs writing it lose
    // nothing. A file that is not a JSON object, or not a regular file, is never overwritten
    // (told once per file). Whether it was written.
    bool persist(const std::string& key, nlohmann::json value);

    // Forgets the in-memory values and reads the file again (standard(): the file the
    // environment names now).
    void reset();

private:
    void readFile();
    // Says what is wrong with the file on standard error, each problem once in the process's life.
    void complain(const std::string& problem);
    // Says why the file is not written; false.
    bool refuseWrite(const std::string& problem);

    mutable std::mutex mutex_;
    bool isStandard_ = false;
    std::string path_;
    std::vector<Setting> declared_;
    std::vector<std::string> fileKeys_;
    std::set<std::string> told_;
    nlohmann::json file_ = nlohmann::json::object();    // the file's keys of the right type
    nlohmann::json memory_ = nlohmann::json::object();  // null marks a removed key
};

}  // namespace platform
