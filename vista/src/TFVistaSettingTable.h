#pragma once

#include "TFVistaMarkers.h"
#include "platform/settings/Setting.h"

// Vista's settings, which its host also reads for the kind check of the settings file and for
// its help.
namespace vista::settings {

using platform::Setting;
using platform::SettingKind;
using platform::N_;

inline constexpr Setting webBase{"VistaWebBase", SettingKind::webAddress, TRV_VISTA_WEB_BASE_DEFAULT,
                                 N_("the chart site")};
inline constexpr Setting imageBase{"VistaImageBase", SettingKind::webAddress, TRV_VISTA_IMAGE_BASE_DEFAULT,
                                   N_("the artist photos' host")};

inline constexpr Setting table[] = {webBase, imageBase};

}  // namespace vista::settings
