/*
 * Declares each setting once as a constant, so that code reading it names the constant and takes
 * the stored key, and where needed the fallback, from there. The table at the end gathers the same
 * constants for code that goes through them all.
 */
#pragma once

#include "platform/settings/Setting.h"

// The settings the host reads: the lyrics fonts, the lyrics sources, the user's birthday, whether
// to greet, and the greeting flags that earlier versions kept among the settings (now state:
// GreetingState).
namespace quillo::settings {

using platform::Setting;
using platform::SettingKind;
using platform::N_;

inline constexpr Setting lyricsFont{"lyricsFont", SettingKind::text, "DejaVu Sans 24",
                                    N_("the font the lines are measured in")};
inline constexpr Setting lyricsIdeoFont{"lyricsIdeoFont", SettingKind::text, "WenQuanYi Micro Hei 24",
                                        N_("the font for Chinese and Japanese characters")};
inline constexpr Setting lyricsSources{
    "lyricsSources", SettingKind::text, "player,file,tags,cache,lrclib,mercury",
    N_("the lyrics sources, asked in this order until one has the lyrics;\n"
       "--source for one run")};
// The fallback is empty, so the default of true stands only in the description and does not come
// from this constant.
inline constexpr Setting keepCompactAbove{
    "keepCompactAbove", SettingKind::flag, "",
    N_("false lets other windows cover the window's compact strip (default true)")};
// A value that is not a real day in this form, such as "2-9" or "02-30", counts as no birthday;
// "02-29" is greeted on 28 February in years that are not leap years.
inline constexpr Setting birthday{"birthday", SettingKind::monthDay, "",
                                  N_("the user's birthday as \"MM-DD\", greeted in the lyrics (default none)")};
inline constexpr Setting greetings{
    "greetings", SettingKind::flag, "",
    N_("false turns the greeting lines off (default true; --no-greetings: for one run)")};
// GreetingState looks this key up in the state file first and then in the settings, so changing
// the string would lose the flags already stored.
inline constexpr Setting birthdayBlessed{
    "senseBirthdayBlessed", SettingKind::flag, "",
    N_("whether that greeting is done with for today: state in $XDG_STATE_HOME/quillo/greetings.json, read "
       "here only where an earlier version left it")};
inline constexpr Setting chineseNewYearBlessed{"senseChineseNewYearBlessed", SettingKind::flag, "", ""};
inline constexpr Setting gregorianNewYearBlessed{"senseGregorianNewYearBlessed", SettingKind::flag, "", ""};

// Holds copies of the constants, so it must follow them, and a new setting has to be added here
// too.
inline constexpr Setting table[] = {lyricsFont,      lyricsIdeoFont,        lyricsSources,
                                    keepCompactAbove, birthday,             greetings,
                                    birthdayBlessed, chineseNewYearBlessed, gregorianNewYearBlessed};

}  // namespace quillo::settings
