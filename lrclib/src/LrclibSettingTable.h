#pragma once

#include "platform/settings/Setting.h"

// LRCLIB's settings, which its host also reads for the kind check of the settings file and for
// its help.
namespace lrclib::settings {

using platform::Setting;
using platform::SettingKind;
using platform::N_;

inline constexpr Setting urlBase{"LrclibURLBase", SettingKind::webAddress, "https://lrclib.net",
                                 N_("LRCLIB, the open lyrics database")};

inline constexpr Setting table[] = {urlBase};

}  // namespace lrclib::settings
