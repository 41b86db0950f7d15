/*
 * Declares, as compile-time constants, the keys and fallbacks through which the host's services
 * look up stored settings. Being inline, each is one object however many sources include the
 * header.
 */
#pragma once

#include "platform/settings/Setting.h"

// The settings the host reads: the lyrics fonts, the user's birthday and the greeting flags.
namespace quillo::settings {

using platform::Setting;
using platform::SettingKind;

inline constexpr Setting lyricsFont{"lyricsFont", SettingKind::text, "DejaVu Sans 24",
                                    "the font the lines are measured in"};
inline constexpr Setting lyricsIdeoFont{"lyricsIdeoFont", SettingKind::text, "WenQuanYi Micro Hei 24",
                                        "the font for Chinese and Japanese characters"};
// The date code accepts 02-29 and greets it on 28 February in common years. A value no year has,
// such as 02-30, counts as no birthday.
inline constexpr Setting birthday{"birthday", SettingKind::monthDay, "",
                                  "the user's birthday as \"MM-DD\", greeted in the lyrics (default none)"};
inline constexpr Setting birthdayBlessed{
    "senseBirthdayBlessed", SettingKind::flag, "",
    "whether that greeting is done with for today; written by each run that shows lyrics"};
inline constexpr Setting chineseNewYearBlessed{"senseChineseNewYearBlessed", SettingKind::flag, "", ""};
inline constexpr Setting gregorianNewYearBlessed{"senseGregorianNewYearBlessed", SettingKind::flag, "", ""};

// Filled by hand: a setting declared above is missing here until it is listed too.
inline constexpr Setting table[] = {lyricsFont,      lyricsIdeoFont,        birthday,
                                    birthdayBlessed, chineseNewYearBlessed, gregorianNewYearBlessed};

}  // namespace quillo::settings
