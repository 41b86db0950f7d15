#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A plug-in bundle: a directory NAME.plugin holding
//   manifest.json                       {"principalClass": "...", "executable": "NAME.so"}
//   NAME.so                             the shared object the manifest names
//   Resources/LANG.lproj/TABLE.json     localisation tables, flat JSON objects of texts
// Everything is read when the bundle is opened; a Bundle never changes afterwards.
class Bundle {
public:
    // Reads the manifest and every table; none, with the reason in error, when the directory,
    // the manifest or the shared object is missing, or a file is malformed.
    static std::shared_ptr<const Bundle> open(const std::filesystem::path& directory, std::string& error);

    const std::filesystem::path& bundlePath() const { return path_; }
    // The directory's name without ".plugin".
    std::string name() const;
    const std::string& principalClass() const { return principalClass_; }
    // The shared object, inside the bundle directory.
    std::filesystem::path executablePath() const { return path_ / executable_; }

    // The languages that have at least one table, sorted.
    std::vector<std::string> localizations() const;
    // The localisation chosen for the user's AppleLanguages as they are now.
    std::string preferredLocalization() const;
    // The text for the key in the table of the preferred localisation; the key itself when that
    // table, or the table's entry, is missing.
    std::string localizedString(const std::string& key, const std::string& table) const;

    // The first preference (most preferred first) that names an available localisation, each
    // tried whole and then without its last subtags ("zh-Hant-HK", "zh-Hant", "zh"); "en" when
    // none does.
    static std::string localizationForPreferences(const std::vector<std::string>& available,
                                                  const std::vector<std::string>& preferences);
    // The user's languages (AppleLanguages), most preferred first, up to the first entry that is
    // no text.
    static std::vector<std::string> preferredLanguages();

private:
    using Table = std::map<std::string, std::string>;

    Bundle() = default;
    bool readManifest(std::string& error);
    bool readTables(std::string& error);

    std::filesystem::path path_;
    std::string principalClass_;
    std::string executable_;
    std::map<std::string, std::map<std::string, Table>> tables_;  // language, table name, entries
};

}  // namespace platform
