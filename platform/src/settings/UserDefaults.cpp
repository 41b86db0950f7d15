/*
 * Answers settings lookups from layers: what this run set (memory_), then what the file held when
 * last read (file_), then, for the language list alone, the environment. The typed getters go
 * through value(), which takes mutex_ and returns a copy. readFile, complain and refuseWrite take
 * no lock themselves; apart from the constructor, their callers hold mutex_. set and remove change
 * memory only, while persist also writes the file, under a lock shared with other programs.
 */
#include "platform/settings/UserDefaults.h"

#include "DefaultsFile.h"
#include "DefaultsKeys.h"
#include "platform/file/FileLock.h"
#include "platform/settings/LocaleLanguage.h"
#include "platform/settings/PlatformSettings.h"
#include "platform/system/UserAccount.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string standardPath() {
    // A variable that is set but empty counts as unset, here and for XDG_CONFIG_HOME.
    if (std::string named = environment("QUILLO_DEFAULTS"); !named.empty()) return named;
    if (std::string config = environment("XDG_CONFIG_HOME"); !config.empty()) return config + "/quillo/defaults.json";
    return homeFolder() + "/.config/quillo/defaults.json";
}

// The same words for reading and for writing, so that a broken file is told once.
std::string unreadable(const DefaultsFileContent& content) {
    return content.problem + "; the built-in defaults are used and it is not overwritten";
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    // Never destroyed: threads may still read settings while the process ends.
    static UserDefaults* const defaults = [] {
        auto* made = new UserDefaults(standardPath());
        // The mark lets reset() work out the path anew from the environment; an instance made with
        // a path of its own keeps that path.
        made->isStandard_ = true;
        return made;
    }();
    return *defaults;
}

UserDefaults::UserDefaults(std::string path)
    : path_(std::move(path)), declared_(std::begin(settings::table), std::end(settings::table)) {
    readFile();
}

// A key already declared keeps its first declaration. Values of keys unknown until now are still
// in file_ unchecked, so only the added settings are checked against it, without reading the file
// again.
void UserDefaults::declare(std::span<const Setting> settings) {
    std::lock_guard lock(mutex_);
    std::vector<Setting> added;
    for (const Setting& setting : settings) {
        const auto known = [&](const Setting& other) { return other.key == setting.key; };
        if (std::none_of(declared_.begin(), declared_.end(), known)) added.push_back(setting);
    }
    declared_.insert(declared_.end(), added.begin(), added.end());
    for (const std::string& problem : removeWrongKinds(file_, added)) complain(problem + "; its default is used");
}

void UserDefaults::readFile() {
    DefaultsFileContent content = readDefaultsFile(path_);
    if (!content.readable) complain(unreadable(content));
    // The keys are taken before wrong kinds are removed, so the list also names keys whose value
    // is dropped below. An unreadable file yields an empty object, which clears both the keys and
    // the earlier file values.
    fileKeys_.clear();
    for (const auto& item : content.object.items()) fileKeys_.push_back(item.key());
    for (const std::string& problem : removeWrongKinds(content.object, declared_)) {
        complain(problem + "; its default is used");
    }
    file_ = std::move(content.object);
}

void UserDefaults::complain(const std::string& problem) {
    const std::string message = "quillo: settings file " + path_ + ": " + problem + "\n";
    // The message contains the path, so the same problem in another file is told again.
    if (told_.insert(message).second) std::fputs(message.c_str(), stderr);
}

std::vector<std::string> UserDefaults::fileKeys() const {
    std::lock_guard lock(mutex_);
    return fileKeys_;
}

std::optional<nlohmann::json> UserDefaults::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (const auto found = memory_.find(key); found != memory_.end()) {
        // A null in memory_ marks a removed key: it hides the file's value and also the
        // environment's language below.
        if (found->is_null()) return std::nullopt;
        return *found;
    }
    if (const auto found = file_.find(key); found != file_.end()) return *found;
    if (key == settings::languages.key) return nlohmann::json::array({environmentLanguage()});
    return std::nullopt;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    const auto found = value(key);
    if (!found || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<bool> UserDefaults::boolean(const std::string& key) const {
    const auto found = value(key);
    if (!found || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

std::vector<std::string> UserDefaults::stringArray(const std::string& key) const {
    const auto found = value(key);
    if (!found || !found->is_array()) return {};
    std::vector<std::string> strings;
    for (const auto& entry : *found) {
        // One entry of another type empties the whole result: ["en", 3] gives no strings here,
        // while firstString still gives "en".
        if (!entry.is_string()) return {};
        strings.push_back(entry.get<std::string>());
    }
    return strings;
}

std::optional<std::string> UserDefaults::firstString(const std::string& key) const {
    const auto found = value(key);
    if (!found || !found->is_array() || found->empty() || !found->front().is_string()) return std::nullopt;
    return found->front().get<std::string>();
}

void UserDefaults::set(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    memory_[key] = std::move(value);
}

void UserDefaults::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Erasing the key instead would let the file's value show through again.
    memory_[key] = nullptr;
}

void UserDefaults::loadFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    // memory_ is left alone, so values set in this run still win over those of the new file.
    path_ = path;
    readFile();
}

std::string UserDefaults::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

bool UserDefaults::persist(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    // Stored first, so that the value holds for this run even when locking, reading or writing
    // fails below.
    memory_[key] = value;
    // Held until written, so that what another program writes meanwhile waits and is kept.
    std::string problem;
    const auto fileLock = FileLock::beside(path_, problem);
    if (!fileLock) return refuseWrite(problem);
    // Read again under the lock rather than written from file_, which lacks the values dropped as
    // wrong kinds and whatever other programs have written since.
    DefaultsFileContent content = readDefaultsFile(path_);
    if (!content.readable) {
        complain(unreadable(content));
        return false;
    }
    // Greeting flags are written on every start; a value already on disk costs no write.
    const auto stored = content.object.find(key);
    if (stored == content.object.end() || *stored != value) {
        content.object[key] = std::move(value);
        if (const auto written = writeDefaultsFile(path_, content.object)) return refuseWrite(*written);
    }
    // Done after the write, so a value of the wrong kind stays in the file and is dropped only
    // from the copy in memory.
    removeWrongKinds(content.object, declared_);
    file_ = std::move(content.object);
    return true;
}

bool UserDefaults::refuseWrite(const std::string& problem) {
    // Told once (see complain): a file that is never written (/dev/null) would be told of for every flag.
    complain(problem + "; what this run sets is kept for this run only");
    return false;
}

void UserDefaults::reset() {
    std::lock_guard lock(mutex_);
    memory_ = nlohmann::json::object();
    // The environment may name another file by now. told_ is not cleared, so a problem already
    // told stays quiet.
    if (isStandard_) path_ = standardPath();
    readFile();
}

}  // namespace platform
