/*
 * Keeps one array of setting tables that both functions read, so a table added to it is listed and
 * declared alike. The array's order is the order callers see.
 */
#include "plugins/ProgramSettings.h"

#include "MercurySettingTable.h"
#include "TFVistaSettingTable.h"
#include "platform/settings/PlatformSettings.h"
#include "platform/settings/UserDefaults.h"
#include "services/HostSettings.h"

namespace quillo {
namespace {

constexpr std::span<const platform::Setting> tables[] = {
    platform::settings::table,
    settings::table,
    mercury::settings::table,
    vista::settings::table,
};

}  // namespace

std::span<const std::span<const platform::Setting>> settingTables() { return tables; }

void declareSettings() {
    for (const auto table : tables) platform::UserDefaults::standard().declare(table);
}

}  // namespace quillo
