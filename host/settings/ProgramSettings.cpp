/*
 * Gathers the setting tables of the platform, the host and the plug-ins into one list, which the
 * declaring, the lookup and the messages about unknown keys all walk. A key counts as known when
 * some table holds it.
 */
#include "settings/ProgramSettings.h"

#include "LrclibSettingTable.h"
#include "MercurySettingTable.h"
#include "TFVistaSettingTable.h"
#include "platform/settings/PlatformSettings.h"
#include "platform/settings/UserDefaults.h"
#include "platform/text/NearestName.h"
#include "services/HostSettings.h"

#include <iostream>
#include <vector>

namespace quillo {
namespace {

// A table left out here is neither declared nor searched, so its keys in a settings file would be
// warned of as unknown.
constexpr std::span<const platform::Setting> tables[] = {
    platform::settings::table,
    settings::table,
    mercury::settings::table,
    lrclib::settings::table,
    vista::settings::table,
};

}  // namespace

std::span<const std::span<const platform::Setting>> settingTables() { return tables; }

void declareSettings() {
    for (const auto table : tables) platform::UserDefaults::standard().declare(table);
}

// Should two tables hold the same key, the earlier table wins. The pointer leads into the table
// itself, so the caller must not free it.
const platform::Setting* findSetting(std::string_view key) {
    for (const auto table : tables) {
        for (const platform::Setting& setting : table) {
            if (setting.key == key) return &setting;
        }
    }
    return nullptr;
}

std::string unknownSettingProblem(std::string_view key) {
    std::vector<std::string_view> keys;
    for (const auto table : tables) {
        for (const platform::Setting& setting : table) keys.push_back(setting.key);
    }
    std::string problem = "unknown setting \"" + std::string(key) + "\"";
    if (const auto nearest = platform::nearestName(key, keys)) problem += " (did you mean " + *nearest + "?)";
    return problem + "; nothing reads it";
}

void warnOfUnknownFileKeys() {
    const auto& defaults = platform::UserDefaults::standard();
    for (const std::string& key : defaults.fileKeys()) {
        if (findSetting(key) != nullptr) continue;
        std::cerr << "quillo: settings file " << defaults.path() << ": " << unknownSettingProblem(key) << '\n';
    }
}

}  // namespace quillo
