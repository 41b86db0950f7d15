/*
 * Looks up each address in the standard user defaults by its table key, with the table's fallback
 * when there is no string, and builds the photo-link marker.
 */
#include "TFVistaSettings.h"

#include "TFVistaSettingTable.h"
#include "platform/settings/UserDefaults.h"

namespace {

std::string text(const platform::Setting& setting) {
    return platform::UserDefaults::standard().string(std::string(setting.key)).value_or(std::string(setting.fallback));
}

}  // namespace

std::string TFVistaSettings::webBase() { return text(vista::settings::webBase); }

std::string TFVistaSettings::imageBase() { return text(vista::settings::imageBase); }

std::string TFVistaSettings::artistPhotoBegin() { return "<a href=\"" + imageBase() + "/"; }
