#include "TFVistaSettings.h"

#include "TFVistaMarkers.h"
#include "platform/settings/UserDefaults.h"

namespace {

std::string setting(const std::string& key, std::string_view fallback) {
    return platform::UserDefaults::standard().string(key).value_or(std::string(fallback));
}

}  // namespace

std::string TFVistaSettings::webBase() { return setting("VistaWebBase", TRV_VISTA_WEB_BASE_DEFAULT); }

std::string TFVistaSettings::imageBase() { return setting("VistaImageBase", TRV_VISTA_IMAGE_BASE_DEFAULT); }

std::string TFVistaSettings::artistPhotoBegin() { return "<a href=\"" + imageBase() + "/"; }
