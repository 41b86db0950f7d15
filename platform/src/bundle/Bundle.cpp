/*
 * Opens a plug-in bundle folder: it checks the manifest and the executable the manifest names,
 * then loads the folder's wording tables and answers text lookups from them. open runs these steps
 * in that order and gives up at the first that fails, passing the reason back through the error
 * text. Lookups afterwards use the tables held in memory and read no bundle file, but they ask the
 * user's language settings afresh each time. The file-local helpers read JSON and handle the
 * folder and file name suffixes.
 */
#include "platform/bundle/Bundle.h"

#include "platform/settings/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kManifestName = "manifest.json";
constexpr const char* kBundleSuffix = ".plugin";
constexpr const char* kLocalizationSuffix = ".lproj";
constexpr const char* kTableSuffix = ".json";
// Returned when no preference matches, even if the bundle has no such tables; a lookup then ends
// with the key itself.
constexpr const char* kFallbackLocalization = "en";

// The whole file as bytes. An empty file gives an empty text, not none, so it is reported as
// invalid JSON and not as unreadable.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// The file's JSON object; none, with the reason in error, when it is unreadable or no object.
std::optional<nlohmann::json> readObject(const fs::path& path, const std::string& shownName, std::string& error) {
    const auto text = readFile(path);
    if (!text) {
        error = "cannot read " + shownName;
        return std::nullopt;
    }
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& parseError) {  // also a number beyond double's range
        error = shownName + " is not valid JSON (" + parseError.what() + ")";
        return std::nullopt;
    }
    if (!object.is_object()) {
        error = shownName + " is not a JSON object";
        return std::nullopt;
    }
    return object;
}

// A missing key, a value that is no text and an empty text all give none, so a caller needs only
// one check.
std::optional<std::string> textField(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// Refuses names that lead out of the folder or below it, such as "../x.so", "/x.so" or "lib/x.so".
// An empty name passes here; textField has ruled it out before.
bool isPlainFileName(const std::string& name) {
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

// The text must be longer than the suffix: a folder called just ".lproj" does not match, so no
// language or table gets an empty name.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string withoutSuffix(const std::string& text, const std::string& suffix) {
    return endsWith(text, suffix) ? text.substr(0, text.size() - suffix.size()) : text;
}

}  // namespace

// Stops at the first entry that is not a text and keeps those before it: ["zh-Hans", 5, "en"]
// gives only "zh-Hans".
std::vector<std::string> Bundle::preferredLanguages() {
    std::vector<std::string> languages;
    const auto list = UserDefaults::standard().value("AppleLanguages");
    if (!list || !list->is_array()) return languages;
    for (const auto& entry : *list) {
        if (!entry.is_string()) break;
        languages.push_back(entry.get<std::string>());
    }
    return languages;
}

std::shared_ptr<const Bundle> Bundle::open(const fs::path& directory, std::string& error) {
    std::error_code status;
    if (!fs::is_directory(directory, status)) {
        error = fs::exists(directory, status) ? "not a directory" : "no such directory";
        return nullptr;
    }
    std::shared_ptr<Bundle> bundle(new Bundle);
    // Set before the two reads, since both build their paths from it.
    bundle->path_ = directory;
    if (!bundle->readManifest(error) || !bundle->readTables(error)) return nullptr;
    return bundle;
}

// The members are assigned only once both fields have passed, and before the check that the
// executable exists as a regular file. Other manifest keys are ignored.
bool Bundle::readManifest(std::string& error) {
    if (!fs::exists(path_ / kManifestName)) {
        error = std::string("no ") + kManifestName;
        return false;
    }
    const auto manifest = readObject(path_ / kManifestName, kManifestName, error);
    if (!manifest) return false;
    const auto principalClass = textField(*manifest, "principalClass");
    const auto executable = textField(*manifest, "executable");
    if (!principalClass || !executable) {
        error = std::string(kManifestName) + " must name a \"principalClass\" and an \"executable\"";
        return false;
    }
    if (!isPlainFileName(*executable)) {
        error = "the executable \"" + *executable + "\" is not a file name inside the bundle";
        return false;
    }
    principalClass_ = *principalClass;
    executable_ = *executable;
    std::error_code status;
    if (!fs::is_regular_file(executablePath(), status)) {
        error = "the executable " + executable_ + " is missing";
        return false;
    }
    return true;
}

// A bundle without a Resources folder is valid and has no tables. Entries with other names or
// types are passed over, but one unreadable table or one value that is no text fails the whole
// bundle.
bool Bundle::readTables(std::string& error) {
    std::error_code status;
    const fs::path resources = path_ / "Resources";
    if (!fs::is_directory(resources, status)) return true;
    for (const auto& language : fs::directory_iterator(resources, status)) {
        const std::string folder = language.path().filename().string();
        if (!language.is_directory(status) || !endsWith(folder, kLocalizationSuffix)) continue;
        for (const auto& file : fs::directory_iterator(language.path(), status)) {
            const std::string fileName = file.path().filename().string();
            if (!file.is_regular_file(status) || !endsWith(fileName, kTableSuffix)) continue;
            const std::string shownName = "Resources/" + folder + "/" + fileName;
            const auto object = readObject(file.path(), shownName, error);
            if (!object) return false;
            // Resources/zh-Hans.lproj/Main.json fills tables_["zh-Hans"]["Main"]. The entry is
            // made even for an empty object, so that language still counts as available.
            Table& table = tables_[withoutSuffix(folder, kLocalizationSuffix)][withoutSuffix(fileName, kTableSuffix)];
            for (const auto& [key, value] : object->items()) {
                if (!value.is_string()) {
                    error = shownName + ": the entry \"" + key + "\" is not a text";
                    return false;
                }
                table[key] = value.get<std::string>();
            }
        }
    }
    return true;
}

std::string Bundle::name() const {
    return withoutSuffix(path_.filename().string(), kBundleSuffix);
}

// Lists a language only if its folder held at least one table file.
std::vector<std::string> Bundle::localizations() const {
    std::vector<std::string> languages;
    for (const auto& [language, tables] : tables_) languages.push_back(language);
    return languages;
}

std::string Bundle::preferredLocalization() const {
    return localizationForPreferences(localizations(), preferredLanguages());
}

// The language is chosen once for the whole bundle, not per key: a key missing from the chosen
// language's table comes back unchanged, even when another language has it.
std::string Bundle::localizedString(const std::string& key, const std::string& table) const {
    const auto language = tables_.find(preferredLocalization());
    if (language == tables_.end()) return key;
    const auto entries = language->second.find(table);
    if (entries == language->second.end()) return key;
    const auto entry = entries->second.find(key);
    return entry == entries->second.end() ? key : entry->second;
}

// Each preference is shortened from the right until it matches exactly, before the next is tried:
// "zh-Hans-CN" tries itself, then "zh-Hans", then "zh". It never lengthens one, so "zh" does not
// find "zh-Hans".
std::string Bundle::localizationForPreferences(const std::vector<std::string>& available,
                                               const std::vector<std::string>& preferences) {
    for (std::string candidate : preferences) {
        while (!candidate.empty()) {
            if (std::find(available.begin(), available.end(), candidate) != available.end()) return candidate;
            const size_t dash = candidate.rfind('-');
            // Without a dash the candidate becomes empty, which ends the inner loop.
            candidate.resize(dash == std::string::npos ? 0 : dash);
        }
    }
    return kFallbackLocalization;
}

}  // namespace platform
