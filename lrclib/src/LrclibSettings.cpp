/*
 * Reads the base address from the user defaults, or the table's fallback, and strips every
 * trailing slash, so "/api/..." can be appended directly.
 */
#include "LrclibSettings.h"

#include "LrclibSettingTable.h"
#include "platform/settings/UserDefaults.h"

std::string LrclibSettings::urlBase() {
    const auto& setting = lrclib::settings::urlBase;
    std::string base =
        platform::UserDefaults::standard().string(std::string(setting.key)).value_or(std::string(setting.fallback));
    while (base.ends_with('/')) base.pop_back();
    return base;
}

std::string LrclibSettings::clientName() { return "quillo " QUILLO_VERSION; }
