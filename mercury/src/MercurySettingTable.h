#pragma once

#include "MercuryConstants.h"
#include "platform/settings/Setting.h"

// Mercury's settings, which its host also reads for the kind check of the settings file and for
// its help.
namespace mercury::settings {

using platform::Setting;
using platform::SettingKind;
using platform::N_;

inline constexpr Setting urlBase{"MercuryURLBase", SettingKind::webAddress, TRV_MERCURY_URL_BASE_DEFAULT,
                                 N_("the lyrics site")};
inline constexpr Setting vendorNames{"MercuryVendorNames", SettingKind::textList, "",
                                     N_("the six site names taken out of the lyrics found (default \"千千歌词\",\n"
                                        "\"歌词千千\" and four made from MercuryURLBase)")};

inline constexpr Setting table[] = {urlBase, vendorNames};

}  // namespace mercury::settings
