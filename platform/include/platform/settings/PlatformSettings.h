#pragma once

#include "platform/settings/Setting.h"

// The settings the platform itself reads.
namespace platform::settings {

inline constexpr Setting languages{
    "AppleLanguages", SettingKind::languages, "",
    N_("the languages of the plug-ins' wording and the greetings, e.g. [\"zh-Hans\"]\n"
       "(default: from LANGUAGE, LC_ALL, LC_MESSAGES or LANG)")};

inline constexpr Setting table[] = {languages};

}  // namespace platform::settings
